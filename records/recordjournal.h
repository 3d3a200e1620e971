#pragma once

// The record journal: every record line is also appended to a small file in
// the record folder and pushed to the disk at least once a second, so a crash,
// a kill or a power cut loses at most the last second of a recording. When the
// record file is written the journal is emptied; one left behind by a run that
// ended abnormally is turned into a record file at the next start.
//
// Journal content: segments, one per record file still to be written. A
// segment starts with a marker line "@yyyy-MM-dd hh:mm:ss.zzz" (the local date
// and time of its first record line), followed by the record lines. Lines end
// in LF on every platform.
//
// Before a record file is put under its name, a note "!<path>" is added: the
// file about to appear there holds one of the segments. Until the journal is
// emptied or rewritten, the note lets a recovery tell which segments already
// reached their record file, so a kill between the two never gives a record
// file twice.
//
// A day-log entry not in its day log yet is one line "#yyyy-MM-dd
// hh:mm:ss.zzz <entry>", the entry's UTF-8 percent-encoded (so its line breaks
// stay inside the line). It may stand anywhere, also between a segment's
// lines, and belongs to no segment. An entry already in its day log is not
// added again by a recovery.

#include "recordwriter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QLockFile;

struct RecordSegment {
    QDateTime start;
    QStringList lines;
};

namespace JournalFormat
{
QString markerLine(const QDateTime &start);
// The journal of day-log entries not written yet and record files to come.
QByteArray content(const QList<RecordSegment> &segments, const QList<LogEntry> &log = {});

// A day-log entry's line, and the entry back from one (false when `line` is
// not one).
QString logLine(const LogEntry &entry);
bool readLogLine(const QByteArray &line, LogEntry *entry);
// The day-log entries in a journal, in order.
QList<LogEntry> logEntries(const QByteArray &journal);

struct Recovered {
    QDateTime start;    // from the marker, else `fallback`
    QByteArray content; // the record lines as they were, joined by LF
};
// Reads a journal back, whatever it holds: lines before the first marker, or
// after a marker that is not a date, belong to a segment dated `fallback`; a
// cut last line is kept as it is; segments without lines are dropped.
QList<Recovered> parse(const QByteArray &journal, const QDateTime &fallback);

// The paths of the notes "!<path>" in a journal, in order.
QStringList publishNotes(const QByteArray &journal);
QString publishNote(const QString &path);

// Journal files in a folder: "recording-*.journal".
QStringList journalsIn(const QString &folder);
} // namespace JournalFormat

class RecordJournal : public QObject
{
    Q_OBJECT

public:
    explicit RecordJournal(QObject *parent = nullptr);
    ~RecordJournal() override;

    // Adds lines at the end. If the journal is not open yet, its folder has
    // changed, its file has gone or an earlier write failed, the whole content
    // (`whole()`, which already holds the new lines) is written afresh instead.
    bool append(const QString &folder, const QStringList &lines,
                const std::function<QByteArray()> &whole);
    // Replaces the content; an empty content empties the file.
    bool rewrite(const QString &folder, const QByteArray &whole);
    // Notes that a record file is about to appear at `path` and pushes the note
    // to the disk; false (nothing noted) when the journal is not open or broken.
    bool notePublishing(const QString &path);
    // Closes the journal and removes its file and lock.
    void remove();

    QString path() const { return file.fileName(); }
    // Why the last write failed; `folderProblem` when the folder could not be made.
    QString errorString() const { return problem; }
    bool folderProblem() const { return noFolder; }
    bool stoppedShort() const { return shortWrite; }
    bool syncNow();

private:
    bool openIn(const QString &folder);
    void close();
    bool wrote(bool ok);

    QString name;   // fixed for the run, unique per process
    QString folder; // where the open journal lives
    QFile file;
    std::unique_ptr<QLockFile> lock;
    bool broken = false;
    bool noFolder = false;
    bool shortWrite = false;
    QString problem;
    QTimer syncTimer;
    QElapsedTimer sinceSync;
};
