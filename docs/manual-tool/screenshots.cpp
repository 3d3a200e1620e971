/*
 * Builds the main window once per language, fills its pages with fixed sample values and grabs
 * them as images. The observation page is fed through global sensor variables and the live sample
 * queue, driven by hand-sent timer events. Because those globals outlive each window, a pass first
 * resets the shared state, then writes the language file, then constructs the window.
 */
#include "screenshots.h"

#include "about.h"
#include "languageconfig.h"
#include "liveframe.h"
#include "livesample.h"
#include "looks.h"
#include "mainwindow.h"
#include "messagebox.h"
#include "record.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_mainwindow.h"
#include "ui_record.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimerEvent>

#include <cmath>

namespace
{

void writeConfig(const QString &word)
{
    // Opening a file does not create its folder, hence the mkpath first; Truncate then drops the
    // previous language's text.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/wave_senser_data"));
    QFile file(LanguageConfig::filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(word.toLatin1() + "\n2");
}

// The settings page after a synchronisation and one observation result.
void fillSettings(Setting *page, bool english)
{
    Ui::Setting *ui = page->ui;
    ui->comboBox_Baud->clear();
    ui->comboBox_Baud->addItem(QStringLiteral("ttyUSB0"));
    ui->label_5->setStyleSheet(Looks::greenLamp());
    ui->pushButton_Switch->setText(english ? QStringLiteral("Close") : QStringLiteral("关闭串口"));
    ui->textEdit_FID->setText(QStringLiteral("30133001"));
    ui->textEdit_UID->setText(QStringLiteral("ODV-0001"));
    ui->textEdit_Inte->setText(QStringLiteral("3600"));
    ui->pushButton_TridSamp->setStyleSheet(Looks::openFace());
    ui->pushButton_RealDis->setStyleSheet(Looks::openFace());
    for (QPushButton *button : page->findChildren<QPushButton *>())
        button->setEnabled(true);

    // The eight decimal figures and the count 164 recur in the $UDWCR sentence below, so change
    // both together.
    const struct {
        QTextEdit *box;
        const char *value;
    } results[] = {{ui->textEdit_mh, "2.41"},    {ui->textEdit_mc, "9.80"},
                   {ui->textEdit_oth, "1.52"},   {ui->textEdit_otc, "7.90"},
                   {ui->textEdit_eh, "1.93"},    {ui->textEdit_ec, "8.60"},
                   {ui->textEdit_ah, "0.96"},    {ui->textEdit_ac, "6.40"},
                   {ui->textEdit_heading, "SE"}, {ui->textEdit_num, "164"}};
    for (const auto &row : results)
        row.box->setText(QString::fromLatin1(row.value));
    ui->textEdit_datarecieve->setPlainText(
        QStringLiteral("$UDGSC,1,3600,2,1,1,30133001,ODV-0001*1E\n"
                       "$UDWCR,2.41,9.80,1.52,7.90,1.93,8.60,0.96,6.40,225,164*57\n"));
}

// Feeds the observation page two minutes of a gentle sea through its own
// display tick, so the clock, lamps, last wave, dial and both plots show what
// they show while the sensor streams.
void fillObservation(View *page)
{
    senser_data.Time_Year = 26;
    senser_data.Time_Month = 6;
    senser_data.Time_Day = 18;
    senser_data.Factory_ID = 30133001;
    senser_data.Work_State = 1;
    senser_data.Status_Byte = 0x07;
    senser_data.Obs_Mode = 1;
    cycle_length = 3600 + 1500;
    realtime_display_flag = 1;
    plot_reset_request = 1;
    // The sensor's frames of the last two minutes, half a second apart.
    const qint64 first = QDateTime(QDate(2026, 6, 18), QTime(10, 15, 0)).toMSecsSinceEpoch();
    // 240 ticks of half a second make 120 seconds; none of it is waited for, since time is
    // computed from the tick.
    for (int tick = 0; tick < 240; ++tick) {
        const double t = tick * 0.5;
        // Seconds since midnight: the last tick, 239, has t = 119.5 and gives 37019, split below
        // into 10:16:59.
        const int seconds = 10 * 3600 + 15 * 60 + int(t);
        senser_data.Time_Hour = quint8(seconds / 3600);
        senser_data.Time_Minute = quint8(seconds / 60 % 60);
        senser_data.Time_Second = quint8(seconds % 60);
        // Drops by one every 8 ticks, from 60 to 31, so it does not reach zero within the loop.
        senser_data.Countdown = quint8(60 - tick / 8);
        const double height = 0.9 * std::sin(t * 0.78) + 0.35 * std::sin(t * 1.9 + 1.0);
        // Scaled to thousandths; the two sines sum to at most 1.25, so the largest value, 1250,
        // fits a qint16.
        senser_data.Realtime_Height = qint16(std::lround(height * 1000));
        senser_data.Realtime_Direction = float(22500 + 900 * std::sin(t * 0.3));
        // The wave values hold for 16 ticks, or 8 seconds, then step: direction climbs from 22000
        // to 22980 while period and height cycle through five and four values.
        senser_data.Wave_Direction = quint16(22000 + (tick / 16) * 70);
        senser_data.Wave_Period = quint16(7800 + (tick / 16 % 5) * 310);
        senser_data.Wave_Height = quint16(1200 + (tick / 16 % 4) * 150);
        senser_data.Attitude_Roll = qint16(std::lround(800 * std::sin(t * 0.78)));
        senser_data.Attitude_Pitch = qint16(std::lround(500 * std::cos(t * 0.78)));
        frame_valid_flag = 1;
        frame_data_flowing = 1;
        LiveSample sample = LiveFrameDecoder::sampleOf(true);
        // Replaces the sample's time with 500 ms steps, because the loop does not run at the
        // sensor's pace.
        sample.timeMs = first + 500 * tick;
        sample.newStretch = tick == 0;
        queueLiveSample(sample);
        // sendEvent returns after the page has handled the event, so each sample gets its own tick
        // before the next one overwrites the globals.
        QTimerEvent tickEvent(page->Timer_ID);
        QCoreApplication::sendEvent(page, &tickEvent);
    }
}

QImage grabTab(MainWindow &window, int tab)
{
    window.ui->tabWidget->setCurrentIndex(tab);
    // Lets pending layout and paint events of the new tab run before the grab.
    QCoreApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

QMap<QString, QImage> takeScreenshots()
{
    QMap<QString, QImage> shots;
    QTemporaryDir home;
    QTemporaryDir runtime;
    // Set before any window exists: on Unix QDir::homePath() reads HOME, so the data folder made
    // by writeConfig lands in the temporary one.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Nobody is there to answer a box.
    MessageBox::setHook([](const MessageBox::Request &) { return QMessageBox::Ok; });

    for (const QString &language : {QStringLiteral("en"), QStringLiteral("zh")}) {
        const bool english = language == QLatin1String("en");
        resetSharedState();
        writeConfig(english ? QStringLiteral("English") : QStringLiteral("Chinese"));
        MainWindow window;
        window.resize(1210, 815);
        // Filled while hidden, so the plots are drawn once, for the picture.
        fillSettings(window.formsetting, english);
        fillObservation(window.formview);
        window.show();
        QCoreApplication::processEvents();
        // The key is prefix plus language, such as "settings-en", the name under which main()
        // fetches this picture for the README.
        shots.insert(QStringLiteral("settings-") + language, grabTab(window, 0));
        shots.insert(QStringLiteral("observation-") + language, grabTab(window, 1));

        record *recordWindow = window.formrecord;
        recordWindow->DataRecord_Show(2);
        recordWindow->show();
        QCoreApplication::processEvents();
        shots.insert(QStringLiteral("record-") + language, recordWindow->grab().toImage());
        recordWindow->hide();
        window.hide();
        QCoreApplication::processEvents();
    }
    // Undoes the flag that fillObservation raised, as globals outlast the windows.
    realtime_display_flag = 0;
    MessageBox::setHook(nullptr);
    return shots;
}
