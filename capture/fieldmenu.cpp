#include "fieldmenu.h"

#include "datafolder.h"
#include "fieldlink.h"
#include "fieldsettings.h"
#include "messagebox.h"
#include "texts.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QSignalBlocker>

namespace
{

FieldMenu::Chooser &chooser()
{
    // Asked long after a language switch, when no translator is installed:
    // the texts are chosen by the language in force.
    static FieldMenu::Chooser current = [](QWidget *parent, const QString &proposed) {
        return QFileDialog::getSaveFileName(
            parent, Texts::pick("捕获线路数据", "Capture Line"), proposed,
            Texts::pick("线路捕获 (*.odvcap)", "Line captures (*.odvcap)"));
    };
    return current;
}

} // namespace

void FieldMenu::setChooser(Chooser replacement)
{
    chooser() = std::move(replacement);
}

FieldMenu::FieldMenu(QMenu *fileMenu, QMenu *optionMenu, FieldLink *link, QWidget *window)
    : QObject(window), link(link), window(window)
{
    captureAction = new QAction(window);
    captureAction->setObjectName(QStringLiteral("actionCaptureLine"));
    captureAction->setCheckable(true);
    fileMenu->addAction(captureAction);

    reconnectAction = new QAction(window);
    reconnectAction->setObjectName(QStringLiteral("actionReconnect"));
    reconnectAction->setCheckable(true);
    reconnectAction->setChecked(link->reconnectEnabled());
    optionMenu->addAction(reconnectAction);

    applyTexts();
    connect(captureAction, &QAction::toggled, this, &FieldMenu::onCaptureToggled);
    connect(reconnectAction, &QAction::toggled, this, &FieldMenu::onReconnectToggled);
    // The check mark follows the capture, which also ends by itself.
    connect(link, &FieldLink::captureChanged, this, [this](bool on) {
        const QSignalBlocker quiet(captureAction);
        captureAction->setChecked(on || this->link->captureArmed());
    });
}

void FieldMenu::applyTexts()
{
    captureAction->setText(tr("捕获线路数据…"));
    reconnectAction->setText(tr("自动重新连接"));
}

QString FieldMenu::proposedCapturePath()
{
    return dataFolder() + QStringLiteral("/capture-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
           QStringLiteral(".odvcap");
}

void FieldMenu::onCaptureToggled(bool on)
{
    if (!on) {
        link->stopCapture();
        return;
    }
    QDir().mkpath(dataFolder());
    const QString path = chooser()(window, proposedCapturePath());
    if (path.isEmpty()) {
        const QSignalBlocker quiet(captureAction);
        captureAction->setChecked(false);
        return;
    }
    link->armCapture(path);
    const QSignalBlocker quiet(captureAction);
    captureAction->setChecked(link->captureArmed());
}

void FieldMenu::onReconnectToggled(bool on)
{
    link->setReconnectEnabled(on);
    if (!FieldSettings::setReconnect(on)) {
        const QString text = FieldSettings::takeRefusalWarning();
        if (!text.isEmpty())
            MessageBox::warning(window, QStringLiteral("Warning"), text);
    }
}
