// Saving the window's table, its spectrum (CSV or NetCDF) and a picture of
// the spectrum.

#include "analysiswindow.h"

#include "datafolder.h"
#include "filechooser.h"
#include "messagebox.h"
#include "netcdfexport.h"
#include "savedfile.h"
#include "viewcurves.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <qwt_plot.h>

#include <cmath>

// The three save commands share this path: it suggests a stamped name, asks for the file, hands
// the chosen path to `write` and reports the outcome in the status label. `write` must return
// false and fill in the reason when it fails. The result is true only when the file was written,
// and `write` has run before this returns, so callers may capture their locals by reference.
bool AnalysisWindow::saveBytes(const QString &caption, const QString &name, const QString &filters,
                               const QStringList &suffixes,
                               const std::function<bool(const QString &, QString *)> &write)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    FileChooser::Request request;
    request.parent = this;
    request.caption = caption;
    // The first suffix is the default one: with csv and nc the suggested name ends in .csv.
    request.suggestedPath =
        QDir(dataFolder())
            .filePath(name + QLatin1Char('_') + stamp + QLatin1Char('.') + suffixes.value(0));
    request.filters = filters;
    QString filter;
    const QString path =
        FileChooser::withSuffix(FileChooser::saveFileName(request, &filter), filter, suffixes);
    // Without a path nothing is written, and the status of the previous save stays on show.
    if (path.isEmpty())
        return false;
    QString reason;
    // Set before the write so that success and failure name the same file. This form is for
    // display; `write` gets the path as chosen.
    statusPath = QDir::toNativeSeparators(path);
    if (!write(path, &reason)) {
        // The label already shows the failure when the warning opens.
        status = Status::Failed;
        statusReason = reason;
        showStatus();
        MessageBox::warning(this, QStringLiteral("Warning"),
                            texts.cannotSave.arg(statusPath, reason));
        return false;
    }
    status = Status::Saved;
    showStatus();
    return true;
}

// Builds the label from the stored status, path and reason and the present texts, so calling it
// again after the texts change renews the message.
void AnalysisWindow::showStatus()
{
    switch (status) {
    case Status::None:
        statusLabel->clear();
        break;
    case Status::Saved:
        statusLabel->setText(texts.saved.arg(statusPath));
        break;
    case Status::Failed:
        // Giving both values in one call keeps a path that itself contains %2 from having the
        // reason put into it.
        statusLabel->setText(texts.cannotSave.arg(statusPath, statusReason));
        break;
    }
}

// Starts from what the `sourceInfo` callback supplies, if one is set, then overwrites the kind
// and, when samples were analysed, fills in their time span for the metadata.
StatisticsTable::Source AnalysisWindow::source() const
{
    StatisticsTable::Source s = sourceInfo ? sourceInfo() : StatisticsTable::Source();
    const ShownSeries::Curves curves = ViewCurves::curves(*view);
    s.kind = ShownSeries::kindOf(curves) == ShownSeries::Kind::File ? QStringLiteral("record file")
                                                                    : QStringLiteral("live data");
    // The analysed samples' first and last time.
    const wave::HeaveRecord &r = current.record;
    // With no stretches the times stay as the callback left them.
    if (!r.stretches.empty()) {
        const double first = r.stretches.front().start;
        // The last sample lies size - 1 intervals after its stretch's start: 1200 samples at 0.5 s
        // from 100 s end at 699.5 s, not 700 s.
        const double last = r.stretches.back().start + double(r.stretches.back().heave.size() - 1) *
                                                           analysisOptions.record.sampleInterval;
        const CsvText::TimeBase base = ViewCurves::timeBase(*view, QDateTime::currentDateTime());
        if (base.origin.isValid()) {
            // Rounding matters because a product just below a whole millisecond would lose one if
            // truncated.
            s.start = base.origin.addMSecs(qint64(std::llround(first * 1000)));
            s.end = base.origin.addMSecs(qint64(std::llround(last * 1000)));
        } else {
            // Without a dated origin there is no full date and time to store, so the span goes out
            // as text, a time of day or a duration.
            s.startText = CsvText::time(base, first);
            s.endText = CsvText::time(base, last);
        }
    }
    return s;
}

void AnalysisWindow::saveTable()
{
    // Built before the dialog opens, so the file holds the table as it was when saving was asked
    // for.
    const QByteArray content =
        StatisticsTable::csv(StatisticsTable::rows(current, texts.table),
                             StatisticsTable::metadata(source(), current, analysisOptions));
    saveBytes(texts.saveTable, QStringLiteral("wave-statistics"), QStringLiteral("CSV (*.csv)"),
              {QStringLiteral("csv")}, [&content](const QString &path, QString *reason) {
                  return SavedFile::write(path, content, reason);
              });
}

void AnalysisWindow::saveSpectrum()
{
    // Taken once before the dialog, so both formats describe the same source.
    const StatisticsTable::Source info = source();
    saveBytes(texts.saveSpectrum, QStringLiteral("wave-spectrum"),
              QStringLiteral("CSV (*.csv);;NetCDF (*.nc)"),
              {QStringLiteral("csv"), QStringLiteral("nc")},
              [this, &info](const QString &path, QString *reason) {
                  // The final path decides the format, whatever the case of its suffix: .NC also
                  // gives NetCDF, and anything other than nc gives CSV.
                  if (QFileInfo(path).suffix().toLower() == QLatin1String("nc"))
                      return NetcdfExport::writeSpectrum(
                          path, current, info, analysisOptions,
                          ViewCurves::timeBase(*view, QDateTime::currentDateTime()),
                          StationSettings::load(), reason);
                  const QByteArray content = StatisticsTable::spectrumCsv(
                      current, StatisticsTable::metadata(info, current, analysisOptions));
                  return SavedFile::write(path, content, reason);
              });
}

void AnalysisWindow::saveSpectrumImage()
{
    saveBytes(texts.saveImage, QStringLiteral("wave-spectrum"),
              QStringLiteral("PNG (*.png);;SVG (*.svg)"),
              {QStringLiteral("png"), QStringLiteral("svg")},
              [this](const QString &path, QString *reason) {
                  // The chosen format reaches `savePlot` only through the path.
                  return SavedFile::savePlot(plot, path, reason);
              });
}
