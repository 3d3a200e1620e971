#pragma once

// Pieces of the CSV files the program saves: fields quoted where needed,
// numbers with "." as the decimal point whatever the locale, rows ended by
// CR LF.

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

namespace CsvText
{

// The field as it is, or in double quotes (inner quotes doubled) when it
// holds a comma, a quote or a line break.
QString field(const QString &text);

// One row: the fields joined by commas, then CR LF.
QByteArray row(const QStringList &fields);

// Shortest form with at most `digits` significant digits; empty for NaN and
// infinities.
QString number(double value, int digits = 6);

// How time stamps (seconds since the plots' origin) are written, in ISO 8601.
struct TimeBase {
    QDateTime origin; // valid: date and time with the UTC offset, milliseconds
    QTime clock;      // else, valid: time of day with milliseconds
                      // else: the elapsed time as a duration, PT12.5S
};
QString time(const TimeBase &base, double seconds);

} // namespace CsvText
