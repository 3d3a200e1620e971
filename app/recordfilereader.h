#pragma once

// Reading a record file of the observation page back: a header line with the
// clock time of the first data line, then one line of four numbers per live
// sample, half a second apart. The reader is lenient: any line ending (LF, CR
// LF or CR) ends a line, a line ends early at a NUL byte, and a field that is
// missing or not a number reads as 0; every line after the header gives one
// point in each series. It reads in pieces, so a long file can show progress
// and be abandoned.

#include <QFile>
#include <QPointF>
#include <QString>
#include <QTime>
#include <QVector>

namespace RecordFile
{

// Start time from the header line (without its line end): hours, minutes and
// seconds of one or two digits, the seconds ended by ".", "*", "/", ":" or the
// end of the line. Invalid when the line holds no such time.
QTime headerTime(const QByteArray &line);

// A field as a single-precision number, read the same whatever the regional
// settings: "." as decimal point, exponent allowed, blanks around it allowed.
// Empty text, other text, and values that are not finite in single precision
// give 0.
float fieldValue(const char *begin, const char *end);

// The four fields of a data line: fields 1 to 3 are the first three pieces
// between commas, field 4 the fourth piece when ",", "*", "/" and ";" all
// separate.
void dataFields(const char *begin, const char *end, float fields[4]);

} // namespace RecordFile

class RecordFileReader
{
public:
    // Opens the file; on failure returns false and says why in the current
    // language.
    bool open(const QString &path, QString *reason);

    // Reads about `bytes` more of the file. Returns false once all is read.
    bool readSome(qint64 bytes = 1 << 20);
    bool atEnd() const { return finished; }
    qint64 position() const { return consumed; }
    qint64 size() const { return total; }

    QTime startTime() const { return start; }
    quint32 lineCount() const { return lines; }

    // Series A to D as the live view draws them: A the period (field 2), B the
    // height with its own sign (field 1 negated), C the real-time direction
    // (field 4), D the last wave's direction (field 3). x is 0.5 s per line.
    QVector<QPointF> series[4];

private:
    void takeLine(const char *begin, const char *end);

    QFile file;
    QByteArray carry;
    bool headerSeen = false;
    bool lastWasCr = false;
    bool finished = false;
    qint64 consumed = 0;
    qint64 total = 0;
    QTime start;
    quint32 lines = 0;
};
