/*
 * Builds and takes apart the sentences of the serial line, and converts between calendar dates and
 * seconds. Received bytes go through LineAssembler::feed(), which yields whole lines, and then
 * through parse(), which splits a line into fields and records whether its checksum matches
 * without rejecting it for that. The time functions rest on two day-count conversions that undo
 * each other, a property parseTimeStamp() uses to find dates that do not exist.
 */
#include "protocol.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace proto
{

std::string checksum(const std::string &body)
{
    unsigned x = 0;
    // For the body "AB" this is 0x41 ^ 0x42 = 0x03, sent as "03".
    for (unsigned char c : body)
        x ^= c;
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[(x >> 4) & 0xF], digits[x & 0xF]};
}

std::string sentence(const std::string &body)
{
    return "$" + body + "*" + checksum(body) + "\r\n";
}

const std::string &Received::field(std::size_t i) const
{
    // Static because a reference is returned: a missing field reads as empty text and the
    // reference stays valid.
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
}

bool parse(const std::string &line, Received &out)
{
    // The old contents are gone even when parsing fails.
    out = Received{};
    // The shortest sentence has 9 characters: "$", five letters, "*" and two checksum characters.
    if (line.size() < 9 || line[0] != '$')
        return false;
    const std::size_t star = line.find('*');
    // The first "*" must be third from the end, so a "*" inside a field makes the line fail.
    if (star == std::string::npos || line.size() != star + 3)
        return false;
    const std::string body = line.substr(1, star - 1);
    if (body.size() < 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i) {
        if (body[i] < 'A' || body[i] > 'Z')
            return false;
    }
    if (body.size() > 5 && body[5] != ',')
        return false;

    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        // For the last field comma is npos, and substr() cuts the huge count down to the end of
        // the body. "SDGSC,1," gives three fields, the last one empty.
        out.fields.push_back(body.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    out.word = out.fields[0];
    out.check = line.substr(star + 1, 2);
    out.literalHh = out.check == "hh";
    out.checksumOk = out.check == checksum(body);
    return true;
}

// The unfinished line is kept between calls, so a sentence may arrive split over several reads.
void LineAssembler::feed(const char *data, std::size_t size, std::vector<std::string> &lines)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '$') {
            line.assign(1, c);
            inLine = true;
            continue;
        }
        if (!inLine)
            continue;
        if (c == '\n') {
            // A line ending in LF without CR is dropped.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
                lines.push_back(line);
            }
            reset();
            continue;
        }
        line.push_back(c);
        // After this reset the rest of the long line is skipped up to the next "$".
        if (line.size() > MaxLine)
            reset();
    }
}

void LineAssembler::reset()
{
    line.clear();
    inLine = false;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
static std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 April gives 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + std::int64_t(doe) - 719468;
}

static void civilFromDays(std::int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365, giving the year 0 to 399 within the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(std::int64_t(yoe) + era * 400 + (month <= 2));
}

std::int64_t toSeconds(const CivilTime &t)
{
    // Nothing is range-checked here: 31 April gives the same value as 1 May.
    return daysFromCivil(t.year, unsigned(t.month), unsigned(t.day)) * 86400 + t.hour * 3600 +
           t.minute * 60 + t.second;
}

CivilTime fromSeconds(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division rounds towards zero, so times before 1970 need a step back: -1 becomes day -1 with
    // 86399 seconds left, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    return t;
}

// The caller must have checked that at + width lies within the text.
static bool number(const std::string &text, std::size_t at, std::size_t width, int &value)
{
    value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool parseTimeStamp(const std::string &text, CivilTime &out)
{
    // yyyy/MM/dd_hh:mm:ss
    if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != '_' ||
        text[13] != ':' || text[16] != ':')
        return false;
    CivilTime t;
    if (!number(text, 0, 4, t.year) || !number(text, 5, 2, t.month) || !number(text, 8, 2, t.day) ||
        !number(text, 11, 2, t.hour) || !number(text, 14, 2, t.minute) ||
        !number(text, 17, 2, t.second))
        return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return false;
    // The day must exist in that month.
    const CivilTime back = fromSeconds(toSeconds(t));
    // 2023/02/30 comes back as 2 March and is refused.
    if (back.day != t.day || back.month != t.month)
        return false;
    out = t;
    return true;
}

std::string formatTimeStamp(const CivilTime &t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d_%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

double localCalendarNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    CivilTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = std::min(local.tm_sec, 59); // a leap second stays on :59
    // The local wall-clock fields are counted as if they had no time zone, so the value jumps when
    // daylight saving changes.
    return double(toSeconds(t)) + double(ts.tv_nsec) / 1e9;
}

bool isDecimal(const std::string &text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace proto
