// Saving the wave history: CSV or NetCDF, under a name the operator picks.

#include "wavehistorywindow.h"

#include "datafolder.h"
#include "filechooser.h"
#include "historycsv.h"
#include "historynetcdf.h"
#include "savedfile.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDir>

void WaveHistoryWindow::saveCsv()
{
    save(false);
}

void WaveHistoryWindow::saveNetcdf()
{
    save(true);
}

// The details are asked for afresh at each export, or start from a default Source when no callback
// is set. The kind is overwritten in both cases, so one set by the callback never reaches the
// file.
StatisticsTable::Source WaveHistoryWindow::source() const
{
    StatisticsTable::Source s = sourceInfo ? sourceInfo() : StatisticsTable::Source();
    s.kind = liveMode ? QStringLiteral("the day live: record folder and live data")
                      : QStringLiteral("record folder");
    return s;
}

void WaveHistoryWindow::save(bool netcdf)
{
    const QString suffix = netcdf ? QStringLiteral("nc") : QStringLiteral("csv");
    // Both dates come from the editors as they stand now, not from the rows that are written.
    const QString name = QStringLiteral("wave-history_%1_%2.%3")
                             .arg(fromEdit->date().toString(QStringLiteral("yyyy-MM-dd")),
                                  toEdit->date().toString(QStringLiteral("yyyy-MM-dd")), suffix);
    const QString filter = netcdf ? QStringLiteral("NetCDF (*.nc)") : QStringLiteral("CSV (*.csv)");
    FileChooser::Request request{this, texts.saveCaption, QDir(dataFolder()).filePath(name),
                                 filter};
    QString chosen;
    const QString path =
        FileChooser::withSuffix(FileChooser::saveFileName(request, &chosen), chosen, {suffix});
    // No path means no save. Returning before the status members are touched keeps the last
    // message on the status line.
    if (path.isEmpty())
        return;
    QString reason;
    const bool ok = netcdf ? HistoryNetcdf::write(path, shown, source(), &reason)
                           : SavedFile::write(path, HistoryCsv::compose(shown, source()), &reason);
    // The reason starts empty on each save and is stored after a success too, so that of an
    // earlier failure does not linger.
    status = ok ? Status::Saved : Status::Failed;
    statusPath = path;
    statusReason = reason;
    showStatus();
}
