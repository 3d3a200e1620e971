// The serial port of the settings page: the port list, opening and closing
// with the open/close button, and the one-second supervision of the link.

#include "setting.h"

#include "linkwatch.h"
#include "livesample.h"
#include "looks.h"
#include "messagebox.h"
#include "openboxes.h"
#include "portlist.h"
#include "senserdata.h"
#include "sentence.h"
#include "texts.h"
#include "ui_setting.h"
#include "debuglog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace
{
const char *const SyncSentence = "$SDGSC,1*hh";

// The ports a list offers: each entry's shown name and the path it opens.
QList<PortList::Entry> listedPorts(const QComboBox *list)
{
    QList<PortList::Entry> ports;
    for (int i = 0; i < list->count(); ++i)
        ports.append({list->itemText(i), list->itemData(i).toString()});
    return ports;
}
} // namespace

void Setting::listOpenablePorts()
{
    Port_Avail_Flag = 0;
    int listed = 0;
    for (const PortList::Entry &port : PortList::availablePorts()) {
        if (listed < MaxPorts) {
            QSerialPort probe;
            probe.setPortName(port.path);
            if (probe.open(QIODevice::ReadWrite)) {
                ui->comboBox_Baud->addItem(port.name, port.path);
                ui->comboBox_Baud->setItemData(listed, port.path, Qt::ToolTipRole);
                probe.close();
                Port_Avail_Flag = 1;
                ++listed;
            }
        }
        qCDebug(odvDebug) << "name" << port.path;
    }
}

QString Setting::selectedPort() const
{
    const QVariant path = ui->comboBox_Baud->currentData();
    return path.isValid() ? path.toString() : ui->comboBox_Baud->currentText();
}

void Setting::openPort(const QString &name)
{
    // The list shows simulators by short names and opens full paths; a name
    // given by path is matched through the links to the device it leads to.
    QComboBox *list = ui->comboBox_Baud;
    const QString wanted = QFileInfo(name).canonicalFilePath();
    int index = -1;
    for (int i = 0; i < list->count() && index < 0; ++i) {
        const QString path = list->itemData(i).toString();
        if (list->itemText(i) == name || path == name ||
            (!wanted.isEmpty() && QFileInfo(path).canonicalFilePath() == wanted))
            index = i;
    }
    if (index < 0) {
        // Not listed (it did not open at start-up, or it is no port at all):
        // offered anyway, so that opening says what is wrong with it.
        list->addItem(QFileInfo(name).fileName().isEmpty() ? name : QFileInfo(name).fileName(),
                      name);
        index = list->count() - 1;
        list->setItemData(index, name, Qt::ToolTipRole);
        Port_Avail_Flag = 1;
    }
    list->setCurrentIndex(index);
    if (Port_Open == 1)
        return;
    on_pushButton_Switch_clicked();
}

void Setting::reopenPort(const QString &name, qint32 baud)
{
    const int rate = ui->comboBox_Rate->findText(QString::number(baud));
    if (rate >= 0)
        ui->comboBox_Rate->setCurrentIndex(rate);
    openPort(name);
}

void Setting::on_pushButton_Switch_clicked()
{
    qCDebug(odvDebug) << "Port_Avail_Flag" << Port_Avail_Flag;
    if (Link_Watch != nullptr && Link_Watch->switchPressed())
        return; // a reconnect was cancelled
    if (Port_Avail_Flag != 1)
        return;
    // The link's state decides, whatever the label says in the language and
    // the catalogue in use.
    if (Port_Open == 1)
        closeLink();
    else
        openLink();
}

void Setting::showSwitchLabel(LinkShown state)
{
    QString label;
    switch (state) {
    case LinkShown::Closed:
        label = Texts::translated("Setting", "打开串口", "Open");
        break;
    case LinkShown::Open:
        label = Texts::translated("Setting", "关闭串口", "Close");
        break;
    case LinkShown::Reconnecting:
        label = Texts::translated("Setting", "重新连接…", "Reconnecting…");
        break;
    }
    ui->pushButton_Switch->setText(label);
}

void Setting::showLamp(bool lit)
{
    ui->label_5->setStyleSheet(Looks::lamp(lit));
}

void Setting::showLinkState(LinkShown state)
{
    showSwitchLabel(state);
    showLamp(state == LinkShown::Open);
}

QString Setting::portName() const
{
    return Serial_Port != nullptr ? Serial_Port->portName() : QString();
}

qint32 Setting::baudRate() const
{
    return Serial_Port != nullptr ? Serial_Port->baudRate()
                                  : ui->comboBox_Rate->currentText().toInt();
}

void Setting::awaitSync()
{
    Sync_Request = 1;
    Sync_Retry = 0;
}

void Setting::switchDisplayOn()
{
    if (!displayOn())
        on_pushButton_RealDis_clicked();
}

void Setting::setCommandButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {ui->pushButton_CompassAdj, ui->pushButton_Extract,
                                ui->pushButton_Inte, ui->pushButton_ModeSel, ui->pushButton_OriData,
                                ui->pushButton_RealDis, ui->pushButton_Reset, ui->pushButton_Syn,
                                ui->pushButton_TimeAdj, ui->pushButton_TridSamp})
        button->setEnabled(enabled);
    // Clearing the received-data log needs no link.
    ui->pushButton_Clear->setEnabled(true);
}

