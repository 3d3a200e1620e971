#pragma once

// The record files and day logs of a range of days, read for the wave
// history: the samples of every record file that can hold samples of an
// observation of those days (the day before and after included, so that an
// observation across midnight, and a file written after midnight, have their
// samples), and the results their day logs hold for those days. Plain file
// reading, no widgets; safe to run on a worker thread.

#include "wavehistory.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace HistoryFolder
{

// The day of a day folder "yyyy-MM-dd"; invalid for any other folder.
QDate dayOfFolder(const QString &folder);

// The days a record folder holds (its day folders), in order; a day folder
// itself gives its own day.
QList<QDate> daysIn(const QString &folder);

// The record folder of `folder`: its parent when it is a day folder.
QString recordFolderOf(const QString &folder);

// When a record file's first sample was taken: its header's time on the day
// of its first sample (RecordFile::firstSampleDay: the folder's, or for a
// file in the folder of its name's day, the day before when the header is
// later than the name). Invalid when unknown.
QDateTime fileStart(const QString &path);
// When it was written (its name); invalid when the name is not a stamp.
QDateTime fileWritten(const QString &path);

struct Loaded {
    WaveHistory::Samples samples;
    // The results of those days, and those of the LongestRecord seconds
    // before them (which bound the first spans): the rows are those from
    // `from` on.
    QVector<WaveHistory::Result> results;
    double from = 0;     // the first day's midnight, seconds since the epoch
    int files = 0;       // record files read
    QStringList refused; // files not read, "path: why"
    bool cancelled = false;
};

// Reads the days from..to of the record folder `root`. `progress(done,
// total)` in bytes after each block returns false to cancel.
Loaded load(const QString &root, const QDate &from, const QDate &to,
            const std::function<bool(qint64, qint64)> &progress = {});

} // namespace HistoryFolder
