// The sensor's answers to the page's commands, by the answer the page waits
// for: time calibration, interval, analysis results, SD logger, observation
// mode, observation analysis and the synchronisation report with the sensor's
// identity, configuration and SD-card state. The sentences are read in
// protocol/ (answers.h, obsresult.h); here they are applied to the page.

#include "setting.h"

#include "answers.h"
#include "debuglog.h"
#include "linkwatch.h"
#include "looks.h"
#include "messagebox.h"
#include "obsresult.h"
#include "senserdata.h"
#include "texts.h"
#include "ui_setting.h"

#include <QDebug>

#include <utility>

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

    const ObsResult::Report report = ObsResult::parse(sentence);
    storeResults(report);

    const QString values[] = {report.maxHeight,  report.maxCycle,    report.thirdHeight,
                              report.thirdCycle, report.tenthHeight, report.tenthCycle,
                              report.meanHeight, report.meanCycle};
    for (int i = 0; i < 8; ++i)
        boxes[i]->setPlainText(values[i]);

    const double q = ObsResult::headingQuotient(report.heading);
    qCDebug(odvDebug) << "heading_main" << q;
    ui->textEdit_heading->setPlainText(ObsResult::headingSector(report.heading));
    ui->textEdit_num->setPlainText(report.waveNumber);
}

void Setting::handleTimeAnswer(const QString &sentence)
{
    Host_CMD_Package = NoAnswer;
    CMD_Answered = 1;
    if (sentence.contains(QLatin1String("OK")))
        showMessage(Texts::translated("Setting", "[时间校准] 成功", "[Time Init.] Successfully"));
    else if (sentence.contains(QLatin1String("NG")))
        showMessage(
            Texts::translated("Setting", "[时间校准]失败,无GPS", "[Time Init.] Failed,No GPS"));
}

void Setting::handleIntervalAnswer(const QString &sentence)
{
    Host_CMD_Package = NoAnswer;
    CMD_Answered = 1;
    // A sensor that refuses the interval keeps its own: the page keeps the
    // one it had.
    if (sentence.contains(QLatin1String("NG"))) {
        showMessage(Texts::translated("Setting", "设置失败", "Setting Failed"));
        return;
    }
    senser_data.Obs_Interval = Sent_Interval;
    cycle_length = cycleLengthFor(senser_data.Obs_Interval);
    showMessage(Texts::translated("Setting", "设置成功", "Setting Successfully"));
}

void Setting::handleResultAnswer(const QString &sentence)
{
    showResults(sentence);
    Host_CMD_Package = NoAnswer;
    CMD_Answered = 1;
    // A result the sensor sent by itself answers nothing: the command that
    // was awaited before it (the synchronisation at opening, say) still waits
    // for its own answer, before the result box opens its event loop.
    if (Resume_CMD_Package != NoAnswer) {
        Host_CMD_Package = std::exchange(Resume_CMD_Package, quint8(NoAnswer));
        CMD_Answered = Resume_CMD_Answered;
    }
    if (sentence.contains(QLatin1String("$UDWCR")) || sentence.contains(QLatin1String("$UDWRS")))
        showResultBox(Texts::translated("Setting", "[常规观测结果]提取", "Renew [Analyze Res.]"));
    else if (sentence.contains(QLatin1String("$UDWNO")))
        showMessage(Texts::translated("Setting", "等待采样周期结束",
                                      "No Results,Please Wait A Whole Obser Analyze Cycle"));
}

void Setting::handleLoggerAnswer(const QString &sentence)
{
    Host_CMD_Package = NoAnswer;
    CMD_Answered = 1;
    const char ch = Answers::stateChar(sentence);
    qCDebug(odvDebug) << "record--" << ch;
    if (ch == 'E') {
        ui->pushButton_OriData->setStyleSheet(Looks::closeFace());
        showMessage(Texts::translated("Setting", "[SD卡记录器]关闭", "[Rew Data log In SD] Close"));
    } else if (ch == 'S') {
        ui->pushButton_OriData->setStyleSheet(Looks::openFace());
        showMessage(Texts::translated("Setting", "[SD卡记录器]打开", "[Rew Data log In SD] Open"));
    }
}

void Setting::handleModeAnswer(const QString &sentence)
{
    const char ch = Answers::stateChar(sentence);
    qCDebug(odvDebug) << "mode--" << ch;
    Host_CMD_Package = NoAnswer;
    CMD_Answered = 1;
    if (ch == '1')
        showMessage(Texts::translated("Setting", "[100大波]模式", "[100 Waves] Mode"));
    else if (ch == '2')
        showMessage(Texts::translated("Setting", "[1024S]模式", "[1024S] Mode"));
}

