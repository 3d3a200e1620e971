/*
 * Puts record content and log entries on disk and describes each attempt in a WriteOutcome. A
 * record goes through makeDayFolder(), a free path and a QSaveFile, so it appears whole or not at
 * all. Log entries are appended in batches, one per run of entries of the same day, and leave the
 * caller's list only after their batch succeeded. Each step returns at the first failure, with the
 * outcome's path naming the folder or file concerned.
 */
#include "recordwriter.h"

#include "recordformat.h"
#include "safewrite.h"
#include "debuglog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Touches `ok` only on failure, so the caller must pass an outcome that is still good.
bool writeAllOf(QIODevice &file, const QByteArray &bytes, WriteOutcome &outcome)
{
    if (SafeWrite::writeAll(file, bytes, &outcome.reason, &outcome.shortWrite))
        return true;
    outcome.ok = false;
    return false;
}

WriteOutcome makeDayFolder(const QString &folder, const QDateTime &when)
{
    WriteOutcome outcome;
    outcome.path = RecordFormat::dayFolder(folder, when);
    QDir day(outcome.path);
    if (day.exists()) {
        qCDebug(odvDebug) << "dir exit";
        return outcome;
    }
    if (!QDir().mkpath(outcome.path)) {
        outcome.ok = false;
        outcome.folderProblem = true;
    }
    return outcome;
}

WriteOutcome writeRecordFile(const QString &folder, const QDateTime &firstLine,
                             const QDateTime &when, const QStringList &lines, const QString &tag)
{
    return writeRecordBytes(folder, firstLine, when, RecordFormat::fileContent(lines), tag);
}

WriteOutcome writeRecordBytes(const QString &folder, const QDateTime &firstLine,
                              const QDateTime &when, const QByteArray &content, const QString &tag,
                              const std::function<void(const QString &)> &aboutToPublish)
{
    // A recording whose first line came at 23:50 and that is saved at 00:10 goes into the earlier
    // day's folder. Without a valid first-line time, `when` decides.
    WriteOutcome outcome = makeDayFolder(folder, firstLine.isValid() ? firstLine : when);
    if (!outcome.ok)
        return outcome;
    outcome.path = RecordFormat::freeRecordPath(folder, firstLine, when, tag);
    qCDebug(odvDebug) << "str file record" << outcome.path;

    // Unbuffered, so that a short write shows at once: a buffered save file
    // can report success for a file the disk had no room for.
    QSaveFile file(outcome.path);
    if (!SafeWrite::open(file, QIODevice::Text, &outcome.reason)) {
        outcome.ok = false;
        return outcome;
    }
    if (!writeAllOf(file, content, outcome)) {
        file.cancelWriting();
        return outcome;
    }
    // The order matters: recovery skips a segment only if a noted path holds exactly its content.
    // Ended between note and commit, the program leaves a note without a file and the lines are
    // recovered; noting after the commit could recover lines already saved.
    if (aboutToPublish)
        aboutToPublish(outcome.path);
    if (!file.commit()) {
        outcome.ok = false;
        outcome.reason = file.errorString();
    }
    return outcome;
}

namespace
{
WriteOutcome appendToLog(const QString &path, const QByteArray &bytes)
{
    WriteOutcome outcome;
    outcome.path = path;
    QFile file(path);
    if (!SafeWrite::open(file, QIODevice::Append, &outcome.reason)) {
        outcome.ok = false;
        return outcome;
    }
    // The length to return to on failure. If a log of 1200 bytes takes only 50 of 80 new ones, it
    // is cut back to 1200, because a retry writes the whole batch again.
    const qint64 before = file.size();
    if (!writeAllOf(file, bytes, outcome))
        file.resize(before); // no half entry stays behind
    file.close();
    return outcome;
}
} // namespace

WriteOutcome appendLogEntries(const QString &folder, QList<LogEntry> &entries)
{
    WriteOutcome outcome;
    while (!entries.isEmpty()) {
        // One write per day: the entries of the first entry's day.
        const QString day = RecordFormat::dayText(entries.first().when);
        QByteArray bytes;
        int count = 0;
        // Stops at the first entry of another day, so `count` is at least 1 and the outer loop
        // always moves on.
        while (count < entries.size() && RecordFormat::dayText(entries.at(count).when) == day)
            bytes += entries.at(count++).text.toUtf8();

        outcome = makeDayFolder(folder, entries.first().when);
        if (!outcome.ok)
            return outcome;
        outcome = appendToLog(RecordFormat::logPath(folder, entries.first().when), bytes);
        if (!outcome.ok)
            return outcome;
        // Reached only after the batch is in the log, so an early return above leaves its entries
        // to be tried again.
        entries.erase(entries.begin(), entries.begin() + count);
    }
    return outcome;
}
