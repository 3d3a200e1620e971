// Analysis > Wave Statistics and the File menu's export and plot pictures, as
// a user meets them in the main window: the menus' texts in both languages
// and across a switch, the window on a record file's series (whole, last
// 1024 s, the zoomed range, too little data), and what it saves.

#include "testenv.h"

#include "analysismenu.h"
#include "analysiswindow.h"
#include "daylogresults.h"
#include "datafolder.h"
#include "filechooser.h"
#include "languageconfig.h"
#include "mainwindow.h"
#include "modal.h"
#include "seasynthesis.h"
#include "senserdata.h"
#include "ui_mainwindow.h"
#include "ui_view.h"
#include "sampleseries.h"
#include "view.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>

#include <cmath>

namespace
{

// Every test that opens the main window calls this before constructing it, so that the window
// starts in the language named here. The file is closed, and so flushed, when the QFile goes out
// of scope on return. A failing QVERIFY marks the test as failed but leaves only this helper: the
// caller runs on.
void writeConfig(const QByteArray &content)
{
    // The init() step removes the whole data folder, so the folder has to be made again before the
    // file can be opened.
    QDir().mkpath(dataFolder());
    QFile file(LanguageConfig::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Puts a record file's series on the observation page as File > Open does:
// heights with their true sign, 0.5 s apart from `start`.
void showFile(View *view, const QTime &start, const std::vector<double> &heights)
{
    view->FilePlot_Start(QDateTime(QDate::currentDate(), start), false);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const double x = double(i) * 0.5;
        // The five series are parallel: each sample adds one value to each of them, so that an
        // index means the same sample everywhere.
        view->File_Series->Time_Series.append(x);
        view->File_Series->Cycle_Series.append(7.5);
        view->File_Series->Height_Series.append(heights[i]);
        view->File_Series->RtDir_Series.append(200);
        view->File_Series->MainDir_Series.append(225);
    }
    // The count is kept apart from the series and has to match their length. It is set before
    // FilePlot_Show(), once all the samples are in place.
    view->file_point_count = quint32(heights.size());
    view->FilePlot_Show();
}

// Looks a row up by the text in column 0, so the name has to be in the language shown at that
// moment; the first match wins. A missing cell gives an empty string, a missing row a text naming
// it, so a failed QCOMPARE tells the two apart.
QString cell(QTableWidget *table, const QString &name, int column)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            return table->item(row, column) ? table->item(row, column)->text() : QString();
    return QStringLiteral("<no row %1>").arg(name);
}

// Goes row by row and skips positions without an item, so the list can be shorter than rows times
// columns. Header texts are not in it.
QStringList allCells(QTableWidget *table)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (table->item(row, column))
                cells << table->item(row, column)->text();
    return cells;
}

} // namespace

// Qt Test runs each private slot as a test, except init() and cleanup(), which it runs around
// every test and every data row, and the slots ending in _data, which supply the rows. State left
// in the members or in globals would therefore reach the next row if init() did not clear it.
class AnalysisMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuTexts_data();
    void menuTexts();
    void menusFollowTheSwitch();

    void windowOnRecordFile_data();
    void windowOnRecordFile();
    void windowFollowsTheZoom();
    void windowShowsSensorResult();

    void saves_data();
    void saves();
    void saveFailureIsTold();

    void statusFollowsTheLanguage();
    void dayLogEntries();
    void fileShowsItsDayLogResults_data();
    void fileShowsItsDayLogResults();
    void dayLogsAcrossMidnight_data();
    void dayLogsAcrossMidnight();
    void peakLabelStaysInTheCanvas_data();
    void peakLabelStaysInTheCanvas();
    void confidenceBand();
    void plotPicturesCarryTheirLabels_data();
    void plotPicturesCarryTheirLabels();

private:
    // Left empty, it stands for a cancelled dialog.
    QString answer; // the path the save dialog "chooses"
    // The captions of the file dialogs requested since init(), one for each request, so its size
    // tells how often the user would have been asked.
    QStringList asked;
};

// Gives each row the same start: shared state reset, no data folder and so no language file from
// the row before, and no answer prepared for the save dialog.
void AnalysisMenuTest::init()
{
    resetSharedState();
    QDir(dataFolder()).removeRecursively();
    asked.clear();
    answer.clear();
    // Replaces the real file dialog, which would block the test waiting for a user. The lambda
    // reads the answer when it is called, so a test may set or change the path at any time before
    // it triggers a save.
    FileChooser::setHook([this](const FileChooser::Request &request, QString *filter) {
        asked << request.caption;
        // Acts as if the user had kept the first filter of the list, whose entries are separated
        // by two semicolons. A path without a suffix depends on this choice: the "picture" row in
        // saves_data() expects .png from it.
        if (filter != nullptr)
            *filter = request.filters.section(QStringLiteral(";;"), 0, 0);
        return answer;
    });
}

// The hook holds a pointer to this object, so it must not stay installed after the test is over.
void AnalysisMenuTest::cleanup()
{
    FileChooser::setHook(nullptr);
}

