#pragma once

// The record files and the day log as plain text: the lines of a record file,
// where files go and what they are called. No file is touched here.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace RecordFormat
{

// First line of a record file: the local time of its first data line as
// hour:minute:second.millisecond; with no leading zeros, e.g. "9:5:7.42;".
QString headerLine(const QTime &time);

// One value in the shortest general notation with at most 6 significant
// digits, "." as decimal point and a lower-case "e", whatever the locale.
QString number(float value);

// A data line: height, period, last-wave direction and real-time direction,
// e.g. "-1.25,7.5,271.35,268.5;".
QString dataLine(float height, float cycle, float heading, float rtHeading);

// "yyyy-MM-dd" and "yyyy-MM-dd_hh-mm-ss" of a moment.
QString dayText(const QDateTime &when);
QString stamp(const QDateTime &when);

// <folder>/<day>: the folder of a day's record files and log.
QString dayFolder(const QString &folder, const QDateTime &when);

// <folder>/<day>/<stamp><tag>.txt, or with _2, _3, ... before ".txt" when
// `exists` says the name is taken, so no earlier file is ever replaced. The
// file lies in the folder of the day of its first line (`firstLine`) and is
// named for when it is written (`when`): a file recorded across midnight is
// named for the new day and lies in the folder of the day before, the day of
// its header's time. An invalid `firstLine` (a file without lines) counts as
// `when`.
QString freeRecordPath(const QString &folder, const QDateTime &firstLine, const QDateTime &when,
                       const QString &tag = QString(),
                       const std::function<bool(const QString &)> &exists = {});

// <folder>/<day>/<day>log.txt
QString logPath(const QString &folder, const QDateTime &when);

// A day-log entry: the stamp, then the result sentence with every line break
// (CR LF, CR or LF) written as one LF.
QString logEntry(const QDateTime &when, const QString &resultText);

// A record file's content: its lines joined by LF, none after the last.
QByteArray fileContent(const QStringList &lines);

} // namespace RecordFormat
