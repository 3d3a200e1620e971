#pragma once

// The sensor's own results for an opened record file: the observation
// result sentences the day log of the file's day holds for the time the
// file was recorded.
//
// A record file lies in the day folder of its first sample (record folder /
// yyyy-MM-dd) and is named for the time it was written
// (yyyy-MM-dd_hh-mm-ss.txt); its header line is the time of its first sample
// (see RecordFile::firstSampleDay). Each day folder holds that day's log
// (yyyy-MM-ddlog.txt), one entry per result sentence: the time of writing,
// yyyy-MM-dd_hh-mm-ss, immediately followed by the sentence. The results of a
// file are those logged from its first sample until it was written (a record
// file is written right after the result that completes it, and that result
// is logged in the same step), so a file recorded across midnight has results
// in the logs of both days.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace DayLogResults
{

struct Entry {
    QDateTime written; // local time
    QString sentence;
};

// The entries of a day log's content, in order.
QVector<Entry> parse(const QByteArray &content);

// The span of a record file: first sample (day from its folder and name, time
// of its header) and time of writing (its name); invalid when unknown. The
// logs of the days from the first to the last: in the day folders beside the
// file's, or beside the file when it lies in no day folder.
struct Span {
    QDateTime start, end;
    QStringList logPaths;
};
Span spanOf(const QString &recordFile);

// The entries of the file's day log within its span (the end with a few
// seconds' grace); empty when there is no log or no span.
QVector<Entry> forRecordFile(const QString &recordFile);

// The ten values the result table shows: fields 1 to 9 of the sentence and
// the wave number.
QStringList values(const QString &sentence);

} // namespace DayLogResults
