#include "fieldlink.h"

#include "fieldsettings.h"
#include "messagebox.h"
#include "portlist.h"
#include "senserdata.h"
#include "setting.h"
#include "texts.h"
#include "debuglog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace
{

QStringList presentPorts()
{
    QStringList paths;
    for (const PortList::Entry &port : PortList::availablePorts())
        paths << port.path;
    return paths;
}

QString programVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("3.0") : version;
}

} // namespace

FieldLink::FieldLink(Setting *page) : QObject(page), page(page)
{
    page->setLinkWatch(this);
    machine.setEnabled(FieldSettings::reconnect());
    connect(&writer, &CaptureWriter::failed, this, &FieldLink::captureFailed);
    if (FieldSettings::refused()) {
        // Once the window is up, and once a run.
        QTimer::singleShot(0, this, [this] {
            const QString text = FieldSettings::takeRefusalWarning();
            if (!text.isEmpty())
                MessageBox::warning(this->page, QStringLiteral("Warning"), text);
        });
    }
}

FieldLink::~FieldLink()
{
    endCapture(capture::Ending::Stopped);
}

// --- capture ---------------------------------------------------------------

void FieldLink::armCapture(const QString &path)
{
    endCapture(capture::Ending::Stopped);
    capturePath = path;
    if (page->linkOpen())
        linkOpened();
}

void FieldLink::stopCapture()
{
    const bool wasArmed = captureArmed();
    endCapture(capture::Ending::Stopped);
    if (wasArmed)
        emit captureChanged(false);
}

void FieldLink::endCapture(capture::Ending ending)
{
    if (writer.isActive()) {
        writer.finish(ending);
        qCDebug(odvDebug) << "capture end" << capture::endingWord(ending);
    }
    capturePath.clear();
}

void FieldLink::linkOpened()
{
    const QString port = page->portName();
    if (capturePath.isEmpty() || writer.isActive() || port.isEmpty())
        return;
    QString error;
    if (!writer.start(capturePath, programVersion(), port, page->baudRate(), &error)) {
        captureFailed(error);
        return;
    }
    qCDebug(odvDebug) << "capture" << capturePath;
    emit captureChanged(true);
}

void FieldLink::captureFailed(const QString &reason)
{
    const QString path = capturePath;
    capturePath.clear();
    emit captureChanged(false);
    // Said from the event loop: this can run inside a read or the tick.
    QTimer::singleShot(0, page, [page = page, path, reason] {
        MessageBox::warning(page, QStringLiteral("Warning"),
                            Texts::pick("线路捕获已停止，无法写入 %1：%2",
                                        "Line capture stopped, cannot write %1: %2")
                                .arg(path, reason));
    });
}

void FieldLink::bytesRead(const QByteArray &bytes)
{
    readTotal += quint64(bytes.size());
    writer.record(capture::Direction::FromSensor, bytes);
}

void FieldLink::bytesWritten(const QByteArray &bytes)
{
    writer.record(capture::Direction::ToSensor, bytes);
}

// --- link state --------------------------------------------------------------

void FieldLink::portLost(const QString &port)
{
    if (captureArmed()) {
        endCapture(capture::Ending::Lost);
        emit captureChanged(false);
    }
    lostBaud = page->baudRate();
    // Only a display that is on is switched on again.
    displayWasOn = machine.phase() == ReconnectMachine::Phase::Syncing ? displayWasOn
                                                                       : realtime_display_flag == 1;
    if (machine.phase() != ReconnectMachine::Phase::Syncing)
        lostFactoryId = senser_data.Factory_ID;
    if (machine.lost(port))
        qCDebug(odvDebug) << "reconnect watch" << port;
}

void FieldLink::linkClosed()
{
    if (captureArmed()) {
        endCapture(capture::Ending::Closed);
        emit captureChanged(false);
    }
    if (machine.linkClosed() == ReconnectMachine::Step::GiveUp)
        qCDebug(odvDebug) << "reconnect given up" << machine.port();
    if (machine.phase() == ReconnectMachine::Phase::Watching)
        showReconnecting();
}

bool FieldLink::switchPressed()
{
    if (!machine.isActive() || reopening)
        return false;
    qCDebug(odvDebug) << "reconnect cancelled" << machine.port();
    machine.cancel();
    showPlain();
    // Reopened but not yet synchronised: the page closes it as usual.
    return !page->linkOpen();
}

void FieldLink::tick()
{
    switch (machine.phase()) {
    case ReconnectMachine::Phase::Off:
        return;
    case ReconnectMachine::Phase::Watching:
        if (page->linkOpen())
            return; // still closing
        if (machine.ports(presentPorts()) == ReconnectMachine::Step::Reopen)
            // Outside the tick: a failed opening says so in a box.
            QTimer::singleShot(0, this, &FieldLink::reopen);
        break;
    case ReconnectMachine::Phase::Syncing:
        // The synchronisation answer ends the request; a failed one also
        // takes the port away, and the closing gives up.
        if (page->linkOpen() && !page->syncPending() && page->portAvailable() &&
            machine.synced() == ReconnectMachine::Step::Resume) {
            resume();
            return;
        }
        break;
    }
    if (machine.isActive())
        showReconnecting();
}

void FieldLink::reopen()
{
    if (machine.phase() != ReconnectMachine::Phase::Syncing || page->linkOpen())
        return;
    qCDebug(odvDebug) << "reconnect open" << machine.port() << lostBaud;
    reopening = true;
    page->reopenPort(machine.port(), lostBaud);
    reopening = false;
    if (!page->linkOpen()) {
        machine.reopenFailed();
        showReconnecting();
        return;
    }
    // The opening sent the synchronisation request and waits for its answer;
    // unanswered, it is repeated and ends in the usual warning, like the sync
    // button's.
    showReconnecting();
}

bool FieldLink::takeSyncReport(const QString &text)
{
    if (machine.phase() != ReconnectMachine::Phase::Syncing)
        return false;
    auto *window = qobject_cast<QMainWindow *>(page->window());
    if (window == nullptr)
        return false;
    window->statusBar()->showMessage(Texts::pick("已重新连接 %1：%2", "Reconnected to %1: %2")
                                         .arg(QDir::toNativeSeparators(machine.port()), text));
    return true;
}

void FieldLink::resume()
{
    qCDebug(odvDebug) << "reconnected" << machine.port();
    showPlain();
    // The warning that the link was lost is no longer true.
    page->closeLinkLostBox();
    if (displayWasOn)
        page->switchDisplayOn();
    // The same sensor back: its samples go on on the same plots after a gap,
    // as they do in the record files.
    if (displayWasOn && senser_data.Factory_ID == lostFactoryId)
        plot_reset_request = 0;
    displayWasOn = false;
}

void FieldLink::showReconnecting()
{
    page->showSwitchLabel(Setting::LinkShown::Reconnecting);
    lampLit = !lampLit; // the lamp blinks
    page->showLamp(lampLit);
}

void FieldLink::applyTexts()
{
    if (machine.isActive())
        page->showSwitchLabel(Setting::LinkShown::Reconnecting);
}

void FieldLink::setReconnectEnabled(bool on)
{
    const bool active = machine.isActive();
    machine.setEnabled(on);
    if (active && !machine.isActive())
        showPlain();
}

void FieldLink::showPlain()
{
    page->showLinkState(page->linkOpen() ? Setting::LinkShown::Open : Setting::LinkShown::Closed);
}
