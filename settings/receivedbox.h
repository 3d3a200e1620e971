#pragma once

// The "Data Received" box shows the newest sentences only: whatever comes
// over the line, and for however long, its text stays within MaxBlocks lines
// and MaxChars characters, the oldest going first.

#include <QString>

class QTextEdit;

namespace ReceivedBox
{

constexpr int MaxBlocks = 500;
constexpr int MaxChars = 48 * 1024;

// Adds `text` at the end of the box and shows the end.
void append(QTextEdit *box, const QString &text);

} // namespace ReceivedBox