void Setting::openLink()
{
    auto *port = new QSerialPort(this);
    port->setPortName(selectedPort());
    if (!port->open(QIODevice::ReadWrite)) {
        // Showing the open state of a port that did not open would report a
        // failure as success: say why and stay closed.
        const QString reason = port->errorString();
        delete port;
        MessageBox::warning(this, QStringLiteral("Warning"),
                            pick("无法打开串口 %1：%2", "Cannot open port %1: %2")
                                .arg(QDir::toNativeSeparators(selectedPort()), reason));
        return;
    }
    Serial_Port = port;
    Serial_Port->setBaudRate(ui->comboBox_Rate->currentText().toInt(), QSerialPort::AllDirections);
    Serial_Port->setDataBits(QSerialPort::Data8);
    Serial_Port->setParity(QSerialPort::NoParity);
    Serial_Port->setStopBits(QSerialPort::OneStop);
    Serial_Port->setFlowControl(QSerialPort::NoFlowControl);

    ui->comboBox_Rate->setEnabled(false);
    ui->comboBox_Baud->setEnabled(false);
    showLinkState(LinkShown::Open);
    setCommandButtonsEnabled(true);

    Rx.Rx_Ready = 0;
    Host_CMD_Package = NoAnswer;
    TridSamp_Count = 1;
    OriData_Count = 1;
    RealDis_Count = 1;
    Port_Open = 1;
    link_open_flag = 1;
    Sync_Request = 0;
    Sync_Retry = 0;
    CMD_Sent = 0;
    Port_Lost_Reported = false;
    Live.restart();
    Live_Pending.clear();
    Rx.forgetFrame();
    Resume_CMD_Package = NoAnswer;

    // Queued: the port does not announce new bytes again while a slot of its
    // own announcement runs, and the answer handlers open modal boxes (the
    // result box may stay up for minutes). Reading from the event loop lets
    // further sentences and live frames arrive while a box is open.
    connect(Serial_Port, &QSerialPort::readyRead, this, &Setting::Read_Data, Qt::QueuedConnection);
    connect(Serial_Port, &QSerialPort::errorOccurred, this, &Setting::onPortError);

    // The numbers on the page are the last synchronised sensor's; until this
    // one answers they are not shown as its own.
    ui->textEdit_FID->clear();
    ui->textEdit_UID->clear();

    if (Link_Watch != nullptr)
        Link_Watch->linkOpened();
    // The observation page's tick goes on again, if it rested.
    LiveBell::ring();
    sendSyncRequest(true);
    Host_CMD_Package = SyncAnswer;
    CMD_Answered = 0;
    // The request is repeated on the next ticks like the sync button's; a
    // sensor that stays mute ends in the "Sync Failed" warning and a closed
    // link instead of a link that looks open.
    awaitSync();
}

void Setting::closeLink()
{
    if (Port_Open == 1 && Serial_Port != nullptr) {
        disconnect(Serial_Port, nullptr, this, nullptr);
        if (Serial_Port->isOpen()) {
            Serial_Port->clear(QSerialPort::AllDirections);
            Serial_Port->close();
        }
        Serial_Port->deleteLater();
        Serial_Port = nullptr;
    }
    ui->comboBox_Rate->setEnabled(true);
    ui->comboBox_Baud->setEnabled(true);
    showLinkState(LinkShown::Closed);
    setCommandButtonsEnabled(false);

    Rx.Rx_Ready = 0;
    frame_valid_flag = 0;
    link_open_flag = 0;
    breakLiveStretch();
    Port_Open = 0;
    CMD_Sent = 0;
    CMD_Answered = 0;
    Live.restart();
    Live_Pending.clear();
    // A frame cut off by the closing must not swallow the first bytes of the
    // next link, and sentences waiting behind an open box belong to this one.
    Rx.forgetFrame();
    Rx_Queue.clear();
    Resume_CMD_Package = NoAnswer;
    // Nothing is awaited from a link that is closed: no synchronisation is
    // retried and no command times out against a later opening.
    Sync_Request = 0;
    Sync_Retry = 0;
    CMD_Wait = 0;
    Host_CMD_Package = NoAnswer;
    if (Link_Watch != nullptr)
        Link_Watch->linkClosed();
}

void Setting::onPortError(QSerialPort::SerialPortError error)
{
    // A vanished port (adapter pulled, simulator ended) keeps reporting read
    // errors as fast as the loop runs. Stop listening now and close the port
    // from the event loop, outside the port's own notification.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (Serial_Port == nullptr || Port_Lost_Reported)
        return;
    Port_Lost_Reported = true;
    disconnect(Serial_Port, &QSerialPort::readyRead, this, &Setting::Read_Data);
    QMetaObject::invokeMethod(this, &Setting::dropLostPort, Qt::QueuedConnection);
}

