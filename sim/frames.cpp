/*
 * Packs the sensor's values into one live frame. build() fills a zeroed string of the frame's
 * length, put16 writes the 16-bit fields high byte first, and measured values are rounded and
 * limited or wrapped on the way. sum() runs last, over the finished bytes. Both lengths share
 * bytes 0 to 15 and part at byte 16.
 */
#include "frames.h"

#include <algorithm>
#include <cmath>

namespace frames
{

namespace
{

long clampRound(double v, long low, long high)
{
    if (!std::isfinite(v))
        return 0;
    return std::max(low, std::min(high, std::lround(v)));
}

// Hundredths of a degree, 0 to 35999.
std::uint16_t angle(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    // Rounding can reach a full turn: 359.996 gives 36000, which wraps to 0. A negative -90 has
    // become 270 above and gives 27000.
    long v = std::lround(d * 100.0);
    if (v >= 36000)
        v -= 36000;
    return std::uint16_t(v);
}

void put16(std::string &frame, std::size_t at, std::uint16_t v)
{
    frame[at] = char(v >> 8);
    frame[at + 1] = char(v & 0xFF);
}

} // namespace

std::uint16_t sum(const unsigned char *frame, std::size_t length)
{
    unsigned s = 0;
    for (std::size_t i = 2; i + 2 < length; ++i)
        s += frame[i];
    return std::uint16_t(s & 0xFFFF);
}

std::string build(const Values &v, std::size_t length, bool badSum)
{
    const bool longFrame = length == LongLength;
    std::string f(length, '\0');
    f[0] = char(0xB5);
    f[1] = char(0x5B);
    f[2] = char(length);
    f[3] = char(v.clock.year % 100);
    f[4] = char(v.clock.month);
    f[5] = char(v.clock.day);
    f[6] = char(v.clock.hour);
    f[7] = char(v.clock.minute);
    f[8] = char(v.clock.second);
    put16(f, 9, angle(v.waveDirection));
    // Negative heights travel as two's complement: -1.5 m is -1500, sent as 0xFA24.
    put16(f, 11, std::uint16_t(std::int16_t(clampRound(v.realtimeHeight * 1000, -32768, 32767))));
    put16(f, 13, std::uint16_t(clampRound(v.wavePeriod * 1000, 0, 65535)));
    f[15] = char(((v.workState & 3) << 6) | ((v.gpsState & 3) << 2) | (v.backupState & 3));

    std::size_t at = 16;
    if (longFrame)
        f[at++] = char(v.countdown);
    put16(f, at, std::uint16_t(clampRound(v.waveHeight * HeightUnitsPerMetre, 0, 65535)));
    put16(f, at + 2, std::uint16_t(std::int16_t(clampRound(v.roll * 100, -32768, 32767))));
    put16(f, at + 4, std::uint16_t(std::int16_t(clampRound(v.pitch * 100, -32768, 32767))));
    at += 6;
    if (longFrame) {
        put16(f, at, angle(v.realtimeDirection));
        at += 2;
    }

    // The position is now 25 in a long frame and 22 in a short one, exactly the last two bytes.
    std::uint16_t s = sum(reinterpret_cast<const unsigned char *>(f.data()), length);
    if (badSum)
        s ^= 0x0101;
    put16(f, at, s);
    return f;
}

} // namespace frames
