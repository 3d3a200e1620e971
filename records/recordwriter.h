#pragma once

// Writing record files and the day log so that a failure is seen: nothing is
// reported as written unless all of it reached the file.

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct WriteOutcome {
    bool ok = true;
    QString path;
    QString reason;             // the system's words, empty when the folder failed
    bool folderProblem = false; // the day folder could not be made
    bool shortWrite = false;    // a write stopped short: full disk, file size limit
};

// Writes `bytes` to an open, unbuffered file; anything less is a failure.
bool writeAllOf(QIODevice &file, const QByteArray &bytes, WriteOutcome &outcome);

// Makes <folder>/<day> with every missing level ("dir exit" when it is there).
WriteOutcome makeDayFolder(const QString &folder, const QDateTime &when);

// Writes a new record file <folder>/<day>/<stamp><tag>.txt (with _2, _3, ...
// when the name is taken) in text mode: in the folder of the day of its first
// line, named for `when` (see RecordFormat::freeRecordPath). The file appears
// under its name only once all of it is written, and an existing file is
// never replaced.
WriteOutcome writeRecordFile(const QString &folder, const QDateTime &firstLine,
                             const QDateTime &when, const QStringList &lines,
                             const QString &tag = QString());
// The same with the content given as it goes into the file (LF line breaks).
// `aboutToPublish` is told the path once all is written and just before the
// file appears under that name.
WriteOutcome writeRecordBytes(const QString &folder, const QDateTime &firstLine,
                              const QDateTime &when, const QByteArray &content,
                              const QString &tag = QString(),
                              const std::function<void(const QString &)> &aboutToPublish = {});

struct LogEntry {
    QDateTime when;
    QString text; // stamp and result sentence, as RecordFormat::logEntry gives it
};

// Appends the entries, oldest first, to the log of each one's day, as they are
// (no line-end translation). Entries written are taken off the list; on a
// failure the rest stays, and a log is cut back so no half entry remains.
WriteOutcome appendLogEntries(const QString &folder, QList<LogEntry> &entries);
