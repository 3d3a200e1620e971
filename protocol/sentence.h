#pragma once

// Sentences of the serial protocol: "$", a five-letter word, comma-separated
// fields, "*" and two checksum characters, CR LF.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Sentence
{

// XOR of the Latin-1 codes of the characters strictly between the leading "$"
// and the first "*", as two upper-case hex digits ("00" when none lie between).
// Without a "*" the characters after the "$" up to the end count.
QString checksum(const QString &sentence);

// A fixed sentence that already ends in its literal "*hh", with CR LF appended.
QString fixed(const QString &sentenceWithStar);

// head + "yyyy/MM/dd_hh:mm:ss" of `when` + "*" + checksum + CR LF.
// head is for example "$SDRTD,1," or "$UDTSI,1,600,".
QString timeStamped(const QString &head, const QDateTime &when);

// Latin-1 bytes as lower-case hex pairs, each followed by one space ("24 53 ").
QString toHexText(const QByteArray &bytes);
// The reverse: reads a pair at positions 0, 3, 6, ...; a space where a pair
// should start is skipped together with the next character. A pair that is
// not two hex digits (0-9, A-F, a-f), or a lone character at the end, gives
// no byte.
QByteArray fromHexText(const QString &text);

// Received sentences longer than this are ignored.
constexpr int MaxReceivedLength = 69;

// Keeps the first p + 5 characters, p being the position of the first "*"
// (the "*", two checksum characters and CR LF). Without a "*" the text is kept.
QString trimAfterChecksum(const QString &sentence, int *starPosition = nullptr);

// Number of comma-separated fields after the sentence word, up to the first
// "*" (or the end when there is none): "$UDSMS,1*hh" has one, "$UDWNO*hh" none.
int fieldCount(const QString &sentence);

} // namespace Sentence