void AnalysisMenuTest::menuTexts_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("texts"); // menu, action, export, 2 entries, image, 2 entries
    QTest::addColumn<QString>("windowTitle");
    QTest::newRow("Chinese")
        << QByteArray("Chinese\n2")
        << QStringList{"分析",     "波浪统计", "导出", "全部数据…", "图中显示的范围…",
                       "保存图像", "上图…",    "下图…"}
        << "波浪统计";
    QTest::newRow("English") << QByteArray("English\n2") << QStringList{"Analysis",
                                                                        "Wave Statistics",
                                                                        "Export",
                                                                        "Whole Series…",
                                                                        "Range the Plots Show…",
                                                                        "Save Plot Image",
                                                                        "Upper Plot…",
                                                                        "Lower Plot…"}
                             << "Wave Statistics";
}

void AnalysisMenuTest::menuTexts()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, texts);
    QFETCH(QString, windowTitle);
    writeConfig(config);
    // Declared before the window, here and in the other tests, so that it is ready while the
    // window is built and is destroyed after it. It answers the message boxes and keeps what they
    // said for seen().
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    QVERIFY(menu != nullptr);

    // The order has to be that of the "texts" column, since the two lists are compared as a whole.
    const QStringList shown{menu->analysisMenu->title(),     menu->statisticsAction->text(),
                            menu->exportMenu->title(),       menu->exportWholeAction->text(),
                            menu->exportShownAction->text(), menu->imageMenu->title(),
                            menu->upperImageAction->text(),  menu->lowerImageAction->text()};
    QCOMPARE(shown, texts);
    QCOMPARE(menu->statisticsWindow->windowTitle(), windowTitle);

    // The new menu comes after the form's three; the form's menus keep their
    // places and the File menu keeps Open first.
    const QList<QAction *> bar = window.menuBar()->actions();
    // The count is exact: adding another menu to the bar means changing this test, while the File
    // menu below may grow after its third entry.
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar.at(0)->menu(), window.ui->menu_2);
    QCOMPARE(bar.at(1)->menu(), window.ui->menu);
    QCOMPARE(bar.at(2)->menu(), window.ui->menu_3);
    QCOMPARE(bar.at(3)->menu(), menu->analysisMenu);
    const QList<QAction *> file = window.ui->menu_2->actions();
    QVERIFY(file.size() >= 3); // File > Capture Line... follows them
    QCOMPARE(file.at(0), window.ui->actiondakai);
    QCOMPARE(file.at(1)->menu(), menu->exportMenu);
    QCOMPARE(file.at(2)->menu(), menu->imageMenu);
}

