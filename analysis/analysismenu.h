#pragma once

// The functions beyond the sensor's own: the Analysis menu with the wave
// statistics window, and in the File menu the export of the shown series as
// CSV and pictures of the two plots. Everything is made in code and hung
// into the main window's menu bar; the texts follow the language switch.

#include "statisticstable.h"

#include <QObject>
#include <QStringList>

class AnalysisWindow;
class MainWindow;
class QAction;
class QMenu;
class QwtPlot;

class AnalysisMenu : public QObject
{
    Q_OBJECT

public:
    // Builds the menus; call while the main window's translator is
    // installed, so they come up in its language.
    static AnalysisMenu *install(MainWindow *window);

    // Builds the (hidden) statistics window unless it is built; call while
    // the translator of the language shown is installed. The main window
    // does (MainWindow::buildSideWindows).
    void buildWindow();

    // File > Open drew these record files: the statistics window shows the
    // sensor's results from their day logs while the plots show them.
    static void recordFilesShown(MainWindow *window, const QStringList &paths);

    // The program's version and the sensor's numbers, for the exports.
    StatisticsTable::Source source() const;

    QMenu *analysisMenu = nullptr;
    QAction *statisticsAction = nullptr;
    QMenu *exportMenu = nullptr;
    QAction *exportWholeAction = nullptr;
    QAction *exportShownAction = nullptr;
    QMenu *imageMenu = nullptr;
    QAction *upperImageAction = nullptr;
    QAction *lowerImageAction = nullptr;
    AnalysisWindow *statisticsWindow = nullptr; // null until built

public slots:
    void retranslate();
    void showStatistics();
    void exportWhole();
    void exportShown();
    void saveUpperPlot();
    void saveLowerPlot();

private:
    explicit AnalysisMenu(MainWindow *window);
    void exportSeries(bool whole);
    void savePlot(QwtPlot *plot, const QString &name);
    void report(bool ok, const QString &path, const QString &reason);

    MainWindow *window;
    QString exportCaption, imageCaption, cannotSave, saved;
};
