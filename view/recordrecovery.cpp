/*
 * Writes the segments of leftover journals into record files and maintains the list of folders to
 * search for journals. recoverJournals passes each journal to recoverOne, which works under that
 * journal's lock and adds to one shared report what was written, what failed and which journals
 * stay. The folder list is a text file with one folder per line, and a change rewrites it whole.
 */
#include "recordrecovery.h"

#include "recordjournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace
{
void recoverOne(const QString &folder, const QString &journalPath, RecoveryReport &report)
{
    QLockFile lock(journalPath + QStringLiteral(".lock"));
    // With 0, age alone does not make a lock stale, so a program that has held its journal for
    // hours keeps it.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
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

    QByteArray rest;
    for (const JournalFormat::Recovered &segment : segments) {
        // After the first failure nothing more is written: if the second of three segments fails,
        // the second and third both go to rest, in their old order.
        if (rest.isEmpty()) {
            const WriteOutcome outcome = writeRecordBytes(folder, segment.start, segment.content,
                                                          QStringLiteral("_recovered"));
            if (outcome.ok) {
                report.written << outcome.path;
                continue;
            }
            report.failures.append(outcome);
        }
        // The line breaks leave rest non-empty even for a segment without content, which the tests
        // on rest rely on.
        rest += JournalFormat::markerLine(segment.start).toUtf8() + '\n' + segment.content + '\n';
    }
    // This also holds when parse returned no segments, so such a journal is removed too.
    if (rest.isEmpty()) {
        QFile::remove(journalPath);
        return;
    }
    // Only what is not in a record file yet stays in the journal.
    if (rest.size() != content.size()) {
        // QSaveFile replaces the journal only at commit, so a failed write leaves the old one
        // whole.
        QSaveFile remaining(journalPath);
        if (remaining.open(QIODevice::WriteOnly) && remaining.write(rest) == rest.size())
            remaining.commit();
    }
    report.kept << journalPath;
}
} // namespace

RecoveryReport recoverJournals(const QStringList &folders)
{
    RecoveryReport report;
    QStringList seen;
    for (const QString &folder : folders) {
        // Cleaning makes "data/" and "data" the same entry, so no folder is searched twice.
        const QString clean = QDir::cleanPath(folder);
        if (clean.isEmpty() || seen.contains(clean))
            continue;
        seen << clean;
        for (const QString &journal : JournalFormat::journalsIn(clean))
            recoverOne(clean, journal, report);
    }
    return report;
}

// A list that cannot be opened counts as empty. Trimming also drops the carriage return of a
// Windows line end.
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
    // keepJournalFolders reports no failure, so reading the list back tells whether the folder was
    // stored.
    return journalFolders(listPath).contains(folder);
}

void keepJournalFolders(const QString &listPath, const QStringList &folders)
{
    // An empty list is represented by having no file.
    if (folders.isEmpty()) {
        QFile::remove(listPath);
        return;
    }
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    QSaveFile list(listPath);
    const QByteArray bytes = folders.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (list.open(QIODevice::WriteOnly) && list.write(bytes) == bytes.size())
        list.commit();
}