// Switches both ways on one living window, which menuTexts() does not do: there each language gets
// a new window. Texts set only at construction would pass that test and fail here.
void AnalysisMenuTest::menusFollowTheSwitch()
{
    writeConfig("Chinese\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    auto *table =
        menu->statisticsWindow->findChild<QTableWidget *>(QStringLiteral("statisticsTable"));
    QCOMPARE(menu->analysisMenu->title(), QStringLiteral("分析"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("参数"));

    window.on_actionEnglish_triggered();
    QCOMPARE(menu->analysisMenu->title(), QStringLiteral("Analysis"));
    QCOMPARE(menu->statisticsAction->text(), QStringLiteral("Wave Statistics"));
    QCOMPARE(menu->exportMenu->title(), QStringLiteral("Export"));
    QCOMPARE(menu->statisticsWindow->windowTitle(), QStringLiteral("Wave Statistics"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Parameter"));
    // Checks two things at once: the row is found only if its name was translated, and its unit in
    // column 2 has to be there still. An untranslated row would come back as "<no row ...>".
    QCOMPARE(cell(table, QStringLiteral("Data used by the spectrum"), 2), QStringLiteral("s"));
    // The form's own texts still switch as before.
    QCOMPARE(window.ui->menu_2->title(), QStringLiteral("File"));

    window.on_actionzhongwen_triggered();
    QCOMPARE(menu->analysisMenu->title(), QStringLiteral("分析"));
    QCOMPARE(menu->lowerImageAction->text(), QStringLiteral("下图…"));
    QCOMPARE(menu->statisticsWindow->windowTitle(), QStringLiteral("波浪统计"));
    QCOMPARE(cell(table, QStringLiteral("谱分析所用数据"), 2), QStringLiteral("s"));
}

// Samples are 0.5 s apart, so 7200 are an hour and 1024 s are 2048 samples. A window of 256
// advances by 128, and a rest too short for another step is left out: for 7200, 6944 / 128 gives
// 54 steps, so 256 + 54 * 128 = 7168 are used; for 1200, 944 / 128 gives 7 steps, so 1152.
void AnalysisMenuTest::windowOnRecordFile_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("used");     // samples the spectrum analysed
    QTest::addColumn<bool>("numbers"); // Hm0 shown

    QTest::newRow("an hour, last 1024 s") << 7200 << int(AnalysisWindow::Last1024) << 2048 << true;
    // Whole windows only: 55 and 8 windows of 256 overlapping by half.
    QTest::newRow("an hour, whole") << 7200 << int(AnalysisWindow::Whole) << 7168 << true;
    QTest::newRow("ten minutes, last 1024 s")
        << 1200 << int(AnalysisWindow::Last1024) << 1152 << true;
    // 120 samples do not fill one window of 256, so the spectrum uses none of them and no numbers
    // are expected.
    QTest::newRow("one minute") << 120 << int(AnalysisWindow::Whole) << 0 << false;
    QTest::newRow("nothing") << 0 << int(AnalysisWindow::Last1024) << 0 << false;
}

// A 1 m sine of 8 s: Hm0 2.83 m, Tp 8 s, H1/3 about 2 m; too little data
// says so in the table and on the plot, with no NaN anywhere.
void AnalysisMenuTest::windowOnRecordFile()
{
    QFETCH(int, samples);
    QFETCH(int, range);
    QFETCH(int, used);
    QFETCH(bool, numbers);
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    AnalysisWindow *analysis = menu->statisticsWindow;
    auto *rangeBox = analysis->findChild<QComboBox *>(QStringLiteral("analysisRange"));
    auto *table = analysis->findChild<QTableWidget *>(QStringLiteral("statisticsTable"));
    auto *source = analysis->findChild<QLabel *>(QStringLiteral("analysisSource"));

    // The row without samples leaves the page as it is at start, with no record opened, which is
    // what the "No data" source text below depends on.
    if (samples > 0)
        showFile(window.formview, QTime(9, 5, 7),
                 seasynth::sine(1.0, 8, std::size_t(samples), 0.5));
    menu->statisticsAction->trigger();
    QVERIFY(analysis->isVisible());
    // The enum value is used directly as the index in the combo box, so the order of the box's
    // entries and that of the enum have to stay the same.
    rangeBox->setCurrentIndex(range);
    // Asks for the result at once, so the test need not wait for the window's own look once a
    // second.
    analysis->refresh();

    const wave::WaveStatistics &s = analysis->statistics();
    QCOMPARE(int(s.spectrumSamples), used);
    QCOMPARE(source->text(),
             samples > 0 ? QStringLiteral("Record file") : QStringLiteral("No data"));
    const QStringList cells = allCells(table);
    // The search is for letters anywhere in a cell, names and notes included, so a new English
    // label that happens to contain "nan" or "inf" would fail here too.
    for (const QString &text : cells)
        QVERIFY2(!text.contains(QLatin1String("nan"), Qt::CaseInsensitive) &&
                     !text.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                 qPrintable(text));
    if (numbers) {
        QCOMPARE(cell(table, QStringLiteral("Significant height Hm0"), 1), QStringLiteral("2.83"));
        QCOMPARE(cell(table, QStringLiteral("Peak period Tp"), 1), QStringLiteral("8.00"));
        QVERIFY(std::fabs(s.counts.hThird - 2) < 0.05);
        QVERIFY(analysis->spectrumPlot()->title().text().isEmpty());
    } else {
        // The shortfall has to be told in both places, since the user may look at the table or at
        // the plot alone.
        QVERIFY(cells.join(' ').contains(QStringLiteral("not enough data")));
        QVERIFY(
            analysis->spectrumPlot()->title().text().startsWith(QStringLiteral("not enough data")));
    }
    analysis->hide();
}

void AnalysisMenuTest::windowFollowsTheZoom()
{
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    AnalysisWindow *analysis = menu->statisticsWindow;
    // 4000 samples cover 2000 s, so both zoomed ranges below lie well inside the record and their
    // sample counts depend on the axis alone.
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, 6, 4000, 0.5));
    analysis->show();
    analysis->findChild<QComboBox *>(QStringLiteral("analysisRange"))
        ->setCurrentIndex(AnalysisWindow::UpperPlot);
    // In Qwt a new axis scale takes effect when the axes are updated, which replot() does; without
    // it the plot could still report the old range.
    window.formview->ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 100, 400);
    window.formview->ui->qwtPlot->replot();
    // The window looks again once a second.
    QTRY_COMPARE_WITH_TIMEOUT(int(analysis->statistics().record.usedSamples), 601, 5000);
    // Of 601 samples three windows of 256 fit, at steps of 128: 256 + 2 * 128 = 512.
    QCOMPARE(int(analysis->statistics().spectrumSamples), 512);
    // Amplitude 0.5 m gives m0 = 0.125 and Hm0 = 4 * sqrt(0.125) = sqrt(2), so the quotient should
    // be 1; 2 % is allowed.
    QVERIFY(std::fabs(analysis->statistics().spectral.hm0 / std::sqrt(2.0) - 1) < 0.02);
    window.formview->ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 100, 200);
    window.formview->ui->qwtPlot->replot();
    // Now (200 - 100) / 0.5 + 1 = 201 samples, fewer than one window of 256, hence the shortfall
    // checked next.
    QTRY_COMPARE_WITH_TIMEOUT(int(analysis->statistics().record.samples), 201, 5000);
    QCOMPARE(analysis->statistics().spectralShortfall, wave::Shortfall::TooShort);
    analysis->hide();
}