void Setting::handleAnalysisAnswer(const QString &sentence)
{
    const char ch = Answers::stateChar(sentence);
    qCDebug(odvDebug) << "sample--" << ch;
    Host_CMD_Package = NoAnswer;
    CMD_Answered = 1;
    if (ch == '0') {
        ui->pushButton_TridSamp->setStyleSheet(Looks::closeFace());
        showMessage(Texts::translated("Setting", "[常规观测分析]关闭", "[Obser. Analyze] Close"));
    } else if (ch == '1') {
        ui->pushButton_TridSamp->setStyleSheet(Looks::openFace());
        showMessage(Texts::translated("Setting", "[常规观测分析]开启", "[Obser. Analyze] open"));
    }
}

void Setting::handleSyncAnswer(const QString &sentence)
{
    // Only a report with all seven fields (mode to user number) is the
    // answer; anything else leaves the request pending and its retries going.
    const std::optional<Answers::SyncReport> parsed = Answers::parseSync(sentence);
    if (!parsed)
        return;
    applySyncReport(*parsed);
}

void Setting::applySyncReport(const Answers::SyncReport &report)
{
    // 1. SD-card state.
    SD_State = report.sdState;
    switch (report.sdState) {
    case Answers::SdMissing:
        qCDebug(odvDebug) << "no sd card";
        break;
    case Answers::SdError:
        qCDebug(odvDebug) << "sd card err";
        break;
    case Answers::SdNoConfig:
        qCDebug(odvDebug) << "no cfg file in sd";
        break;
    default:
        qCDebug(odvDebug) << "sd card normal";
        break;
    }

    // 2. The link lamp.
    ui->label_5->setStyleSheet(Looks::greenLamp());

    // 3. The seven fields, in order.
    // Observation mode: 1 is 100 waves; 0 or 2 is 1024 seconds.
    if (report.mode == 1) {
        ui->comboBox_Mode->setCurrentIndex(1);
        senser_data.Obs_Mode = 1;
    } else if (report.mode == 0 || report.mode == 2) {
        ui->comboBox_Mode->setCurrentIndex(0);
        senser_data.Obs_Mode = 2;
    }

    // Observation interval; 0 stands for 1024 seconds.
    ui->textEdit_Inte->clear();
    ui->textEdit_Inte->setPlainText(report.intervalShown);

    // SD raw-data logger: 1 on, 2 off, anything else unknown.
    if (report.logger == 1) {
        OriData_Count = 1;
        ui->pushButton_OriData->setStyleSheet(Looks::openFace());
    } else if (report.logger == 2) {
        OriData_Count = 2;
        ui->pushButton_OriData->setStyleSheet(Looks::closeFace());
    }

    // Observation analysis.
    if (report.analysis == 1) {
        TridSamp_Count = 1;
        ui->pushButton_TridSamp->setStyleSheet(Looks::openFace());
    } else {
        TridSamp_Count = 0;
        ui->pushButton_TridSamp->setStyleSheet(Looks::closeFace());
    }

    // Dynamic wave display; its counter is odd while the display is off.
    realtime_display_flag = report.display;
    if (realtime_display_flag == 1) {
        RealDis_Count = 0;
        plot_reset_request = 1;
        ui->pushButton_RealDis->setStyleSheet(Looks::openFace());
    } else {
        RealDis_Count = 1;
        ui->pushButton_RealDis->setStyleSheet(Looks::closeFace());
    }

    // Factory number, which also tells the live-frame length.
    senser_data.Factory_ID = report.factoryId;
    ui->textEdit_FID->clear();
    ui->textEdit_FID->setPlainText(report.factory);

    // User number, up to the checksum part.
    ui->textEdit_UID->clear();
    ui->textEdit_UID->setPlainText(report.user);

    // 4. The synchronisation is over.
    Sync_Request = 0;
    Host_CMD_Package = NoAnswer;

    // 5. The interval as the box now shows it.
    senser_data.Obs_Interval = ui->textEdit_Inte->toPlainText().toLatin1().toInt(nullptr, 10);
    cycle_length = cycleLengthFor(senser_data.Obs_Interval);

    qCDebug(odvDebug) << "sync successfully";

    switch (SD_State) {
    case Answers::SdMissing:
        showMessage(Texts::translated("Setting", "无SD卡", "NO SD Card"));
        break;
    case Answers::SdError:
        showMessage(Texts::translated("Setting", "SD卡初始化失败", "SD Card Err"));
        break;
    case Answers::SdNoConfig:
        showMessage(Texts::translated("Setting", "无配置文件", "No cfg File"));
        break;
    default: {
        // After a reconnect the status bar says it; a box per reconnect would
        // pile up while the link comes and goes.
        const QString synced = Texts::translated("Setting", "同步成功", "Sync Successfully");
        if (Link_Watch == nullptr || !Link_Watch->takeSyncReport(synced))
            showMessage(synced);
        break;
    }
    }
}
