#pragma once

// Start-up recovery of record journals left behind by a run that ended
// without writing its record file (crash, kill, power cut).

#include "recordwriter.h"

#include <QString>
#include <QStringList>

struct RecoveryReport {
    QStringList written;          // record files made from journals
    QList<WriteOutcome> failures; // files that could not be written
    QStringList kept;             // journals kept for the next start
};

// Turns every journal in `folders` whose program has gone into record files
// <folder>/<day>/<start>_recovered.txt, named after the date and time of each
// segment's first line; a journal goes once all of it is in record files.
// Journals still in use by a running program are left alone.
RecoveryReport recoverJournals(const QStringList &folders);

// The list of record folders other than the default that held a journal, so
// the next start finds them: one folder a line in `listPath`.
QStringList journalFolders(const QString &listPath);
bool addJournalFolder(const QString &listPath, const QString &folder);
void keepJournalFolders(const QString &listPath, const QStringList &folders);
