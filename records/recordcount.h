#pragma once

// The record count: how many observation results go into one record file
// before the next file starts. A count is a whole number from 1 to 255 (the
// count is 8 bits wide; 0 would end a file at every status step, a file a
// second with no result in it). Entries outside that range are refused, never
// changed into another count.

#include <QString>

namespace RecordCount
{

constexpr int Lowest = 1;
constexpr int Highest = 255;
// The count when none was ever set, or the stored one is not a count.
constexpr int Default = 2;

struct Entry {
    bool accepted = false;
    quint8 count = 0; // the count when accepted
};

// A count as typed: decimal with blanks around it and an optional "+"; up to
// the first NUL. Anything else, and numbers outside 1 to 255, is refused.
Entry parse(const QString &typed);

// The count the configuration file's stored value gives: a stored 0 (also
// what a missing line or no number reads as) gives the default; the reader
// already limits larger numbers to 255.
quint8 fromStored(int stored);

// The message for a refused entry, in the language of `english`, naming the
// count that stays.
QString refusal(bool english, int kept);

} // namespace RecordCount
