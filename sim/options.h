#pragma once

// Command-line options of the simulated sensor.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class SdState { Normal, NoSd, SdErr, NoCfg };

struct Options {
    // Where the port is published.
    std::string name; // link name; empty gives "odv-sim-<pid>"

    // The sensor's identity and configuration at power-on.
    int mode = 2;        // 1 = 100 waves, 2 = 1024 seconds
    long interval = 600; // seconds between two observations
    SdState sd = SdState::Normal;
    long factoryId = 30133001; // above 30133000 the sensor sends 27-byte frames
    std::string userId = "ODV-0001";
    bool noGps = false;

    // Time.
    double clockRate = 1.0;   // sensor seconds per real second
    double resultSeconds = 0; // > 0: a result every that many sensor seconds
    double calSeconds = 20;   // real seconds a compass calibration takes
    bool calFail = false;
    int bootMs = 1000; // deaf and mute this long after a restart command

    // The sea.
    double hs = 1.5;      // significant wave height, metres
    double tp = 8.0;      // peak period, seconds
    double dir = 225.0;   // mean direction the waves come from, degrees
    double spread = 25.0; // directional spread (standard deviation), degrees
    double gamma = 3.3;   // peak enhancement
    int components = 80;
    bool seedGiven = false;
    std::uint64_t seed = 0;

    // Misbehaviour on request.
    bool silent = false;
    int delayMs = 100; // answer delay
    int garbageEvery = 0;
    int badChecksumEvery = 0;
    int split = 0;
    std::vector<int> splitAt;
    bool splitRandom = false; // pieces of 1 to 16 bytes
    std::uint64_t splitSeed = 0;
    int pauseMs = 30; // pause between the pieces of a split write
    bool framesAlways = false;
    bool noResults = false; // start with unasked results held back

    bool verbose = false;
    // A line per live frame written to the port: when its last byte went out
    // (ms since the epoch), the frame in hex, and " bad" for a wrong sum.
    std::string frameLog;

    // Replaying a capture instead of playing a sensor.
    std::string replay; // the capture file; empty: play the sensor
    double speed = 1.0; // replay this many times faster than recorded
};

enum class ParseResult { Run, Help, Version, Error };

ParseResult parseOptions(int argc, char **argv, Options &options, std::string &error);
void printUsage(std::FILE *to);
