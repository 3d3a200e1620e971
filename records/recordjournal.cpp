/*
 * Keeps record lines and day-log entries that have not reached their own files in a text file, and
 * reads such a file back. The first character tells lines apart: "@" starts a segment, "#" is a
 * log entry, "!" a note, anything else a record line. append() adds to the open file or hands over
 * to rewrite(), which opens one through openIn() if needed and replaces the content. Both report
 * to wrote(), which paces the pushes to the disk and keeps `broken`; once that is set, the next
 * append() writes everything afresh.
 */
#include "recordjournal.h"

#include "filesync.h"
#include "recordwriter.h"
#include "safewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace
{
// Markers and log entries are written and read with this one form, so changing it loses the dates
// of journals already on disk.
const QString MarkerForm = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
const int SyncEveryMs = 1000;
} // namespace

namespace JournalFormat
{

QString markerLine(const QDateTime &start)
{
    return QLatin1Char('@') + start.toString(MarkerForm);
}

QByteArray content(const QList<RecordSegment> &segments, const QList<LogEntry> &log)
{
    QByteArray bytes;
    for (const LogEntry &entry : log)
        bytes += logLine(entry).toUtf8() + '\n';
    for (const RecordSegment &segment : segments) {
        bytes += markerLine(segment.start).toUtf8() + '\n';
        for (const QString &line : segment.lines)
            bytes += line.toUtf8() + '\n';
    }
    return bytes;
}

QString logLine(const LogEntry &entry)
{
    // Encoding turns blanks into %20, so the last blank in the line is the one before the text;
    // readLogLine() relies on that.
    return QLatin1Char('#') + entry.when.toString(MarkerForm) + QLatin1Char(' ') +
           QString::fromLatin1(entry.text.toUtf8().toPercentEncoding());
}

bool readLogLine(const QByteArray &line, LogEntry *entry)
{
    const int space = line.lastIndexOf(' '); // the date holds one too
    if (!line.startsWith('#') || space < 0)
        return false;
    // The date's 23 characters sit at 1 to 23 and the blank at 24, so mid(1, 23) is the date.
    const QDateTime when =
        QDateTime::fromString(QString::fromLatin1(line.mid(1, space - 1)), MarkerForm);
    if (!when.isValid())
        return false;
    entry->when = when;
    entry->text = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(space + 1)));
    return true;
}

QList<LogEntry> logEntries(const QByteArray &journal)
{
    QList<LogEntry> entries;
    for (QByteArray line : journal.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        LogEntry entry;
        if (readLogLine(line, &entry))
            entries << entry;
    }
    return entries;
}

QList<Recovered> parse(const QByteArray &journal, const QDateTime &fallback)
{
    QList<Recovered> segments;
    QList<QByteArray> lines = journal.split('\n');
    // A final LF leaves an empty last piece that is no line; a blank line further up stays a
    // record line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QByteArray> current;
    QDateTime start = fallback;
    // Uses `start` as it stands, so a marker must close the segment before it sets the new time:
    // "a", marker T, "b" gives "a" at `fallback` and "b" at T.
    auto close = [&]() {
        if (!current.isEmpty())
            segments.append({start, current.join('\n')});
        current.clear();
    };
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('!'))
            continue; // a note, not a record line
        LogEntry entry;
        if (readLogLine(line, &entry))
            continue; // a day-log entry
        if (line.startsWith('@')) {
            close();
            const QDateTime marked =
                QDateTime::fromString(QString::fromLatin1(line.mid(1)), MarkerForm);
            start = marked.isValid() ? marked : fallback;
            continue;
        }
        current.append(line);
    }
    close();
    return segments;
}

QString publishNote(const QString &path)
{
    return QLatin1Char('!') + path;
}

QStringList publishNotes(const QByteArray &journal)
{
    QStringList paths;
    for (QByteArray line : journal.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('!') && line.size() > 1)
            paths << QString::fromUtf8(line.mid(1));
    }
    return paths;
}

