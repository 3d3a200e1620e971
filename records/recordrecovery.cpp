#include "recordrecovery.h"

#include "recordformat.h"
#include "recordjournal.h"
#include "safewrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace
{
// How old an empty lock must be to count as left behind.
const qint64 EmptyLockAgeMs = 1000;

// Whether `path` is a record file holding exactly `content`.
bool holds(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != content.size())
        return false;
    return file.readAll() == content;
}

// Adds a note to the journal before a recovered file appears (see
// RecordJournal::notePublishing), so a kill meanwhile does not recover the
// same lines again at the next start.
void noteInJournal(const QString &journalPath, const QString &path)
{
    QFile journal(journalPath);
    QString reason;
    if (!SafeWrite::open(journal, QIODevice::Append, &reason))
        return;
    journal.write(JournalFormat::publishNote(path).toUtf8() + '\n');
    journal.close();
}

// Length of the stamp that starts a day-log entry ("yyyy-MM-dd_hh-mm-ss").
const int StampLength = 19;

// Puts a journalled day-log entry into its day log unless it is there already
// (written before the journal let go of it); a beginning of it that a kill
// left at the log's end is replaced by the whole entry. `appended` tells
// whether it was added.
WriteOutcome restoreLogEntry(const QString &folder, const LogEntry &entry, bool *appended)
{
    *appended = false;
    const QByteArray bytes = entry.text.toUtf8();
    QFile log(RecordFormat::logPath(folder, entry.when));
    QByteArray have;
    if (log.open(QIODevice::ReadOnly))
        have = log.readAll();
    log.close();
    if (have.contains(bytes)) {
        WriteOutcome there;
        there.path = log.fileName();
        return there;
    }
    for (int k = qMin(int(have.size()), int(bytes.size()) - 1); k >= StampLength; --k) {
        if (have.endsWith(bytes.left(k))) {
            log.resize(have.size() - k);
            break;
        }
    }
    QList<LogEntry> one{entry};
    const WriteOutcome outcome = appendLogEntries(folder, one);
    *appended = outcome.ok;
    return outcome;
}

// Takes a journal's lock unless a running program holds it: a lock whose
// program has gone is taken over.
bool takeLock(QLockFile &lock, const QString &lockPath)
{
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        // A lock that says nothing of its program: the program was killed
        // between making it and writing into it (that takes microseconds).
        qint64 pid = 0;
        QString host, application;
        const QFileInfo info(lockPath);
        if (!lock.getLockInfo(&pid, &host, &application) && info.exists() &&
            info.lastModified().msecsTo(QDateTime::currentDateTime()) >= EmptyLockAgeMs &&
            lock.removeStaleLockFile())
            lock.tryLock(0);
    }
    return lock.isLocked();
}

// Locks left without their journal (a kill between removing the one and the
// other) go once nobody holds them.
void removeLoneLocks(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("recording-*.journal.lock")},
                                            QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString lockPath = dir.filePath(name);
        if (QFileInfo::exists(lockPath.chopped(5)))
            continue;
        QLockFile lock(lockPath);
        if (takeLock(lock, lockPath))
            lock.unlock();
    }
}

void recoverOne(const QString &folder, const QString &journalPath, RecoveryReport &report)
{
    const QString lockPath = journalPath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath)) {
        if (lock.error() == QLockFile::PermissionError) {
            report.failures.append({false, journalPath + QStringLiteral(".lock"),
                                    QStringLiteral("Permission denied"), false});
            report.kept << journalPath;
        }
        return; // otherwise its program still runs
    }

    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly)) {
        report.failures.append({false, journalPath, journal.errorString(), false});
        report.kept << journalPath;
        return;
    }
    const QByteArray content = journal.readAll();
    journal.close();
    const QList<JournalFormat::Recovered> segments =
        JournalFormat::parse(content, QFileInfo(journalPath).lastModified());

    // Segments that already reached a record file (noted just before it
    // appeared) are not written again.
    QStringList published = JournalFormat::publishNotes(content);

    QByteArray rest;
    for (const JournalFormat::Recovered &segment : segments) {
        bool there = false;
        for (int i = 0; i < published.size() && !there; ++i) {
            if (holds(published.at(i), segment.content)) {
                published.removeAt(i);
                there = true;
            }
        }
        if (there)
            continue;
        if (rest.isEmpty()) {
            const WriteOutcome outcome = writeRecordBytes(
                folder, segment.start, segment.start, segment.content, QStringLiteral("_recovered"),
                [&journalPath](const QString &path) { noteInJournal(journalPath, path); });
            if (outcome.ok) {
                report.written << outcome.path;
                continue;
            }
            report.failures.append(outcome);
        }
        rest += JournalFormat::markerLine(segment.start).toUtf8() + '\n' + segment.content + '\n';
    }
    QByteArray logRest;
    for (const LogEntry &entry : JournalFormat::logEntries(content)) {
        bool appended = false;
        const WriteOutcome outcome = restoreLogEntry(folder, entry, &appended);
        if (appended && !report.written.contains(outcome.path))
            report.written << outcome.path;
        if (outcome.ok)
            continue;
        report.failures.append(outcome);
        logRest += JournalFormat::logLine(entry).toUtf8() + '\n';
    }
    rest.prepend(logRest);
    if (rest.isEmpty()) {
        QFile::remove(journalPath);
        return;
    }
    // Only what is not in a record file yet stays in the journal.
    if (rest != content) {
        QString reason;
        SafeWrite::replaceWhole(journalPath, rest, &reason);
    }
    report.kept << journalPath;
}
} // namespace

RecoveryReport recoverJournals(const QStringList &folders)
{
    RecoveryReport report;
    QStringList seen;
    for (const QString &folder : folders) {
        const QString clean = QDir::cleanPath(folder);
        if (clean.isEmpty() || seen.contains(clean))
            continue;
        seen << clean;
        for (const QString &journal : JournalFormat::journalsIn(clean))
            recoverOne(clean, journal, report);
        removeLoneLocks(clean);
    }
    return report;
}

QStringList journalFolders(const QString &listPath)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly))
        return {};
    QStringList folders;
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QString folder = QString::fromUtf8(line).trimmed();
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

bool addJournalFolder(const QString &listPath, const QString &folder)
{
    QStringList folders = journalFolders(listPath);
    if (folders.contains(folder))
        return true;
    folders << folder;
    keepJournalFolders(listPath, folders);
    return journalFolders(listPath).contains(folder);
}

void keepJournalFolders(const QString &listPath, const QStringList &folders)
{
    if (folders.isEmpty()) {
        QFile::remove(listPath);
        return;
    }
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    QString reason;
    SafeWrite::replaceWhole(listPath, folders.join(QLatin1Char('\n')).toUtf8() + '\n', &reason);
}