void AnalysisMenuTest::windowShowsSensorResult()
{
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    AnalysisWindow *analysis = window.findChild<AnalysisMenu *>()->statisticsWindow;
    auto *sensor = analysis->findChild<QTableWidget *>(QStringLiteral("sensorTable"));
    analysis->show();
    // The results are put into the shared sensor data after the window is shown, and refresh() is
    // not called, so only the window's periodic look can bring them into the table.
    senser_data.Res_Max_Height = QStringLiteral("2.20");
    senser_data.Res_Third_Height = QStringLiteral("1.42");
    senser_data.Res_Third_Cycle = QStringLiteral("7.75");
    senser_data.Res_Heading = QStringLiteral("226");
    senser_data.Res_Wave_Num = QStringLiteral("91");
    // Only the first value needs waiting for. All five were set before the event loop ran again,
    // so the refresh that shows this one has the others as well, and plain comparisons do for
    // them.
    QTRY_COMPARE_WITH_TIMEOUT(cell(sensor, QStringLiteral("Highest third H1/3 (m)"), 1),
                              QStringLiteral("1.42"), 3000);
    QCOMPARE(cell(sensor, QStringLiteral("Highest wave Hmax (m)"), 1), QStringLiteral("2.20"));
    QCOMPARE(cell(sensor, QStringLiteral("Their period T1/3 (s)"), 1), QStringLiteral("7.75"));
    // The angle counts counter-clockwise from north: 226° that way is 360 - 226 = 134° clockwise,
    // which is nearest to south-east at 135°. Read clockwise, it would wrongly give south-west.
    QCOMPARE(cell(sensor, QStringLiteral("Main heading"), 1), QStringLiteral("SE (226°)"));
    QCOMPARE(cell(sensor, QStringLiteral("Number of waves"), 1), QStringLiteral("91"));
    analysis->hide();
}

// The "name" column is the file that must exist afterwards, not always the path the dialog
// returns, and "start" holds its first bytes, which show that the format really follows the
// suffix.
void AnalysisMenuTest::saves_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("table") << "table"
                           << "t.csv" << QByteArray("# program: Ondrel Wave Viewer");
    QTest::newRow("spectrum") << "spectrum"
                              << "s.csv" << QByteArray("# program: Ondrel Wave Viewer");
    QTest::newRow("spectrum png") << "image"
                                  << "s.png" << QByteArray("\x89PNG");
    QTest::newRow("spectrum svg") << "image"
                                  << "s.svg" << QByteArray("<?xml");
    QTest::newRow("no suffix gets the filter's") << "image"
                                                 << "picture.png" << QByteArray("\x89PNG");
    QTest::newRow("upper plot png") << "upper"
                                    << "u.png" << QByteArray("\x89PNG");
    QTest::newRow("lower plot svg") << "lower"
                                    << "l.svg" << QByteArray("<?xml");
}

void AnalysisMenuTest::saves()
{
    QFETCH(QString, what);
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    AnalysisWindow *analysis = menu->statisticsWindow;
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, 6, 2048, 0.5));
    analysis->refresh();

    QTemporaryDir folder;
    const QString expected = folder.filePath(name);
    // Only this row has the dialog return a path without a suffix; the file is still looked for
    // under the name with .png.
    answer = what == QLatin1String("image") && name == QLatin1String("picture.png")
                 ? folder.filePath(QStringLiteral("picture"))
                 : expected;
    if (what == QLatin1String("table"))
        analysis->saveTable();
    else if (what == QLatin1String("spectrum"))
        analysis->saveSpectrum();
    else if (what == QLatin1String("image"))
        analysis->saveSpectrumImage();
    else if (what == QLatin1String("upper"))
        menu->upperImageAction->trigger();
    else
        menu->lowerImageAction->trigger();
    // One dialog for each save, and no message box: success is not announced by a box.
    QCOMPARE(asked.size(), 1);
    QVERIFY(boxes.seen().isEmpty());

    QFile file(expected);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(expected));
    const QByteArray content = file.readAll();
    QVERIFY(content.startsWith(start));
    if (name.endsWith(QLatin1String(".png"))) {
        const QImage image = QImage::fromData(content, "PNG");
        QVERIFY(image.width() >= 800 && image.height() >= 500);
    } else if (name.endsWith(QLatin1String(".svg"))) {
        QVERIFY(content.contains("<svg"));
    } else if (what == QLatin1String("table")) {
        QVERIFY(content.contains("\r\nparameter,value,unit,note\r\n"));
        // The sine of 0.5 m amplitude has m0 = 0.125 and Hm0 = 1.414, so the start of the number
        // is enough here and for m0 below; further digits may vary with the calculation.
        QVERIFY(content.contains("\r\nHm0,1.41"));
        // The period comes out of a calculation, so both a rounded 6 and a value just under it are
        // accepted.
        QVERIFY(content.contains("\r\nTp,6,s,\r\n") || content.contains("\r\nTp,5.99"));
        // The band in full precision, units in ASCII.
        QVERIFY(content.contains("\r\nf_low,0.03125,Hz,"));
        QVERIFY(content.contains("\r\nm0,0.12"));
        QVERIFY(content.contains(",m^2,"));
        QVERIFY(content.contains("\r\nTz,"));
        QVERIFY(content.contains("zero down-crossing"));
        // How the directions count, the sensor's way.
        QVERIFY(content.contains("# direction: the sensor's angles in degrees from north counted "
                                 "counter-clockwise"));
    } else {
        const QList<QByteArray> lines = content.split('\n');
        int header = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("frequency_Hz,")) {
                header = i;
                break;
            }
        QVERIFY(header > 0);
        // Splitting at the line feed alone leaves the carriage return at the end of each line,
        // hence the \r in the expected text.
        QCOMPARE(lines[header], QByteArray("frequency_Hz,density_m2_per_Hz,density_low90_m2_per_Hz,"
                                           "density_high90_m2_per_Hz,in_band\r"));
        // A window of 256 samples gives 256 / 2 + 1 = 129 frequencies, from 0 to 1 Hz. Line feeds
        // are counted: one for each line before the header, one for the header itself and one
        // after each data row, the last included.
        QCOMPARE(content.count('\n'), header + 1 + 129);
    }
    // Everything the CSV files say about themselves is ASCII and commented.
    if (name.endsWith(QLatin1String(".csv"))) {
        for (const QByteArray &line : content.split('\n')) {
            // The cast is needed because char may be signed: a byte above 127 would then be
            // negative and pass the comparison.
            for (char c : line)
                QVERIFY2(uchar(c) < 128, line.constData());
        }
        // The figures follow from the 2048 samples shown: 0.5 s apart gives 2 Hz, and (2048 - 256)
        // / 128 + 1 gives 15 segments. Changing the length of the series above means changing
        // these too.
        for (const char *key :
             {"# sensor_factory_number:", "# time_start_utc:", "# duration_s:",
              "# sample_rate_hz: 2", "# window_samples: 256", "# overlap_percent: 50",
              "# segments: 15", "# band_low_hz: 0.03125", "# band_high_hz: 1",
              "# wave_filter: zero-phase", "# crossing: zero down-crossing"})
            QVERIFY2(content.contains(key), key);
    }
}