QStringList journalsIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    // The pattern must match the whole name, so the ".journal.lock" files beside the journals are
    // left out.
    const QStringList names =
        dir.entryList({QStringLiteral("recording-*.journal")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

} // namespace JournalFormat

RecordJournal::RecordJournal(QObject *parent) : QObject(parent)
{
    // The process number keeps two runs started in the same second apart.
    name = QStringLiteral("recording-%1-%2.journal")
               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")))
               .arg(QCoreApplication::applicationPid());
    syncTimer.setSingleShot(true);
    connect(&syncTimer, &QTimer::timeout, this, &RecordJournal::syncNow);
}

RecordJournal::~RecordJournal()
{
    // The file stays: what it holds was not written to a record file yet.
    if (file.isOpen())
        syncToDisk(file);
    close();
}

bool RecordJournal::openIn(const QString &where)
{
    close();
    folder = where;
    file.setFileName(QDir(folder).filePath(name));
    noFolder = !QDir().mkpath(folder);
    if (noFolder)
        return false;
    if (!SafeWrite::open(file, QIODevice::Append, &problem))
        return false;
    // The lock tells a later start that this journal is in use; it counts as
    // left behind only once this process has gone.
    lock = std::make_unique<QLockFile>(file.fileName() + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    // Does not wait for another holder. On failure the file is closed again, so an open journal
    // has its lock.
    if (!lock->tryLock(0)) {
        problem = QStringLiteral("lock file %1 not made").arg(lock->error());
        lock.reset();
        file.close();
        return false;
    }
    return true;
}

void RecordJournal::close()
{
    syncTimer.stop();
    // The file is closed before the lock goes, so no other process finds an unlocked journal still
    // in use.
    if (file.isOpen())
        file.close();
    lock.reset();
}

bool RecordJournal::wrote(bool ok)
{
    if (ok) {
        noFolder = false;
        shortWrite = false;
    }
    if (!ok) {
        if (problem.isEmpty())
            problem = file.errorString();
        broken = true;
        return false;
    }
    broken = false;
    problem.clear();
    // Pushed to the disk now if the last push is a second old, else when it is.
    if (!sinceSync.isValid() || sinceSync.elapsed() >= SyncEveryMs)
        return syncNow();
    // A push 300 ms ago sets the timer to 700 ms; further writes leave it running, so a steady
    // stream cannot put the push off.
    if (!syncTimer.isActive())
        syncTimer.start(int(SyncEveryMs - sinceSync.elapsed()));
    return true;
}

bool RecordJournal::append(const QString &where, const QStringList &lines,
                           const std::function<QByteArray()> &whole)
{
    // An open handle may outlive its deleted file on some platforms, and lines written to it would
    // be lost, hence the look by name. whole() is called only here, sparing ordinary appends the
    // full text.
    if (broken || !file.isOpen() || where != folder || !QFileInfo::exists(file.fileName()))
        return rewrite(where, whole());
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    problem.clear();
    WriteOutcome outcome;
    if (!writeAllOf(file, bytes, outcome)) {
        // A cut line must not stay: the next attempt writes all afresh.
        problem = outcome.reason;
        shortWrite = outcome.shortWrite;
        return wrote(false);
    }
    return wrote(true);
}

bool RecordJournal::rewrite(const QString &where, const QByteArray &whole)
{
    if (whole.isEmpty() && !file.isOpen())
        return true; // nothing to keep, and no journal to empty
    // Taken before openIn() gives `file` its new name.
    const QString previous = file.isOpen() && where != folder ? file.fileName() : QString();
    problem.clear();
    if (!file.isOpen() || where != folder || !QFileInfo::exists(file.fileName())) {
        if (!openIn(where))
            return wrote(false);
    }
    bool ok;
    if (whole.isEmpty()) {
        ok = file.resize(0);
    } else {
        // Replaced as a whole, so a crash meanwhile leaves the old or the new
        // content, never a mix.
        QString reason;
        bool cut = false;
        ok = SafeWrite::replaceWhole(file.fileName(), whole, &reason, {}, &cut);
        if (!ok) {
            problem = reason;
            shortWrite = cut;
        }
        file.close();
        QString reopened; // a failure here shows in wrote()
        // open() stands first so that the file is reopened for appending even when the replacement
        // failed.
        ok = SafeWrite::open(file, QIODevice::Append, &reopened) && ok;
    }
    if (ok && !previous.isEmpty()) {
        // The recording moved to another folder; the old journal is not needed.
        QFile::remove(previous);
        QFile::remove(previous + QStringLiteral(".lock"));
    }
    return wrote(ok);
}

bool RecordJournal::notePublishing(const QString &path)
{
    if (broken || !file.isOpen() || !QFileInfo::exists(file.fileName()))
        return false;
    WriteOutcome outcome;
    if (!writeAllOf(file, JournalFormat::publishNote(path).toUtf8() + '\n', outcome)) {
        problem = outcome.reason;
        shortWrite = outcome.shortWrite;
        return wrote(false);
    }
    // Pushed at once, not by the timer, because the note must be on the disk before the record
    // file appears.
    return syncNow();
}

void RecordJournal::remove()
{
    const QString path = file.fileName();
    close();
    broken = false;
    if (!path.isEmpty())
        QFile::remove(path);
}

bool RecordJournal::syncNow()
{
    syncTimer.stop();
    sinceSync.start();
    if (!file.isOpen())
        return true;
    // When the timer made the call nobody sees the result; `broken` carries it to the next
    // append().
    if (!syncToDisk(file)) {
        problem = file.errorString();
        broken = true;
        return false;
    }
    return true;
}
