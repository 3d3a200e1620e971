/*
 * Fills the main window's menus with export, picture and statistics entries and carries out what
 * they ask. Both exports run through exportSeries() and both pictures through savePlot(); each of
 * these asks for a path, stops if it gets none, writes the file and hands the outcome to report().
 * The statistics window is built late, so code that needs it calls ensureWindow() first. Labels
 * and message templates come from retranslate(), which has to run before a dialog or message uses
 * them.
 */
#include "analysismenu.h"

#include "analysiswindow.h"
#include "datafolder.h"
#include "filechooser.h"
#include "messagebox.h"
#include "netcdfexport.h"
#include "plotpicture.h"
#include "senserdata.h"
#include "savedfile.h"
#include "seriesexport.h"
#include "stationdialog.h"
#include "texts.h"
#include "viewcurves.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextEdit>

#include <cmath>
#include <QDir>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

// The window is passed on as QObject parent: it owns this object, and recordFilesShown() finds it
// there with findChild(). Actions start with empty texts, which retranslate() fills at the end,
// once they all exist.
AnalysisMenu::AnalysisMenu(QMainWindow *window, QMenu *fileMenu, View *view)
    : QObject(window), window(window), view(view)
{
    setObjectName(QStringLiteral("analysisMenu"));
    QMenu *file = fileMenu;
    exportMenu = file->addMenu(QString());
    exportMenu->setObjectName(QStringLiteral("menuExport"));
    exportWholeAction = exportMenu->addAction(QString(), this, &AnalysisMenu::exportWhole);
    exportWholeAction->setObjectName(QStringLiteral("actionExportWhole"));
    exportShownAction = exportMenu->addAction(QString(), this, &AnalysisMenu::exportShown);
    exportShownAction->setObjectName(QStringLiteral("actionExportShown"));
    exportMenu->addSeparator();
    stationAction = exportMenu->addAction(QString(), this, &AnalysisMenu::editStation);
    stationAction->setObjectName(QStringLiteral("actionExportStation"));
    imageMenu = file->addMenu(QString());
    imageMenu->setObjectName(QStringLiteral("menuPlotImage"));
    upperImageAction = imageMenu->addAction(QString(), this, &AnalysisMenu::saveUpperPlot);
    upperImageAction->setObjectName(QStringLiteral("actionUpperPlotImage"));
    lowerImageAction = imageMenu->addAction(QString(), this, &AnalysisMenu::saveLowerPlot);
    lowerImageAction->setObjectName(QStringLiteral("actionLowerPlotImage"));

    // After the menus of the form.
    analysisMenu = window->menuBar()->addMenu(QString());
    analysisMenu->setObjectName(QStringLiteral("menuAnalysis"));
    statisticsAction = analysisMenu->addAction(QString(), this, &AnalysisMenu::showStatistics);
    statisticsAction->setObjectName(QStringLiteral("actionWaveStatistics"));

    retranslate();
}

void AnalysisMenu::buildWindow()
{
    if (statisticsWindow != nullptr)
        return;
    statisticsWindow = new AnalysisWindow(view, window);
    statisticsWindow->hide();
    // Passes a function, not a value, so the numbers are read from the settings page when they are
    // asked for, not when the window is built.
    statisticsWindow->setSourceInfo([this]() { return source(); });
    statisticsWindow->retranslate();
}

void AnalysisMenu::retranslate()
{
    analysisMenu->setTitle(tr("分析"));
    statisticsAction->setText(tr("波浪统计"));
    exportMenu->setTitle(tr("导出"));
    exportWholeAction->setText(tr("全部数据…"));
    exportShownAction->setText(tr("图中显示的范围…"));
    stationAction->setText(tr("测站…"));
    imageMenu->setTitle(tr("保存图像"));
    upperImageAction->setText(tr("上图…"));
    lowerImageAction->setText(tr("下图…"));
    exportCaption = tr("导出数据");
    imageCaption = tr("保存图像");
    // %1 takes the path and %2 the reason; a translation has to keep both marks, or report() loses
    // that part.
    cannotSave = tr("无法保存 %1：%2");
    saved = tr("已保存 %1");
    if (statisticsWindow != nullptr)
        statisticsWindow->retranslate();
}

StatisticsTable::Source AnalysisMenu::source() const
{
    StatisticsTable::Source s;
    s.version = QCoreApplication::applicationVersion();
    // The settings page shows the numbers of the last synchronisation.
    const auto box = [this](const char *name) {
        const auto *edit = window->findChild<QTextEdit *>(QLatin1String(name));
        return edit != nullptr ? edit->toPlainText().trimmed() : QString();
    };
    s.factory = box("textEdit_FID");
    s.user = box("textEdit_UID");
    // The text box comes first, and the number in senser_data fills in only for an empty box. A
    // Factory_ID of 0 counts as unknown and leaves the field empty instead of writing "0".
    if (s.factory.isEmpty() && senser_data.Factory_ID != 0)
        s.factory = QString::number(senser_data.Factory_ID);
    return s;
}

// Static, so a caller needs no more than the main window; if that holds no AnalysisMenu, the call
// does nothing. The statistics window is built here even if nobody has opened it, because it is
// what keeps the paths.
void AnalysisMenu::recordFilesShown(QWidget *window, const QStringList &paths)
{
    if (auto *menu = window->findChild<AnalysisMenu *>()) {
        menu->ensureWindow();
        menu->statisticsWindow->setRecordFiles(paths);
    }
}

