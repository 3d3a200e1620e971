#pragma once

// Reading a record file of the observation page back: a header line with the
// clock time of the first data line, then one line of four numbers per live
// sample, half a second apart. Any line ending (LF, CR LF or CR) ends a line
// and a line ends early at a NUL byte. A data line is a record line when its
// first two fields are numbers; a missing or unreadable third or fourth field
// reads as 0. Every line after the header takes its half second, so a line
// that is not a record line (counted as skipped) leaves a one-sample gap.
//
// The reader only takes regular files, reads in blocks (so a long file can
// show progress and be abandoned), never holds more than a short line, and
// stops at a bound on the samples loaded in all.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>

struct LiveSeries;

namespace RecordFile
{

// A record line is about 30 bytes; a longer line than this is skipped (and
// counted) as it goes by, without being held.
constexpr int MaxLineBytes = 256;
// Samples loaded by one File > Open in all (46 days of samples at 2 Hz): the
// rest of the files is not read, and the operator is told.
constexpr qint64 MaxLoadedLines = 8000000;
// Bytes read per step: the step's progress and Cancel come well within half
// a second.
constexpr qint64 BlockBytes = 1 << 20;

// Start time from the header line (without its line end): hours, minutes and
// seconds of one or two digits, the seconds ended by ".", "*", "/", ":" or the
// end of the line, optionally followed by milliseconds after the ".". Invalid
// when the line holds no such time.
QTime headerTime(const QByteArray &line);

// A field as a single-precision number, read the same whatever the regional
// settings: "." as decimal point, exponent allowed, blanks around it allowed.
// Empty text, other text, and values that are not finite in single precision
// give 0; `ok` (when given) tells whether the text was such a number.
float fieldValue(const char *begin, const char *end, bool *ok = nullptr);

// The four fields of a data line: fields 1 to 3 are the first three pieces
// between commas, field 4 the fourth piece when ",", "*", "/" and ";" all
// separate. Returns whether the line is a record line (fields 1 and 2 are
// numbers).
bool dataFields(const char *begin, const char *end, float fields[4]);

// The date of a day folder "yyyy-MM-dd" the file lies in; invalid otherwise.
QDate dayOfFolder(const QString &path);

// When a record file was written, from the "yyyy-MM-dd_hh-mm-ss" its name
// begins with (local time, whole seconds); invalid when the name holds none.
QDateTime writtenAt(const QString &path);

// The day of a record file's first sample, whose time of day is `header`. A
// file lies in the folder of the day of its first sample and is named for when
// it was written, so a file recorded across midnight lies in the folder of the
// day before its name's. Files written before that rule lie in the folder of
// their name's day; for them, and for a file outside a day folder, a header
// time (to the second) later than the name's means the day before. Invalid
// when neither the folder nor the name gives a date.
QDate firstSampleDay(const QString &path, const QTime &header);

// Why `path` is not opened, in the current language, or empty when it is a
// regular file that can be read. Nothing is opened to find out, so a FIFO or
// a device never blocks.
QString refusal(const QString &path);

// The header time of a regular file, reading at most its first line.
QTime peekHeader(const QString &path);

} // namespace RecordFile

class RecordFileReader
{
public:
    // Opens the file (regular files only); on failure returns false and says
    // why in the current language.
    bool open(const QString &path, QString *reason);

    // Where the samples go: x of data line i is `dayOffset` (seconds from the
    // origin to the file's day) + the header's time of day + i * 0.5 s. At
    // most `limit` samples are appended; then reading stops.
    void setTarget(LiveSeries *series, double dayOffset, qint64 limit);

    // Reads about `bytes` more of the file. Returns false once all is read
    // (or the limit is reached).
    bool readSome(qint64 bytes = RecordFile::BlockBytes);
    bool atEnd() const { return finished; }
    qint64 position() const { return consumed; }
    qint64 size() const { return total; }

    QTime startTime() const { return start; }
    bool headerValid() const { return start.isValid(); }
    // Lines after the header (each a half second), record lines among them
    // (each a sample), and the lines skipped (not record lines).
    quint32 lineCount() const { return lines; }
    quint32 sampleCount() const { return samples; }
    quint32 skippedCount() const { return lines - samples; }
    // Whether reading stopped at the limit with more in the file.
    bool cutShort() const { return limitHit && moreAfterLimit; }
    // Whether most lines are not record lines, or there is no header: such a
    // file is not a record file.
    bool looksInvalid() const;

private:
    void takeLine(const char *begin, const char *end);
    void takePiece(const char *begin, const char *end);

    QFile file;
    QByteArray carry;
    QByteArray buffer; // one block, used again for the next
    bool overlong = false;
    bool headerSeen = false;
    bool lastWasCr = false;
    bool finished = false;
    bool limitHit = false;
    bool moreAfterLimit = false;
    qint64 consumed = 0;
    qint64 total = 0;
    QTime start;
    quint32 lines = 0;
    quint32 samples = 0;
    LiveSeries *target = nullptr;
    double offset = 0;
    qint64 room = 0;
};

// File > Open of one or more record files: each is read into the same series
// at its own time; the origin is local midnight of the earliest file's day
// (the day of its first sample, see firstSampleDay(), else today).
struct RecordFileSet {
    struct File {
        QString path;
        QDate day;
        bool dayKnown = false; // the day comes from the file's folder or name
        QTime start;
        quint32 lines = 0;
        quint32 samples = 0;
        quint32 skipped = 0;
        QString refused;   // why the file is not drawn; empty when it is
        bool read = false; // whether it was read (a refused one: not a record file)
    };

    QDateTime origin;
    std::shared_ptr<LiveSeries> series;
    QList<File> files; // in time order
    bool cutShort = false;
    bool cancelled = false;

    // Reads `paths`. `progress` is called after every block with the bytes read
    // so far and in all, and returns false to cancel.
    void load(const QStringList &paths, const QDate &today,
              const std::function<bool(qint64, qint64)> &progress = {});

    quint32 samples() const;
    quint32 skipped() const;
    // Whether every file drawn has its day from its folder or name, so the
    // origin's date is known and not today's by default.
    bool dated() const;
};
