#pragma once

// The functions beyond the sensor's own: the Analysis menu with the wave
// statistics window, and in the File menu the export of the shown series as
// CSV and pictures of the two plots. Everything is made in code and hung
// into the main window's menu bar; the texts follow the language switch.

#include "statisticstable.h"

#include <QObject>
#include <QStringList>

#include <functional>

class AnalysisWindow;
class QMainWindow;
class View;
class QAction;
class QMenu;
class QwtPlot;

class AnalysisMenu : public QObject
{
    Q_OBJECT

public:
    // Builds the menus (the export and picture entries at the end of
    // `fileMenu`, the Analysis menu at the end of the window's menu bar) and
    // the (hidden) statistics window over `view`'s series; make it while the
    // main window's translator is installed, so they come up in its language,
    // and call retranslate() at each language switch.
    AnalysisMenu(QMainWindow *window, QMenu *fileMenu, View *view);

    // Builds the (hidden) statistics window unless it is built; call while
    // the translator of the language shown is installed. The main window
    // does, with its other windows built after the first frame.
    void buildWindow();

    // How the window is built when the menu needs it before that: by the
    // main window's builder of its deferred windows, which installs the
    // translator of the language shown and calls buildWindow(). Unset, the
    // menu calls buildWindow() itself.
    std::function<void()> buildDeferredWindows;

    // File > Open drew these record files: the statistics window shows the
    // sensor's results from their day logs while the plots show them.
    static void recordFilesShown(QWidget *window, const QStringList &paths);

    // The program's version and the sensor's numbers, for the exports.
    StatisticsTable::Source source() const;

    QMenu *analysisMenu = nullptr;
    QAction *statisticsAction = nullptr;
    QMenu *exportMenu = nullptr;
    QAction *exportWholeAction = nullptr;
    QAction *exportShownAction = nullptr;
    QAction *stationAction = nullptr; // the station the NetCDF exports write
    QMenu *imageMenu = nullptr;
    QAction *upperImageAction = nullptr;
    QAction *lowerImageAction = nullptr;
    AnalysisWindow *statisticsWindow = nullptr; // null until built

public slots:
    void retranslate();
    void showStatistics();
    void exportWhole();
    void exportShown();
    void editStation();
    void saveUpperPlot();
    void saveLowerPlot();

private:
    void exportSeries(bool whole);
    void savePlot(QwtPlot *plot, const QString &name);
    void ensureWindow();
    void report(bool ok, const QString &path, const QString &reason);

    QMainWindow *window;
    View *view;
    QString exportCaption, imageCaption, cannotSave, saved;
};