void AnalysisMenu::ensureWindow()
{
    if (statisticsWindow != nullptr)
        return;
    if (buildDeferredWindows)
        buildDeferredWindows();
    // Checked again because the builder above may already have called buildWindow(). This covers a
    // builder that is unset or left the pointer null, so callers can use statisticsWindow without
    // a check.
    if (statisticsWindow == nullptr)
        buildWindow();
}

void AnalysisMenu::showStatistics()
{
    ensureWindow();
    statisticsWindow->show();
    statisticsWindow->raise();
    statisticsWindow->activateWindow();
}

void AnalysisMenu::exportWhole()
{
    exportSeries(true);
}

void AnalysisMenu::exportShown()
{
    exportSeries(false);
}

void AnalysisMenu::saveUpperPlot()
{
    savePlot(ViewCurves::upperPlot(*view), QStringLiteral("upper-plot"));
}

void AnalysisMenu::saveLowerPlot()
{
    savePlot(ViewCurves::lowerPlot(*view), QStringLiteral("lower-plot"));
}

namespace
{
// Joins name, time and suffix inside the data folder, as in wave-series_<date>_14-05-09.csv. The
// time is written with hyphens because Windows allows no colons in file names.
QString suggested(const QString &name, const QString &suffix)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    return QDir(dataFolder()).filePath(name + QLatin1Char('_') + stamp + QLatin1Char('.') + suffix);
}
} // namespace

void AnalysisMenu::exportSeries(bool whole)
{
    FileChooser::Request request{window, exportCaption,
                                 suggested(QStringLiteral("wave-series"), QStringLiteral("csv")),
                                 QStringLiteral("CSV (*.csv);;NetCDF (*.nc)")};
    QString filter;
    const QString path =
        FileChooser::withSuffix(FileChooser::saveFileName(request, &filter), filter,
                                {QStringLiteral("csv"), QStringLiteral("nc")});
    if (path.isEmpty())
        return;
    const SeriesExport::Range range =
        whole ? SeriesExport::Range::Whole : SeriesExport::Range::Shown;
    // Taken after the dialog has closed, so the time spent choosing a name does not make it stale.
    const QDateTime now = QDateTime::currentDateTime();
    QString reason;
    bool ok = false;
    // The suffix of the final path decides the format, not the filter picked in the dialog. "NC"
    // counts as "nc", and any other suffix gets CSV.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("nc")) {
        const ShownSeries::Samples samples = SeriesExport::samples(*view, range);
        const CsvText::TimeBase base = ViewCurves::timeBase(*view, now);
        StatisticsTable::Source info = source();
        info.kind = samples.kind == ShownSeries::Kind::File ? QStringLiteral("record file")
                                                            : QStringLiteral("live data");
        // Start and end stay unset without samples or without a valid origin. Sample times are
        // seconds after the origin: 0.25 becomes 250 ms, and rounding keeps a product just below a
        // whole millisecond from being cut to the one before.
        if (!samples.time.empty() && base.origin.isValid()) {
            info.start = base.origin.addMSecs(qint64(std::llround(samples.time.front() * 1000)));
            info.end = base.origin.addMSecs(qint64(std::llround(samples.time.back() * 1000)));
        }
        ok = NetcdfExport::writeSeries(path, samples, base, info, StationSettings::load(), &reason);
    } else {
        const QByteArray content = SeriesExport::compose(*view, range, now);
        ok = SavedFile::write(path, content, &reason);
    }
    report(ok, path, reason);
}

// A cancelled dialog leaves the stored station as it was. An accepted one reaches the next NetCDF
// export through the settings, since exportSeries() loads the station afresh.
void AnalysisMenu::editStation()
{
    StationDialog dialog(window);
    dialog.setStation(StationSettings::load());
    if (dialog.exec() == QDialog::Accepted)
        StationSettings::save(dialog.station());
}

void AnalysisMenu::savePlot(QwtPlot *plot, const QString &name)
{
    FileChooser::Request request{window, imageCaption, suggested(name, QStringLiteral("png")),
                                 QStringLiteral("PNG (*.png);;SVG (*.svg)")};
    QString filter;
    const QString path =
        FileChooser::withSuffix(FileChooser::saveFileName(request, &filter), filter,
                                {QStringLiteral("png"), QStringLiteral("svg")});
    if (path.isEmpty())
        return;
    // The labels depend on which plot this is, and any plot other than the upper one is labelled
    // as the lower.
    const bool upper = plot == ViewCurves::upperPlot(*view);
    const PlotPicture::Labels labels =
        ViewCurves::plotLabels(*view, upper, Texts::english(), QDateTime::currentDateTime());
    QString reason;
    const bool ok = PlotPicture::save(plot, labels, path, &reason);
    report(ok, path, reason);
}

// Success shows for five seconds in the status bar, failure in a warning box with the reason. The
// two-argument arg() replaces both marks in one pass, so a path that itself contains "%2" is not
// filled with the reason.
void AnalysisMenu::report(bool ok, const QString &path, const QString &reason)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (ok)
        window->statusBar()->showMessage(saved.arg(shown), 5000);
    else
        MessageBox::warning(window, QStringLiteral("Warning"), cannotSave.arg(shown, reason));
}
