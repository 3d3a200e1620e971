#pragma once

// What the observation page's recording holds besides its record buffer: the
// journal, record files and log entries that could not be written yet, and
// the messages due about write failures.

#include "recordjournal.h"
#include "recordwriter.h"
#include "writetrouble.h"

#include <QObject>
#include <QSet>
#include <QStringList>

class RecordKeeper : public QObject
{
    Q_OBJECT

public:
    explicit RecordKeeper(QObject *parent = nullptr);

    // Journal content for the log entries and files not written yet and the
    // record buffer.
    QByteArray journalContent(const QStringList &buffer) const;

    // Writes one record file <folder>/<day>/<stamp>.txt, in the folder of the
    // day of its first line; the journal notes it before it appears, so a
    // recovery does not write its lines again.
    WriteOutcome publish(const QString &folder, const QDateTime &when, const RecordSegment &file);

    // The roll-over and the stop: the files not written before, then the
    // buffer's (with its start), each a record file; what cannot be written
    // stays in `unsaved`, and the journal then holds only that. Returns the
    // last write's outcome (noted).
    WriteOutcome saveFiles(const QString &folder, const QDateTime &when, const QStringList &buffer);

    // Record lines not in a record file (their journal may still hold them).
    int unsavedLines() const;
    // Writes the unsaved files to `folder`; true when none is left.
    bool retryUnsaved(const QString &folder, const QDateTime &when);
    // Drops the unsaved files, and the journal unless log entries are still
    // due: the operator said so.
    void discardUnsaved();
    // Why the last record file could not be written, in the current language.
    QString lastProblem() const { return problem; }

    // A result's day-log entry: into the journal at once (beside the record
    // buffer's lines), into the day log with the next writeLog().
    void addLogEntry(const QString &folder, const LogEntry &entry, const QStringList &buffer);
    // Writes the log entries still due and notes the outcome; the journal then
    // drops those written.
    void writeLog(const QString &folder, const QStringList &buffer);
    // Whether the journal holds nothing that is not written yet.
    bool allWritten() const { return unsaved.isEmpty() && unsavedLog.isEmpty(); }

    // Notes the outcome of one write; a message is due when writing starts to
    // fail or works again.
    void noteWrite(WriteTrouble::Target target, const WriteOutcome &outcome);
    void noteJournal(bool ok);
    QStringList takeMessages();
    bool hasMessages() const { return !messages.isEmpty(); }

    // Makes sure the next start looks for journals in `folder`.
    void rememberFolder(const QString &folder);

    RecordJournal journal;
    QDateTime segmentStart;       // local time of the buffer's first line
    QList<RecordSegment> unsaved; // record files not written yet, oldest first
    QList<LogEntry> unsavedLog;   // day-log entries not written yet, oldest first

private:
    WriteOutcome writeSegments(const QString &folder, const QDateTime &when,
                               const QList<RecordSegment> &files);

    WriteTrouble trouble;
    QString problem;
    QStringList messages;
    QSet<QString> remembered;
};

// Why a write failed, in the current language.
QString writeProblem(const WriteOutcome &outcome);

// The list of record folders that held a journal, beside the language file.
QString journalFolderList();
