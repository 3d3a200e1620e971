#pragma once

// When a recording ends (the stop switch, or closing the window) with record
// lines that could not be written to a record file, the operator decides what
// becomes of them: written to another folder, tried again, or discarded.
// Nothing is dropped without that word.

#include <QString>

#include <functional>

class QWidget;
class RecordKeeper;

// Asks until no line is left unsaved or the operator discards them. `folder`
// is where the recording went; `chooseFolder` asks for another one (empty when
// cancelled) and defaults to the folder dialog. Returns false when the lines
// were discarded. A box that ends without an answer (the program is being
// ended) stops the asking with the lines still unsaved.
bool settleUnsavedRecords(QWidget *parent, RecordKeeper *keeper, const QString &folder,
                          const std::function<QString()> &chooseFolder = {});

// The question's text for `lines` unsaved lines, in the current language.
QString unsavedRecordsText(int lines, const QString &reason);
