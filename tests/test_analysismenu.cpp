// Analysis > Wave Statistics and the File menu's export and plot pictures, as
// a user meets them in the main window: the menus' texts in both languages
// and across a switch, the window on a record file's series (whole, last
// 1024 s, the zoomed range, too little data), and what it saves.

#include "testenv.h"

#include "analysismenu.h"
#include "analysiswindow.h"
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

#include <qwt_plot.h>

#include <cmath>

namespace
{

void writeConfig(const QByteArray &content)
{
    QDir().mkpath(dataFolder());
    QFile file(LanguageConfig::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Puts a record file's series on the observation page as File > Open does:
// heights with their true sign, 0.5 s apart from `start`.
void showFile(View *view, const QTime &start, const std::vector<double> &heights)
{
    view->FilePlot_Start(QDateTime(QDate::currentDate(), start));
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const double x = double(i) * 0.5;
        view->File_Series->Time_Series.append(x);
        view->File_Series->Cycle_Series.append(7.5);
        view->File_Series->Height_Series.append(heights[i]);
        view->File_Series->RtDir_Series.append(200);
        view->File_Series->MainDir_Series.append(225);
    }
    view->file_point_count = quint32(heights.size());
    view->FilePlot_Show();
}

QString cell(QTableWidget *table, const QString &name, int column)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            return table->item(row, column) ? table->item(row, column)->text() : QString();
    return QStringLiteral("<no row %1>").arg(name);
}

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

private:
    QString answer; // the path the save dialog "chooses"
    QStringList asked;
};

void AnalysisMenuTest::init()
{
    resetSharedState();
    QDir(dataFolder()).removeRecursively();
    asked.clear();
    answer.clear();
    FileChooser::setHook([this](const FileChooser::Request &request, QString *filter) {
        asked << request.caption;
        if (filter != nullptr)
            *filter = request.filters.section(QStringLiteral(";;"), 0, 0);
        return answer;
    });
}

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
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    QVERIFY(menu != nullptr);

    const QStringList shown{menu->analysisMenu->title(),     menu->statisticsAction->text(),
                            menu->exportMenu->title(),       menu->exportWholeAction->text(),
                            menu->exportShownAction->text(), menu->imageMenu->title(),
                            menu->upperImageAction->text(),  menu->lowerImageAction->text()};
    QCOMPARE(shown, texts);
    QCOMPARE(menu->statisticsWindow->windowTitle(), windowTitle);

    // The new menu comes after the form's three; the form's menus keep their
    // places and the File menu keeps Open first.
    const QList<QAction *> bar = window.menuBar()->actions();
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
    QCOMPARE(cell(table, QStringLiteral("Data used"), 2), QStringLiteral("s"));
    // The form's own texts still switch as before.
    QCOMPARE(window.ui->menu_2->title(), QStringLiteral("File"));

    window.on_actionzhongwen_triggered();
    QCOMPARE(menu->analysisMenu->title(), QStringLiteral("分析"));
    QCOMPARE(menu->lowerImageAction->text(), QStringLiteral("下图…"));
    QCOMPARE(menu->statisticsWindow->windowTitle(), QStringLiteral("波浪统计"));
    QCOMPARE(cell(table, QStringLiteral("所用数据"), 2), QStringLiteral("s"));
}

void AnalysisMenuTest::windowOnRecordFile_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("used");     // samples analysed
    QTest::addColumn<bool>("numbers"); // Hm0 shown

    QTest::newRow("an hour, last 1024 s") << 7200 << int(AnalysisWindow::Last1024) << 2048 << true;
    QTest::newRow("an hour, whole") << 7200 << int(AnalysisWindow::Whole) << 7200 << true;
    QTest::newRow("ten minutes, last 1024 s")
        << 1200 << int(AnalysisWindow::Last1024) << 1200 << true;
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

    if (samples > 0)
        showFile(window.formview, QTime(9, 5, 7),
                 seasynth::sine(1.0, 8, std::size_t(samples), 0.5));
    menu->statisticsAction->trigger();
    QVERIFY(analysis->isVisible());
    rangeBox->setCurrentIndex(range);
    analysis->refresh();

    const wave::WaveStatistics &s = analysis->statistics();
    QCOMPARE(int(s.record.usedSamples), used);
    QCOMPARE(source->text(),
             samples > 0 ? QStringLiteral("Record file") : QStringLiteral("No data"));
    const QStringList cells = allCells(table);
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
    showFile(window.formview, QTime(12, 0, 0), seasynth::sine(0.5, 6, 4000, 0.5));
    analysis->show();
    analysis->findChild<QComboBox *>(QStringLiteral("analysisRange"))
        ->setCurrentIndex(AnalysisWindow::UpperPlot);
    window.formview->ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 100, 400);
    window.formview->ui->qwtPlot->replot();
    // The window looks again once a second.
    QTRY_COMPARE_WITH_TIMEOUT(int(analysis->statistics().record.usedSamples), 601, 5000);
    QVERIFY(std::fabs(analysis->statistics().spectral.hm0 / std::sqrt(2.0) - 1) < 0.02);
    window.formview->ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 100, 200);
    window.formview->ui->qwtPlot->replot();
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
    senser_data.Res_Max_Height = QStringLiteral("2.20");
    senser_data.Res_Third_Height = QStringLiteral("1.42");
    senser_data.Res_Third_Cycle = QStringLiteral("7.75");
    senser_data.Res_Heading = QStringLiteral("226");
    senser_data.Res_Wave_Num = QStringLiteral("91");
    QTRY_COMPARE_WITH_TIMEOUT(cell(sensor, QStringLiteral("Highest third H1/3 (m)"), 1),
                              QStringLiteral("1.42"), 3000);
    QCOMPARE(cell(sensor, QStringLiteral("Highest wave Hmax (m)"), 1), QStringLiteral("2.20"));
    QCOMPARE(cell(sensor, QStringLiteral("Their period T1/3 (s)"), 1), QStringLiteral("7.75"));
    QCOMPARE(cell(sensor, QStringLiteral("Main heading"), 1), QStringLiteral("SE (226°)"));
    QCOMPARE(cell(sensor, QStringLiteral("Number of waves"), 1), QStringLiteral("91"));
    analysis->hide();
}

void AnalysisMenuTest::saves_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("table") << "table"
                           << "t.csv" << QByteArray("parameter,value,unit,note\r\n");
    QTest::newRow("spectrum") << "spectrum"
                              << "s.csv" << QByteArray("frequency_hz,density_m2_per_hz\r\n");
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
        QVERIFY(content.contains("\r\nHm0,1.41"));
        QVERIFY(content.contains("\r\nTp,6,s,\r\n") || content.contains("\r\nTp,5.99"));
    } else {
        QCOMPARE(content.count('\n'), 1 + 129);
    }
}

void AnalysisMenuTest::saveFailureIsTold()
{
    writeConfig("English\n2");
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    QTemporaryDir folder;
    answer = folder.filePath(QStringLiteral("missing/folder/series.csv"));
    menu->exportWholeAction->trigger();
    QVERIFY(boxes.waitFor(1));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
    QVERIFY(boxes.seen().first().text.startsWith(QStringLiteral("Cannot save ") +
                                                 QDir::toNativeSeparators(answer) + ": "));
    QVERIFY(!QFile::exists(answer));

    // Cancelled: nothing asked further, nothing told.
    answer.clear();
    boxes.clear();
    menu->statisticsWindow->saveTable();
    QCOMPARE(asked.size(), 2);
    QVERIFY(boxes.seen().isEmpty());
}

ODV_TEST_MAIN(AnalysisMenuTest)
#include "test_analysismenu.moc"
