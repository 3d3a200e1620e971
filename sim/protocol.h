#pragma once

// Sentences on the sensor's serial line: "$", a five-letter word,
// comma-separated fields, "*" and two checksum characters, CR LF. Also the
// sensor's calendar arithmetic (its clock is a plain local date and time).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proto
{

// Longest sentence the viewer accepts, "$" to LF inclusive.
constexpr std::size_t MaxSentenceLength = 69;

// XOR of the characters of `body` as two upper-case hex digits.
std::string checksum(const std::string &body);

// "$" + body + "*" + checksum + CR LF; body is for example "UDTSS,1".
std::string sentence(const std::string &body);

// A received line (without its CR LF) taken apart.
struct Received {
    std::string word;                // "SDGSC"
    std::vector<std::string> fields; // fields[0] is the word
    std::string check;               // the characters after "*"
    bool literalHh = false;          // the fixed "hh" in place of a checksum
    bool checksumOk = false;         // check equals the computed checksum

    const std::string &field(std::size_t i) const;
};

// Accepts "$", five capital letters, optional fields, "*" and two characters.
bool parse(const std::string &line, Received &out);

// Collects the bytes read from the line into whole lines ending in CR LF.
// Bytes before a "$" are junk; a "$" in the middle of a line starts a new one;
// a line longer than MaxLine is thrown away.
class LineAssembler
{
public:
    static constexpr std::size_t MaxLine = 160;

    // Appends every line completed by these bytes to `lines` (without CR LF).
    void feed(const char *data, std::size_t size, std::vector<std::string> &lines);
    void reset();

private:
    std::string line;
    bool inLine = false;
};

// A date and time on the sensor's clock, no time zone attached.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Seconds since 1970-01-01 00:00:00 of that calendar, and back.
std::int64_t toSeconds(const CivilTime &t);
CivilTime fromSeconds(std::int64_t seconds);

// "yyyy/MM/dd_hh:mm:ss", every field zero-padded; checks the ranges.
bool parseTimeStamp(const std::string &text, CivilTime &out);
std::string formatTimeStamp(const CivilTime &t);

// The PC's local time now, as seconds of that calendar (with fractions).
double localCalendarNow();

// True for a non-empty run of decimal digits.
bool isDecimal(const std::string &text);

} // namespace proto
