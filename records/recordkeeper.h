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

    // Journal content for the files not written yet and the record buffer.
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
    // Drops the unsaved files and the journal: the operator said so.
    void discardUnsaved();
    // Why the last record file could not be written, in the current language.
    QString lastProblem() const { return problem; }

    // Writes the log entries still due; notes the outcome.
    void writeLog(const QString &folder);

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