void Setting::dropLostPort()
{
    if (Serial_Port != nullptr) {
        disconnect(Serial_Port, nullptr, this, nullptr);
        Serial_Port->close();
    }
    // The next tick closes the link and rebuilds the list, as for any port
    // that went missing.
    Port_Avail_Flag = 0;
    qCDebug(odvDebug) << "port lost";
    if (Link_Watch != nullptr)
        Link_Watch->portLost(selectedPort());
    MessageBox::warning(this, QStringLiteral("Warning"), linkLostText());
}

QString Setting::linkLostText()
{
    return pick("与串口的连接已断开，请检查传感器连接",
                "The link to the serial port was lost, check the connection");
}

void Setting::closeLinkLostBox()
{
    MessageBox::closeOpenBox({this, QMessageBox::Warning, QStringLiteral("Warning"), linkLostText(),
                              QMessageBox::Ok, 0});
}

void Setting::enumeratePorts(const QString &keep)
{
    const QList<PortList::Entry> found = PortList::availablePorts().mid(0, MaxPorts);
    for (int i = 0; i < MaxPorts; ++i) {
        Port_Names[i] = i < found.size() ? found.at(i).path : QString();
        if (i < found.size())
            qCDebug(odvDebug) << "countPort" << i << found.at(i).path;
    }
    if (found.isEmpty())
        Port_Avail_Flag = 0;
    qCDebug(odvDebug) << "count port" << ui->comboBox_Baud->count() << found.size();
    // Names compared, not their count: one port may go and another come
    // between two listings.
    if (listedPorts(ui->comboBox_Baud) != found) {
        ui->comboBox_Baud->clear();
        if (!found.isEmpty()) {
            for (const PortList::Entry &port : found) {
                ui->comboBox_Baud->addItem(port.name, port.path);
                ui->comboBox_Baud->setItemData(ui->comboBox_Baud->count() - 1, port.path,
                                               Qt::ToolTipRole);
                qCDebug(odvDebug) << "name" << port.path;
            }
            Port_Avail_Flag = 1;
            // The operator's choice stays while that port exists.
            const int kept = ui->comboBox_Baud->findData(keep);
            if (kept >= 0)
                ui->comboBox_Baud->setCurrentIndex(kept);
        }
    }
    qCDebug(odvDebug) << "num total" << ui->comboBox_Baud->count();
}

void Setting::sendSyncRequest(bool logged)
{
    send(Sentence::fixed(QString::fromLatin1(SyncSentence)), logged);
}

void Setting::supervise()
{
    // 1. Calibration window refresh.
    if (magcali_running == 1) {
        ++magcali_count;
        emit Signal_formcali();
    }

    // 2. List rebuild after a lost port or a failed command.
    const QString keep = selectedPort();
    bool closedNow = false;
    if (Port_Avail_Flag == 0) {
        const int entries = ui->comboBox_Baud->count();
        qCDebug(odvDebug) << "num clear" << entries;
        for (int i = 0; i < entries; ++i)
            qCDebug(odvDebug) << "clear com";
        ui->comboBox_Baud->clear();
        if (entries > 0) {
            closeLink();
            closedNow = true;
        }
    }

    // 3. Enumeration while the link is closed, when the ports can have
    // changed since the last one (listing the system's ports costs thousands
    // of system calls).
    if (closedNow || Port_Open == 0) {
        if (Port_Watch.changed() || closedNow)
            enumeratePorts(keep);
    }

    // 4. Synchronisation retry. State is settled before a box opens, since
    // ticks go on inside it.
    if (Sync_Request == 1) {
        ++Sync_Retry;
        if (Sync_Retry <= 4) {
            sendSyncRequest(false);
        } else {
            Sync_Retry = 0;
            Sync_Request = 0;
            Port_Avail_Flag = 0;
            warnLater(pick("传感器同步失败，检查通信连接是否正常",
                           "Sync Failed,Check is Serial Port Connected ?"));
        }
    }

    // 5. Unanswered command.
    if (CMD_Sent == 1 && Host_CMD_Package != NoAnswer && CMD_Answered == 0) {
        ++CMD_Wait;
        if (CMD_Wait > 1) {
            CMD_Sent = 0;
            bool warn = true;
            if (Host_CMD_Package == DisplayAnswer) {
                ui->pushButton_RealDis->setStyleSheet(Looks::closeFace());
                warn = RealDis_Count % 2 == 0; // only the switch-on is reported
                RealDis_Count = 1;
            } else {
                Port_Avail_Flag = 0;
            }
            if (warn)
                warnLater(
                    pick("通信失败，检查传感器是否连接", "Communication Failed,ODV is Connected?"));
        }
    }

    // 6. Whoever watches the link (capture and reconnecting).
    if (Link_Watch != nullptr)
        Link_Watch->tick();
}

void Setting::warnLater(const QString &text)
{
    // A box opened inside the tick would hold the tick until the operator
    // closes it (a timer handler is not entered again while it runs); shown
    // from the event loop, the supervision goes on meanwhile.
    QTimer::singleShot(
        0, this, [this, text] { MessageBox::warning(this, QStringLiteral("Warning"), text); });
}