void AnalysisMenuTest::saveFailureIsTold()
{
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    QTemporaryDir folder;
    // The temporary folder exists but the two folders below it do not, so the file cannot be
    // created there. This needs no special permissions and works alike on each platform.
    answer = folder.filePath(QStringLiteral("missing/folder/series.csv"));
    menu->exportWholeAction->trigger();
    QVERIFY(boxes.waitFor(1));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
    // The box shows the path with the platform's own separators and, after the colon, a reason
    // that is not compared because its wording depends on the system.
    QVERIFY(boxes.seen().first().text.startsWith(QStringLiteral("Cannot save ") +
                                                 QDir::toNativeSeparators(answer) + ": "));
    QVERIFY(!QFile::exists(answer));

    // Cancelled: nothing asked further, nothing told.
    answer.clear();
    boxes.clear();
    menu->statisticsWindow->saveTable();
    // The list still holds the caption from the failed export, so 2 means that the cancelled save
    // asked exactly once.
    QCOMPARE(asked.size(), 2);
    QVERIFY(boxes.seen().isEmpty());
}

// The status line says what was saved in the language chosen now, also
// after a switch (not the old language's words).
void AnalysisMenuTest::statusFollowsTheLanguage()
{
    writeConfig("Chinese\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    AnalysisWindow *analysis = menu->statisticsWindow;
    auto *status = analysis->findChild<QLabel *>(QStringLiteral("analysisStatus"));
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, 6, 2048, 0.5));
    analysis->refresh();
    QTemporaryDir folder;
    answer = folder.filePath(QStringLiteral("t.csv"));
    analysis->saveTable();
    const QString path = QDir::toNativeSeparators(answer);
    // The file name is the same in both languages and only the words before it change, so the
    // window has to keep the path apart from the finished sentence to build it anew after a
    // switch.
    QCOMPARE(status->text(), QStringLiteral("已保存 ") + path);
    window.on_actionEnglish_triggered();
    QCOMPARE(status->text(), QStringLiteral("Saved ") + path);
    QCOMPARE(analysis->findChild<QGroupBox *>()->title(), QStringLiteral("Analysis on the PC"));
    window.on_actionzhongwen_triggered();
    QCOMPARE(status->text(), QStringLiteral("已保存 ") + path);
}

// Four stamps but three entries: a stamp starts an entry only when a sentence beginning with $
// follows it. The entries need no line break between them, so the stamps are what separates them,
// and the 10:30:00 stamp with "junk" ends up as text of the second entry.
void AnalysisMenuTest::dayLogEntries()
{
    const QByteArray log =
        "2026-12-18_10-10-00$UDWCR,1.20,7.5,0.80,7.1,1.00,7.3,0.55,6.2,226,91*3A\r\n"
        "2026-12-18_10-20-01$UDWRS,2.2,8.5\nsecond line*00"
        "2026-12-18_10-30-00junk2026-12-18_10-40-00$UDWCR,0.5,5*11";
    const QVector<DayLogResults::Entry> entries = DayLogResults::parse(log);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].written, QDateTime(QDate(2026, 12, 18), QTime(10, 10, 0)));
    // The sentence's name before the first comma and everything from the star on are left out,
    // which leaves the ten values as they were written, still as text.
    QCOMPARE(
        DayLogResults::values(entries[0].sentence),
        (QStringList{"1.20", "7.5", "0.80", "7.1", "1.00", "7.3", "0.55", "6.2", "226", "91"}));
    // A line break inside an entry stays in it; text without a sentence after
    // a stamp belongs to the entry before.
    QVERIFY(entries[1].sentence.contains(QStringLiteral("second line")));
    QVERIFY(entries[1].sentence.endsWith(QStringLiteral("junk")));
    QCOMPARE(entries[2].written.time(), QTime(10, 40, 0));
}

void AnalysisMenuTest::fileShowsItsDayLogResults_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("withLog");
    QTest::newRow("English, with log") << true << true;
    QTest::newRow("Chinese, with log") << false << true;
    QTest::newRow("English, no log") << true << false;
}

