/*
 * Keeps recorded data until it is on disk: record segments and log entries not written yet wait in
 * `unsaved` and `unsavedLog`, and the journal is rewritten from these two lists plus the current
 * buffer. Saving and retrying both go through writeSegments(), which rebuilds `unsaved` and only
 * then rewrites the journal, so the journal lets go of lines only after their write was tried.
 * Outcomes of record, log and journal writes all pass through noteWrite(), which turns a change
 * between failing and working into a message that waits for takeMessages().
 */
#include "recordkeeper.h"

#include "datafolder.h"
#include "recordformat.h"
#include "recordrecovery.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>

QString writeProblem(const WriteOutcome &outcome)
{
    // A failed makeDayFolder() leaves `reason` empty, so falling through would return no
    // explanation.
    if (outcome.folderProblem)
        return Texts::pick("无法创建文件夹", "the folder cannot be created");
    if (outcome.shortWrite)
        return Texts::pick("磁盘已满或文件超出大小限制",
                           "the disk is full or the file is too large");
    return outcome.reason;
}

QString journalFolderList()
{
    return dataFolder() + QStringLiteral("/recording-folders.list");
}

RecordKeeper::RecordKeeper(QObject *parent) : QObject(parent) {}

QByteArray RecordKeeper::journalContent(const QStringList &buffer) const
{
    QList<RecordSegment> segments = unsaved;
    // The buffer holds the newest lines, so it goes after the unsaved segments; an empty one adds
    // no segment.
    if (!buffer.isEmpty())
        segments.append({segmentStart, buffer});
    return JournalFormat::content(segments, unsavedLog);
}

WriteOutcome RecordKeeper::publish(const QString &folder, const QDateTime &when,
                                   const RecordSegment &file)
{
    return writeRecordBytes(folder, file.start, when, RecordFormat::fileContent(file.lines),
                            QString(),
                            [this](const QString &path) { journal.notePublishing(path); });
}

WriteOutcome RecordKeeper::saveFiles(const QString &folder, const QDateTime &when,
                                     const QStringList &buffer)
{
    QList<RecordSegment> files = unsaved;
    files.append({segmentStart, buffer});
    // The start went into `files` together with its lines; cleared here, it cannot be attached to
    // the next buffer.
    segmentStart = QDateTime();
    return writeSegments(folder, when, files);
}

WriteOutcome RecordKeeper::writeSegments(const QString &folder, const QDateTime &when,
                                         const QList<RecordSegment> &files)
{
    unsaved.clear();
    WriteOutcome outcome;
    for (const RecordSegment &file : files) {
        // After the first failure the remaining files are kept untried, which preserves their
        // order. With files A, B and C and a failure at B, A is done, B and C stay in `unsaved`,
        // and the outcome returned is B's.
        if (outcome.ok) {
            outcome = publish(folder, when, file);
            if (outcome.ok)
                continue;
        }
        if (!file.lines.isEmpty())
            unsaved.append(file);
    }
    noteWrite(WriteTrouble::Target::Record, outcome);
    // The journal now holds only what is still to be written.
    noteJournal(journal.rewrite(folder, journalContent({})));
    return outcome;
}

int RecordKeeper::unsavedLines() const
{
    int lines = 0;
    for (const RecordSegment &segment : unsaved)
        lines += segment.lines.size();
    return lines;
}

bool RecordKeeper::retryUnsaved(const QString &folder, const QDateTime &when)
{
    if (unsaved.isEmpty())
        return true;
    const QList<RecordSegment> files = unsaved; // writeSegments starts `unsaved` afresh
    writeSegments(folder, when, files);
    return unsaved.isEmpty();
}

void RecordKeeper::discardUnsaved()
{
    unsaved.clear();
    // Log entries still due share this journal, so it may only be removed when there are none.
    if (unsavedLog.isEmpty())
        journal.remove();
    else
        noteJournal(journal.rewrite(QFileInfo(journal.path()).absolutePath(), journalContent({})));
}

void RecordKeeper::addLogEntry(const QString &folder, const LogEntry &entry,
                               const QStringList &buffer)
{
    // Comes before the journal call so that content built by the callback already includes this
    // entry.
    unsavedLog.append(entry);
    rememberFolder(folder);
    noteJournal(journal.append(folder, {JournalFormat::logLine(entry)},
                               [&]() { return journalContent(buffer); }));
}

void RecordKeeper::writeLog(const QString &folder, const QStringList &buffer)
{
    // appendLogEntries() reports success for an empty list, which noteWrite() would take as the
    // log working again.
    if (unsavedLog.isEmpty())
        return;
    // The list can shrink even when the outcome is a failure: with 3 entries of one day and 2 of
    // the next, a failure on the second day leaves 2 of 5, and the journal still has to drop the
    // first 3.
    const int due = unsavedLog.size();
    noteWrite(WriteTrouble::Target::Log, appendLogEntries(folder, unsavedLog));
    // A recovery would find the entries written in their day log and leave
    // them; dropped here, they are not looked for at all.
    if (unsavedLog.size() < due)
        noteJournal(journal.rewrite(folder, journalContent(buffer)));
}

void RecordKeeper::noteWrite(WriteTrouble::Target target, const WriteOutcome &outcome)
{
    // Log and journal outcomes leave `problem` alone, so lastProblem() keeps speaking of record
    // files.
    if (target == WriteTrouble::Target::Record)
        problem = outcome.ok ? QString() : writeProblem(outcome);
    // Failures of different targets count as one spell of trouble. If Record fails, then Log, the
    // first gives Began and the second None; Record working again gives None, and Ended comes only
    // when Log works too.
    switch (trouble.note(target, outcome.ok)) {
    case WriteTrouble::Change::Began: {
        const QString reason = outcome.folderProblem
                                   ? Texts::pick("无法创建文件夹", "the folder cannot be created")
                                   : outcome.reason;
        messages << Texts::pick(
                        "无法写入 %1：%2\n已记录的数据保留在内存中，稍后会再次写入。",
                        "Cannot write %1: %2\nThe recorded data is kept in memory and will be "
                        "written again later.")
                        .arg(QDir::toNativeSeparators(outcome.path), reason);
        break;
    }
    case WriteTrouble::Change::Ended:
        messages << Texts::pick("数据又可以正常写入了：%1", "Writing works again: %1")
                        .arg(QDir::toNativeSeparators(outcome.path));
        break;
    case WriteTrouble::Change::None:
        break;
    }
}

void RecordKeeper::noteJournal(bool ok)
{
    WriteOutcome outcome;
    outcome.ok = ok;
    // The journal's state is read here, so this must run right after the journal operation that
    // gave `ok`.
    outcome.path =
        journal.folderProblem() ? QFileInfo(journal.path()).absolutePath() : journal.path();
    outcome.reason = journal.errorString();
    outcome.folderProblem = journal.folderProblem();
    outcome.shortWrite = journal.stoppedShort();
    noteWrite(WriteTrouble::Target::Journal, outcome);
}

QStringList RecordKeeper::takeMessages()
{
    QStringList due;
    due.swap(messages);
    return due;
}

void RecordKeeper::rememberFolder(const QString &folder)
{
    if (remembered.contains(folder))
        return;
    // A folder counts as remembered only once the list really holds it, so a failed addition is
    // tried again at the next call. The default data folder needs no entry.
    if (QDir::cleanPath(folder) == QDir::cleanPath(dataFolder()) ||
        addJournalFolder(journalFolderList(), QDir::cleanPath(folder)))
        remembered << folder;
}
