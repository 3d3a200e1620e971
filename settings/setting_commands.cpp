// The command buttons of the settings page: each press builds one sentence,
// writes it to the sensor and notes which answer the page now waits for.

#include "setting.h"

#include "debuglog.h"
#include "intervalinput.h"
#include "linkwatch.h"
#include "looks.h"
#include "messagebox.h"
#include "senserdata.h"
#include "sentence.h"
#include "texts.h"
#include "ui_setting.h"

#include <QDateTime>
#include <QDebug>

namespace
{

// head + the current local date and time + "*" + checksum + CR LF.
QString stamped(const char *head)
{
    return Sentence::timeStamped(QString::fromLatin1(head), QDateTime::currentDateTime());
}

QString fixedSentence(const char *sentence)
{
    return Sentence::fixed(QString::fromLatin1(sentence));
}

} // namespace

bool Setting::send(const QString &sentence, bool logged)
{
    if (logged)
        qCDebug(odvDebug) << "srt" << sentence;
    // Queued; a command lost after this shows up as a missing answer.
    if (Port_Open != 1 || Serial_Port == nullptr)
        return false;
    const QByteArray bytes = sentence.toLatin1();
    if (Link_Watch != nullptr)
        Link_Watch->bytesWritten(bytes);
    return Serial_Port->write(bytes) == bytes.size();
}

void Setting::armCommand()
{
    // Only a sentence really written is waited for: a press that sent nothing
    // must not end in a time-out and a closed link.
    CMD_Sent = 1;
    CMD_Answered = 0;
    CMD_Wait = 0;
}