// A record file written at 10:20:00 whose first sample was at 10:00:00: its
// day log's results from 10:00 to 10:20 are shown, the live sensor's last
// result is not; without a log, nothing is.
void AnalysisMenuTest::fileShowsItsDayLogResults()
{
    QFETCH(bool, english);
    QFETCH(bool, withLog);
    writeConfig(english ? "English\n2" : "Chinese\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    AnalysisWindow *analysis = menu->statisticsWindow;
    auto *sensor = analysis->findChild<QTableWidget *>(QStringLiteral("sensorTable"));
    senser_data.Res_Third_Height = QStringLiteral("9.99"); // the live sensor's, not the file's

    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("2026-12-18")));
    const QString record = root.filePath(QStringLiteral("2026-12-18/2026-12-18_10-20-00.txt"));
    {
        QFile file(record);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("10:0:0.0;\r\n-0.5,7.5,226,220;");
    }
    if (withLog) {
        QFile log(root.filePath(QStringLiteral("2026-12-18/2026-12-18log.txt")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        // The first and last entries lie outside the span and carry values, such as 3.0, that the
        // two inside do not have, so a wrong choice shows up in the cells. The entry of 10:20:01
        // counts although it was logged one second after the end of the record.
        log.write("2026-12-18_09-50-00$UDWCR,3.0,9,2.0,8,2.5,8.5,1.5,7,90,50*00"
                  "2026-12-18_10-10-00$UDWCR,1.20,7.5,0.80,7.1,1.00,7.3,0.55,6.2,226,91*3A"
                  "2026-12-18_10-20-01$UDWCR,1.40,7.9,0.90,7.2,1.10,7.4,0.60,6.4,230,88*3B"
                  "2026-12-18_10-40-00$UDWCR,3.0,9,2.0,8,2.5,8.5,1.5,7,90,50*00");
    }
    showFile(window.formview, QTime(10, 0, 0), seasynth::sine(0.5, 6, 2400, 0.5));
    // Called after the series is on the page; it tells the analysis menu which file the series
    // came from, and so where to look for the day log.
    AnalysisMenu::recordFilesShown(&window, {record});
    analysis->show();
    analysis->refresh();
    QStringList cells = allCells(sensor);
    QVERIFY(!cells.contains(QStringLiteral("9.99")));
    // The word "none" is English, and so is the only row without a log. The title is read from the
    // second group box found, so the order of the boxes matters here.
    if (!withLog) {
        QCOMPARE(sensor->rowCount(), 0);
        QVERIFY(
            analysis->findChildren<QGroupBox *>().at(1)->title().contains(QStringLiteral("none")));
        analysis->hide();
        return;
    }
    // One column for the parameter names and one for each of the two results, headed by the time
    // it was logged.
    QCOMPARE(sensor->columnCount(), 3);
    QCOMPARE(sensor->horizontalHeaderItem(1)->text(), QStringLiteral("10:10:00"));
    QCOMPARE(sensor->horizontalHeaderItem(2)->text(), QStringLiteral("10:20:01"));
    const QString third =
        english ? QStringLiteral("Highest third H1/3 (m)") : QStringLiteral("1/3大波波高 H1/3 (m)");
    // H1/3 is the third value in the sentence: 1.20,7.5,0.80 gives 0.80 for the first result and
    // 1.40,7.9,0.90 gives 0.90 for the second.
    QCOMPARE(cell(sensor, third, 1), QStringLiteral("0.80"));
    QCOMPARE(cell(sensor, third, 2), QStringLiteral("0.90"));
    const QString heading = english ? QStringLiteral("Main heading") : QStringLiteral("主波向");
    QCOMPARE(cell(sensor, heading, 1), QStringLiteral("SE (226°)"));
    QVERIFY(!cells.join(' ').contains(QStringLiteral("3.0")));
    analysis->hide();
}

void AnalysisMenuTest::dayLogsAcrossMidnight_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("in the folder of its first sample")
        << QStringLiteral("2026-12-18/2026-12-19_00-03-29.txt");
    QTest::newRow("in the folder of the day it was written")
        << QStringLiteral("2026-12-19/2026-12-19_00-03-29.txt");
}

