// The sensor's answers to the page's commands, by the code the page waits for:
// time calibration, interval, analysis results, SD logger, observation mode,
// observation analysis and the synchronisation report with the sensor's
// identity, configuration and SD-card state.

#include "setting.h"

#include "linkwatch.h"
#include "messagebox.h"
#include "obsresult.h"
#include "senserdata.h"
#include "sentence.h"
#include "ui_setting.h"
#include "debuglog.h"

#include <QDebug>
#include <QStringList>

#include <utility>

namespace
{

const char OpenFace[] = "border-image: url(:/open.png);";
const char CloseFace[] = "border-image: url(:/close.png);";

// Fields of the synchronisation report after its sentence word.
constexpr int SyncReportFields = 7;

// The eighth character of an answer counted from its "$", which carries the
// device's new state, as a Latin-1 byte. A shorter answer has none and
// matches no state.
char stateChar(const QString &sentence)
{
    const int start = sentence.indexOf(QLatin1Char('$'));
    const int at = start + 7;
    return start >= 0 && at < sentence.size() ? sentence.at(at).toLatin1() : '\0';
}

// Field k of the synchronisation report (0 is the sentence word); empty when
// the report is shorter.
QString reportField(const QStringList &fields, int k)
{
    return k < fields.size() ? fields.at(k) : QString();
}

// A decimal number; anything that is not one counts as 0.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

void Setting::showMessage(const QString &text)
{
    MessageBox::information(this, QStringLiteral("Message"), text);
}

void Setting::showResultBox(const QString &text)
{
    // Without parent and without buttons of its own (the box then brings its
    // OK button); it goes away by itself when nobody closes it.
    MessageBox::Request request;
    request.parent = nullptr;
    request.icon = QMessageBox::Information;
    request.title = QStringLiteral("Message");
    request.text = text;
    request.buttons = QMessageBox::NoButton;
    request.autoAcceptMs = 800000;
    // One result box at a time: a result arriving while it is open renews the
    // open box instead of opening another inside its event loop, which a
    // sensor reporting faster than the operator closes boxes would nest
    // without bound.
    Result_Box.show(request);
}

void Setting::showResults(const QString &sentence)
{
    QTextEdit *const boxes[] = {
        ui->textEdit_mh, ui->textEdit_mc, ui->textEdit_oth, ui->textEdit_otc,     ui->textEdit_eh,
        ui->textEdit_ec, ui->textEdit_ah, ui->textEdit_ac,  ui->textEdit_heading, ui->textEdit_num};
    for (QTextEdit *box : boxes)
        box->clear();

    ObsResult::store(sentence);

    const QString values[] = {senser_data.Res_Max_Height,   senser_data.Res_Max_Cycle,
                              senser_data.Res_Third_Height, senser_data.Res_Third_Cycle,
                              senser_data.Res_Tenth_Height, senser_data.Res_Tenth_Cycle,
                              senser_data.Res_Mean_Height,  senser_data.Res_Mean_Cycle};
    for (int i = 0; i < 8; ++i)
        boxes[i]->setPlainText(values[i]);

    const double q = ObsResult::headingQuotient(senser_data.Res_Heading);
    qCDebug(odvDebug) << "heading_main" << q;
    ui->textEdit_heading->setPlainText(ObsResult::headingSector(senser_data.Res_Heading));
    ui->textEdit_num->setPlainText(senser_data.Res_Wave_Num);
}

void Setting::handleTimeAnswer(const QString &sentence)
{
    Host_CMD_Package = 0;
    CMD_Answered = 1;
    if (sentence.contains(QLatin1String("OK")))
        showMessage(pick("[时间校准] 成功", "[Time Init.] Successfully"));
    else if (sentence.contains(QLatin1String("NG")))
        showMessage(pick("[时间校准]失败,无GPS", "[Time Init.] Failed,No GPS"));
}

void Setting::handleIntervalAnswer(const QString &sentence)
{
    Host_CMD_Package = 0;
    CMD_Answered = 1;
    // A sensor that refuses the interval keeps its own: the page keeps the
    // one it had.
    if (sentence.contains(QLatin1String("NG"))) {
        showMessage(pick("设置失败", "Setting Failed"));
        return;
    }
    senser_data.Obs_Interval = Sent_Interval;
    cycle_length = cycleLengthFor(senser_data.Obs_Interval);
    showMessage(pick("设置成功", "Setting Successfully"));
}

void Setting::handleResultAnswer(const QString &sentence)
{
    showResults(sentence);
    Host_CMD_Package = 0;
    CMD_Answered = 1;
    // A result the sensor sent by itself answers nothing: the command that
    // was awaited before it (the synchronisation at opening, say) still waits
    // for its own answer, before the result box opens its event loop.
    if (Resume_CMD_Package != 0) {
        Host_CMD_Package = std::exchange(Resume_CMD_Package, quint8(0));
        CMD_Answered = Resume_CMD_Answered;
    }
    if (sentence.contains(QLatin1String("$UDWCR")) || sentence.contains(QLatin1String("$UDWRS")))
        showResultBox(pick("[常规观测结果]提取", "Renew [Analyze Res.]"));
    else if (sentence.contains(QLatin1String("$UDWNO")))
        showMessage(pick("等待采样周期结束", "No Results,Please Wait A Whole Obser Analyze Cycle"));
}

void Setting::handleLoggerAnswer(const QString &sentence)
{
    Host_CMD_Package = 0;
    CMD_Answered = 1;
    const char ch = stateChar(sentence);
    qCDebug(odvDebug) << "record--" << ch;
    if (ch == 'E') {
        ui->pushButton_OriData->setStyleSheet(QLatin1String(CloseFace));
        showMessage(pick("[SD卡记录器]关闭", "[Rew Data log In SD] Close"));
    } else if (ch == 'S') {
        ui->pushButton_OriData->setStyleSheet(QLatin1String(OpenFace));
        showMessage(pick("[SD卡记录器]打开", "[Rew Data log In SD] Open"));
    }
}

void Setting::handleModeAnswer(const QString &sentence)
{
    const char ch = stateChar(sentence);
    qCDebug(odvDebug) << "mode--" << ch;
    Host_CMD_Package = 0;
    CMD_Answered = 1;
    if (ch == '1')
        showMessage(pick("[100大波]模式", "[100 Waves] Mode"));
    else if (ch == '2')
        showMessage(pick("[1024S]模式", "[1024S] Mode"));
}

void Setting::handleAnalysisAnswer(const QString &sentence)
{
    const char ch = stateChar(sentence);
    qCDebug(odvDebug) << "sample--" << ch;
    Host_CMD_Package = 0;
    CMD_Answered = 1;
    if (ch == '0') {
        ui->pushButton_TridSamp->setStyleSheet(QLatin1String(CloseFace));
        showMessage(pick("[常规观测分析]关闭", "[Obser. Analyze] Close"));
    } else if (ch == '1') {
        ui->pushButton_TridSamp->setStyleSheet(QLatin1String(OpenFace));
        showMessage(pick("[常规观测分析]开启", "[Obser. Analyze] open"));
    }
}

void Setting::handleSyncAnswer(const QString &sentence)
{
    // Only a report with all seven fields (mode to user number) is the
    // answer; anything else leaves the request pending and its retries going.
    if (Sentence::fieldCount(sentence) < SyncReportFields)
        return;

    // 1. SD-card state, searched in the whole report.
    if (sentence.contains(QLatin1String("NOSD"))) {
        SD_State = 1;
        qCDebug(odvDebug) << "no sd card";
    } else if (sentence.contains(QLatin1String("SDERR"))) {
        SD_State = 2;
        qCDebug(odvDebug) << "sd card err";
    } else if (sentence.contains(QLatin1String("NOCFG"))) {
        SD_State = 3;
        qCDebug(odvDebug) << "no cfg file in sd";
    } else {
        SD_State = 0;
        qCDebug(odvDebug) << "sd card normal";
    }

    // 2. The link lamp.
    ui->label_5->setStyleSheet(QStringLiteral("QLabel{image: url(:/LED_green.png);}"));

    // 3. The seven fields, in order.
    const QStringList fields = sentence.split(QLatin1Char(','));

    // Observation mode: 1 is 100 waves; 0 or 2 is 1024 seconds.
    const int mode = decimal(reportField(fields, 1));
    if (mode == 1) {
        ui->comboBox_Mode->setCurrentIndex(1);
        senser_data.Obs_Mode = 1;
    } else if (mode == 0 || mode == 2) {
        ui->comboBox_Mode->setCurrentIndex(0);
        senser_data.Obs_Mode = 2;
    }

    // Observation interval; 0 stands for 1024 seconds.
    const QString interval = reportField(fields, 2);
    ui->textEdit_Inte->clear();
    ui->textEdit_Inte->setPlainText(decimal(interval) == 0 ? QStringLiteral("1024") : interval);

    // SD raw-data logger: 1 on, 2 off, anything else unknown.
    const int logger = decimal(reportField(fields, 3));
    if (logger == 1) {
        OriData_Count = 1;
        ui->pushButton_OriData->setStyleSheet(QLatin1String(OpenFace));
    } else if (logger == 2) {
        OriData_Count = 2;
        ui->pushButton_OriData->setStyleSheet(QLatin1String(CloseFace));
    }

    // Observation analysis.
    if (decimal(reportField(fields, 4)) == 1) {
        TridSamp_Count = 1;
        ui->pushButton_TridSamp->setStyleSheet(QLatin1String(OpenFace));
    } else {
        TridSamp_Count = 0;
        ui->pushButton_TridSamp->setStyleSheet(QLatin1String(CloseFace));
    }

    // Dynamic wave display; its counter is odd while the display is off.
    realtime_display_flag = decimal(reportField(fields, 5));
    if (realtime_display_flag == 1) {
        RealDis_Count = 0;
        plot_reset_request = 1;
        ui->pushButton_RealDis->setStyleSheet(QLatin1String(OpenFace));
    } else {
        RealDis_Count = 1;
        ui->pushButton_RealDis->setStyleSheet(QLatin1String(CloseFace));
    }

    // Factory number, which also tells the live-frame length.
    const QString factory = reportField(fields, 6);
    senser_data.Factory_ID = decimal(factory);
    ui->textEdit_FID->clear();
    ui->textEdit_FID->setPlainText(factory);

    // User number, up to the checksum part.
    QString user = reportField(fields, 7).trimmed();
    const int star = user.indexOf(QLatin1Char('*'));
    if (star >= 0)
        user.truncate(star);
    ui->textEdit_UID->clear();
    ui->textEdit_UID->setPlainText(user);

    // 4. The synchronisation is over.
    Sync_Request = 0;
    Host_CMD_Package = 0;

    // 5. The interval as the box now shows it.
    senser_data.Obs_Interval = ui->textEdit_Inte->toPlainText().toLatin1().toInt(nullptr, 10);
    cycle_length = cycleLengthFor(senser_data.Obs_Interval);

    qCDebug(odvDebug) << "sync successfully";

    switch (SD_State) {
    case 1:
        showMessage(pick("无SD卡", "NO SD Card"));
        break;
    case 2:
        showMessage(pick("SD卡初始化失败", "SD Card Err"));
        break;
    case 3:
        showMessage(pick("无配置文件", "No cfg File"));
        break;
    default:
        // After a reconnect the status bar says it; a box per reconnect would
        // pile up while the link comes and goes.
        if (Link_Watch == nullptr ||
            !Link_Watch->takeSyncReport(pick("同步成功", "Sync Successfully")))
            showMessage(pick("同步成功", "Sync Successfully"));
        break;
    }
}