void Setting::on_pushButton_Clear_clicked()
{
    const QMessageBox::StandardButton answer =
        MessageBox::question(this, QStringLiteral("Warning"),
                             Texts::translated("Setting", "是否清除数据接收部分数据?",
                                               "Clear all data in DataReceive section?"),
                             QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        ui->textEdit_datarecieve->clear();
}

void Setting::on_pushButton_Syn_clicked()
{
    if (Port_Open != 1)
        return;
    sendSyncRequest(true);
    Sync_Request = 1;
    Sync_Retry = 0;
    Host_CMD_Package = SyncAnswer;
}

void Setting::on_pushButton_TridSamp_clicked()
{
    if (Port_Open != 1)
        return;
    // An even counter means the analysis is believed off.
    if (send(stamped(TridSamp_Count % 2 == 0 ? "$UDTSS,1," : "$UDTSS,0,")))
        armCommand();
    ++TridSamp_Count;
    Host_CMD_Package = AnalysisAnswer;
}

void Setting::on_pushButton_OriData_clicked()
{
    if (Port_Open != 1)
        return;
    if (SD_State == Answers::SdMissing || SD_State == Answers::SdError) {
        MessageBox::warning(this, QStringLiteral("Warning"),
                            Texts::translated("Setting", "未检测到SD卡", "No SD Card In Device"),
                            QMessageBox::Yes);
        return;
    }
    // An even counter means the logger is believed off.
    if (send(stamped(OriData_Count % 2 == 0 ? "$SDODT,star," : "$SDODT,stop,")))
        armCommand();
    ++OriData_Count;
    Host_CMD_Package = LoggerAnswer;
}

void Setting::on_pushButton_RealDis_clicked()
{
    if (Port_Open != 1)
        return;
    // An odd counter means the display is believed off. The face follows the
    // press at once; the supervision turns it back when no frame comes.
    bool sent = false;
    if (RealDis_Count % 2 == 1) {
        sent = send(stamped("$SDRTD,1,"));
        realtime_display_flag = 1;
        plot_reset_request = 1;
        ui->pushButton_RealDis->setStyleSheet(Looks::openFace());
    } else {
        sent = send(stamped("$SDRTD,0,"));
        realtime_display_flag = 0;
        ui->pushButton_RealDis->setStyleSheet(Looks::closeFace());
    }
    if (sent)
        armCommand();
    ++RealDis_Count;
    Host_CMD_Package = DisplayAnswer;
}

void Setting::on_pushButton_ModeSel_clicked()
{
    if (Port_Open != 1)
        return;
    // "1024 秒" and "1024 S" alike.
    bool sent = false;
    if (ui->comboBox_Mode->currentText().contains(QLatin1String("1024"))) {
        qCDebug(odvDebug) << "mode 1024";
        sent = send(stamped("$SDSMS,2,"));
        senser_data.Obs_Mode = 2;
    } else {
        qCDebug(odvDebug) << "mode 100";
        sent = send(stamped("$SDSMS,1,"));
        senser_data.Obs_Mode = 1;
    }
    if (sent)
        armCommand();
    Host_CMD_Package = ModeAnswer;
}

void Setting::on_pushButton_Inte_clicked()
{
    if (Port_Open != 1)
        return;
    // Only a whole number of seconds goes into the sentence: a line break, a
    // comma or a "*" typed into the box would change the sentence itself.
    int interval = 0;
    if (!IntervalInput::parse(ui->textEdit_Inte->toPlainText(), &interval)) {
        MessageBox::warning(
            this, QStringLiteral("Warning"),
            Texts::translated("Setting", "观测间隔应为0到86400之间的整数秒",
                              "The interval must be a whole number of seconds from 0 to "
                              "86400"));
        return;
    }
    const QString head = QStringLiteral("$UDTSI,1,") + QString::number(interval) + QLatin1Char(',');
    if (send(Sentence::timeStamped(head, QDateTime::currentDateTime())))
        armCommand();
    // The page takes the new interval when the sensor accepts it.
    Sent_Interval = interval;
    Host_CMD_Package = IntervalAnswer;
}

void Setting::on_pushButton_CompassAdj_clicked()
{
    // Logged even with the link closed; only the write needs the port.
    if (send(fixedSentence("$SDMSC,1*hh")))
        armCommand();
    if (Port_Open == 1)
        Host_CMD_Package = CalibrationAnswer;
}

void Setting::on_pushButton_TimeAdj_clicked()
{
    if (Port_Open != 1)
        return;
    const QString source = ui->comboBox_Time->currentText();
    qCDebug(odvDebug) << "Time_Adj_Mode" << source;
    if (source == QLatin1String("GPS")) {
        const QString sentence = stamped("$SDSTA,GPS,");
        qCDebug(odvDebug) << "GPS" << sentence;
        if (send(sentence))
            armCommand();
        Host_CMD_Package = TimeAnswer;
    } else if (source.contains(QLatin1String("Computer")) ||
               source.contains(QString::fromUtf8("本地"))) {
        const QString sentence = stamped("$SDSTA,LOC,");
        qCDebug(odvDebug) << "local_time" << sentence;
        if (send(sentence))
            armCommand();
        Host_CMD_Package = TimeAnswer;
    }
}

void Setting::on_pushButton_Extract_clicked()
{
    // Logged even with the link closed; only the write needs the port.
    if (send(fixedSentence("$UDWED,1*hh")))
        armCommand();
    if (Port_Open == 1)
        Host_CMD_Package = ResultAnswer;
}

void Setting::on_pushButton_Reset_clicked()
{
    if (Port_Open != 1)
        return;
    ui->textEdit_FID->clear();
    ui->textEdit_UID->clear();
    ui->textEdit_Inte->clear();
    ui->pushButton_OriData->setStyleSheet(Looks::closeFace());
    ui->pushButton_TridSamp->setStyleSheet(Looks::closeFace());
    ui->pushButton_RealDis->setStyleSheet(Looks::closeFace());
    send(fixedSentence("$SDSSR,1*hh"));
    // The counters start over as after an opening.
    TridSamp_Count = 1;
    OriData_Count = 1;
    RealDis_Count = 1;
    plot_reset_request = 0;
    obs_data_flag = 1;
    ui->label_5->setStyleSheet(Looks::redLamp());
    Host_CMD_Package = ResetAnswer;
}

void Setting::RealDis_Stop()
{
    if (Port_Open != 1 || realtime_display_flag != 1)
        return;
    const QString sentence = stamped("$SDRTD,0,");
    // The sentence passes through its hex text form; the bytes come out the same.
    const QByteArray bytes = Sentence::fromHexText(Sentence::toHexText(sentence.toLatin1()));
    if (Serial_Port != nullptr)
        Serial_Port->write(bytes);
    if (Link_Watch != nullptr)
        Link_Watch->bytesWritten(bytes);
    qCDebug(odvDebug) << "temp_step3" << bytes;
    realtime_display_flag = 0;
    ui->pushButton_RealDis->setStyleSheet(Looks::closeFace());
    ++RealDis_Count;
    Host_CMD_Package = DisplayAnswer;
}