// A record file whose first sample was at 23:58:29 and that was written at
// 00:03:29: its results are those of both days' logs within that span.
void AnalysisMenuTest::dayLogsAcrossMidnight()
{
    QFETCH(QString, file);
    QTemporaryDir root;
    // Makes the folders on the way, since the record and the logs lie in folders named by date.
    // The file is closed when the lambda returns; a failed QVERIFY leaves only the lambda.
    const auto write = [&root](const QString &name, const QByteArray &content) {
        QDir().mkpath(QFileInfo(root.filePath(name)).absolutePath());
        QFile out(root.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    };
    write(file, "23:58:29.332;\n-0.5,7.5,226,220;");
    write("2026-12-18/2026-12-18log.txt", "2026-12-18_23-50-00$UDWCR,9,9,9,9,9,9,9,9,90,50*00"
                                          "2026-12-18_23-59-00$UDWCR,1,7,1,7,1,7,1,7,226,91*00");
    write("2026-12-19/2026-12-19log.txt", "2026-12-19_00-03-30$UDWCR,2,8,2,8,2,8,2,8,230,88*00"
                                          "2026-12-19_00-20-00$UDWCR,9,9,9,9,9,9,9,9,90,50*00");
    const DayLogResults::Span span = DayLogResults::spanOf(root.filePath(file));
    // The first line has no date. Its time, 23:58:29, is later in the day than the 00:03:29 in the
    // file's name, so the first sample has to belong to the day before, whichever folder the file
    // is in.
    QCOMPARE(span.start, QDateTime(QDate(2026, 12, 18), QTime(23, 58, 29, 332)));
    QCOMPARE(span.end, QDateTime(QDate(2026, 12, 19), QTime(0, 3, 29)));
    QStringList written;
    for (const DayLogResults::Entry &e : DayLogResults::forRecordFile(root.filePath(file)))
        written << e.written.toString(QStringLiteral("dd hh:mm:ss"));
    // The entry of 00:03:30 is one second past the end of the span and is still taken, in order of
    // time after the one from the day before.
    QCOMPARE(written, (QStringList{"18 23:59:00", "19 00:03:30"}));
}

// The periods give frequencies of 0.05, 0.5 and about 0.91 Hz. The spectrum of samples 0.5 s apart
// ends at 1 Hz, so these cover both edges and the middle, where the label has to change sides or
// has room.
void AnalysisMenuTest::peakLabelStaysInTheCanvas_data()
{
    QTest::addColumn<double>("period");
    QTest::newRow("peak at the left, touching the top") << 20.0;
    QTest::newRow("peak in the middle") << 2.0;
    QTest::newRow("peak near the right edge") << 1.1;
}

// Wherever the peak lies, the "Tp = ..." label is drawn inside the canvas.
void AnalysisMenuTest::peakLabelStaysInTheCanvas()
{
    QFETCH(double, period);
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    AnalysisWindow *analysis = window.findChild<AnalysisMenu *>()->statisticsWindow;
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, period, 2048, 0.5));
    analysis->resize(900, 600);
    analysis->show();
    analysis->refresh();
    QwtPlot *plot = analysis->spectrumPlot();
    QwtPlotMarker *peak = analysis->peakMarker();
    QVERIFY(peak->isVisible());
    // The canvas gets its real size only once the shown window has been laid out, which takes a
    // turn of the event loop.
    QTRY_VERIFY(plot->canvas()->width() > 100);
    // Refreshed again so that the label's side is chosen for the final canvas size and not for the
    // one before the layout.
    analysis->refresh();
    const QwtScaleMap x = plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap y = plot->canvasMap(QwtPlot::yLeft);
    const QPointF at(x.transform(peak->xValue()), y.transform(peak->yValue()));
    const QSizeF size = peak->label().textSize(plot->canvas()->font());
    const Qt::Alignment align = peak->labelAlignment();
    const double spacing = peak->spacing() + 5; // the symbol's half size
    // Works out where the label is drawn from the marker's position: to the left or right of the
    // peak and above or below it, according to its alignment. An alignment without AlignLeft
    // counts as right and one without AlignTop as below, so a centred label would be placed
    // wrongly by this check.
    const double left = align & Qt::AlignLeft ? at.x() - spacing - size.width() : at.x() + spacing;
    const double top = align & Qt::AlignTop ? at.y() - spacing - size.height() : at.y() + spacing;
    const QRectF label(left, top, size.width(), size.height());
    const QRectF canvas = plot->canvas()->contentsRect();
    QVERIFY2(canvas.contains(label), qPrintable(QStringLiteral("label %1,%2 %3x%4 canvas %5x%6")
                                                    .arg(label.x())
                                                    .arg(label.y())
                                                    .arg(label.width())
                                                    .arg(label.height())
                                                    .arg(canvas.width())
                                                    .arg(canvas.height())));
    analysis->hide();
}

// The 90 % band of the density: off by default, two curves around the
// spectrum when switched on.
void AnalysisMenuTest::confidenceBand()
{
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    AnalysisWindow *analysis = window.findChild<AnalysisMenu *>()->statisticsWindow;
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, 6, 2048, 0.5));
    analysis->refresh();
    auto *box = analysis->findChild<QCheckBox *>(QStringLiteral("showConfidence"));
    QVERIFY(box != nullptr);
    QVERIFY(!box->isChecked());
    QCOMPARE(box->text(), QStringLiteral("90 % confidence band"));
    // Counts only curves that are switched on and have points, so one that is attached but hidden
    // or empty does not count. The cast holds because the list is limited to curve items.
    const auto visibleCurves = [analysis]() {
        int n = 0;
        for (QwtPlotItem *item : analysis->spectrumPlot()->itemList(QwtPlotItem::Rtti_PlotCurve))
            n += item->isVisible() && static_cast<QwtPlotCurve *>(item)->dataSize() > 0;
        return n;
    };
    QCOMPARE(visibleCurves(), 1);
    box->setChecked(true);
    // The spectrum itself plus the lower and upper limits. The test does not call refresh(), so
    // ticking the box has to be enough to show them.
    QCOMPARE(visibleCurves(), 3);
    const wave::SpectralParameters &p = analysis->statistics().spectral;
    // The limits are factors on the density, so the lower has to be under 1 and the upper over 1
    // for the band to enclose the spectrum.
    QVERIFY(p.densityLow < 1 && p.densityHigh > 1);
}

