#pragma once

// The binary live frames the sensor streams while its dynamic wave display is
// on: 0xB5 0x5B, the length (27 or 24), the sensor's clock, the wave values
// big-endian, and a 16-bit big-endian sum of bytes 2 to length-3.

#include "protocol.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace frames
{

constexpr std::size_t LongLength = 27;
constexpr std::size_t ShortLength = 24;
constexpr long LongFrameFactoryId = 30133000; // above it: long frames

inline std::size_t lengthFor(long factoryId)
{
    return factoryId > LongFrameFactoryId ? LongLength : ShortLength;
}

// Status byte parts.
enum WorkState : std::uint8_t { Recording = 1, Pausing = 3 }; // bits 7-6
enum GpsState : std::uint8_t { GpsNone = 0, GpsOk = 1 };      // bits 3-2

struct Values {
    proto::CivilTime clock;
    double waveDirection = 0;  // degrees, last wave
    double realtimeHeight = 0; // metres, signed
    double wavePeriod = 0;     // seconds, last wave
    std::uint8_t workState = Recording;
    std::uint8_t gpsState = GpsOk;
    std::uint8_t backupState = 0; // bits 1-0, 0 = fine
    std::uint8_t countdown = 0;
    double waveHeight = 0;        // metres, last wave
    double roll = 0, pitch = 0;   // degrees, signed
    double realtimeDirection = 0; // degrees
};

// Sensor units per metre of the last wave's height.
constexpr double HeightUnitsPerMetre = 9779.0;

// The whole frame; with `badSum` its sum is deliberately wrong.
std::string build(const Values &values, std::size_t length, bool badSum = false);

// The 16-bit sum the frame carries: bytes 2 to length-3.
std::uint16_t sum(const unsigned char *frame, std::size_t length);

} // namespace frames