void AnalysisMenuTest::plotPicturesCarryTheirLabels_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("texts");
    // The range ends at 999.5 s, the last of 2000 samples: 16 min 39.5 s after 12:00:00. The
    // Chinese list has only the beginning of that text, which is enough because the test looks for
    // how a text starts.
    const QStringList upperEn{"Height/m",
                              "Period/s",
                              "Height (m, left axis)",
                              "Period (s, right axis)",
                              "Time (hh:mm:ss)",
                              "Time range: 12:00:00.000 – 12:16:39.500"};
    // The direction legends say how the sensor's angles count.
    const QStringList lowerZh{"波浪方向",
                              "实时/°",
                              "统计/方位",
                              "实时波向 (°，自北逆时针)",
                              "逐波波向 (°，自北逆时针)",
                              "时间 (时:分:秒)",
                              "时间范围："};
    const QStringList lowerEn{"Real-time direction (°, counter-clockwise from N)",
                              "Direction of the last wave (°, counter-clockwise from N)"};
    QTest::newRow("upper, English, SVG") << QByteArray("English\n2") << true << "svg" << upperEn;
    QTest::newRow("upper, English, PNG") << QByteArray("English\n2") << true << "png" << upperEn;
    QTest::newRow("lower, Chinese, SVG") << QByteArray("Chinese\n2") << false << "svg" << lowerZh;
    QTest::newRow("lower, Chinese, PNG") << QByteArray("Chinese\n2") << false << "png" << lowerZh;
    QTest::newRow("lower, English, SVG") << QByteArray("English\n2") << false << "svg" << lowerEn;
}

// File > Save Plot Image: the picture carries the plot's title, both axis
// titles with units, the legend and the time range the plot shows. In the
// SVG they are text elements; the PNG is the plot with the labels around it.
void AnalysisMenuTest::plotPicturesCarryTheirLabels()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, upper);
    QFETCH(QString, suffix);
    QFETCH(QStringList, texts);
    writeConfig(config);
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, 6, 2000, 0.5));
    QwtPlot *plot = upper ? window.formview->ui->qwtPlot : window.formview->ui->qwtPlot_2;
    // Sets the range to the whole series by hand, so that the times in the picture do not depend
    // on how the page scales its axis.
    plot->setAxisScale(QwtPlot::xBottom, 0, 999.5);
    plot->replot();
    QTemporaryDir folder;
    answer = folder.filePath(QStringLiteral("picture.") + suffix);
    (upper ? menu->upperImageAction : menu->lowerImageAction)->trigger();
    QVERIFY(boxes.seen().isEmpty());
    QFile file(answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The picture draws the plot at its size on the screen, but at least 800 by 500, so a small
    // window still gives a readable picture.
    const QSize plotSize = plot->size().expandedTo(QSize(800, 500));
    if (suffix == QLatin1String("svg")) {
        const QString svg = QString::fromUtf8(content);
        QVERIFY(svg.startsWith(QStringLiteral("<?xml")));
        // The ">" before the text ties it to the beginning of an element's content. The text is
        // escaped in the same way as in XML, so a character such as & would still match.
        for (const QString &text : texts)
            QVERIFY2(svg.contains(QLatin1Char('>') + text.toHtmlEscaped()), qPrintable(text));
        // The title is the page's label over the plot.
        QVERIFY(svg.contains(QStringLiteral("font-weight=\"bold\">") +
                             (upper ? window.formview->ui->label_16 : window.formview->ui->label_15)
                                 ->text()
                                 .simplified()
                                 .toHtmlEscaped()));
        // The plot's own drawing is nested at the plot's place, and the whole
        // is well-formed XML.
        QVERIFY(svg.contains(QStringLiteral(" x=\"28\" y=\"36\" width=\"%1\" height=\"%2\"")
                                 .arg(plotSize.width())
                                 .arg(plotSize.height())));
        // Parsing to the end finds unclosed or badly nested elements, which the searches for
        // single strings above would miss. The reader stops at the first error, so hasError() is
        // asked after the loop.
        QXmlStreamReader xml(content);
        int textElements = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("text"))
                ++textElements;
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(textElements >= 6);
    } else {
        const QImage image = QImage::fromData(content, "PNG");
        QVERIFY(image.width() > plotSize.width() && image.height() > plotSize.height());
        // Text in the bands around the plot: the title above, the axis
        // titles left and right, the legend and the range below.
        const auto dark = [&image](const QRect &band) {
            int n = 0;
            for (int yy = band.top(); yy <= band.bottom(); ++yy)
                for (int xx = band.left(); xx <= band.right(); ++xx)
                    n += qGray(image.pixel(xx, yy)) < 128;
            return n;
        };
        // Takes the margins left and right of the plot as equal: an image of 856 pixels around a
        // plot of 800 has 28 on each side.
        const int side = (image.width() - plotSize.width()) / 2;
        QVERIFY(dark(QRect(0, 0, image.width(), 30)) > 20);
        // The side bands stay two pixels away from the plot, so that its frame and scales are not
        // counted, and leave out the title above and the legend below. With a side of 28 in 856
        // pixels, the left band covers columns 0 to 25 and the right one 830 to 854.
        QVERIFY(dark(QRect(0, 40, side - 2, image.height() - 120)) > 20);
        QVERIFY(dark(QRect(image.width() - side + 2, 40, side - 3, image.height() - 120)) > 20);
        // Ends one row above the image's last, so each pixel read lies inside it. The threshold is
        // higher because both the legend and the time range have to be here.
        QVERIFY(dark(QRect(0, image.height() - 75, image.width(), 74)) > 60);
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included here, after the class.
ODV_TEST_MAIN(AnalysisMenuTest)
#include "test_analysismenu.moc"
