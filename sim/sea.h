#pragma once

// The sea under the sensor: a random-phase sum of wave components drawn from a
// JONSWAP spectrum with a directional spread, and the zero-up-crossing
// analysis the sensor runs on the heave it measures.
//
// Angles follow the sensor: degrees from north, counted towards west
// (0 north, 90 west, 180 south, 270 east). Directions are the directions
// the waves come from. Horizontal vectors are (north, west) pairs.

#include <cstdint>
#include <vector>

// Small deterministic generator (splitmix64), the same on every platform.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)
    double normal();  // mean 0, standard deviation 1

private:
    std::uint64_t state;
};

struct SeaParams {
    double hs = 1.5;
    double tp = 8.0;
    double dir = 225.0;
    double spread = 25.0;
    double gamma = 3.3;
    int components = 80;
};

// What the sensor's instruments see at one instant.
struct SeaSample {
    double t = 0;                  // sea time, seconds
    double eta = 0;                // surface elevation, metres
    double velN = 0, velW = 0;     // horizontal orbital velocity, m/s
    double slopeN = 0, slopeW = 0; // surface slope (tilt of the buoy)
};

class Sea
{
public:
    Sea(const SeaParams &params, Rng &rng);
    SeaSample at(double t) const;
    // Sampling step of the heave, seconds.
    double step() const { return dt; }
    double peakPeriod() const { return tp; }

private:
    struct Component {
        double amplitude, omega, k, phase, dirN, dirW; // dir*: unit vector of travel
    };
    std::vector<Component> components;
    double dt;
    double tp;
};

// One wave from trough-to-trough between two zero up-crossings.
struct Wave {
    double end = 0;       // sea time of the closing up-crossing
    double height = 0;    // metres, crest to trough
    double period = 0;    // seconds
    double direction = 0; // degrees, where it came from
};

class ZeroCrossing
{
public:
    // tau: time constant of the running direction estimate, seconds.
    explicit ZeroCrossing(double timeConstant) : tau(timeConstant) {}
    // Takes the next sample; returns true when it completed a wave.
    bool feed(const SeaSample &s, Wave &wave);
    void reset();
    // Direction estimated over the last few seconds, degrees.
    double runningDirection() const;

private:
    double tau;
    bool havePrevious = false;
    SeaSample previous;
    bool inWave = false; // an up-crossing has been seen
    double crossing = 0;
    double crest = 0, trough = 0;
    double fluxN = 0, fluxW = 0; // sum of elevation x velocity over the wave
    double runN = 0, runW = 0;   // the same, decaying
};

// Bulk figures of one observation.
struct Statistics {
    int count = 0;
    double hMax = 0, tMax = 0;
    double hThird = 0, tThird = 0;
    double hTenth = 0, tTenth = 0;
    double hMean = 0, tMean = 0;
    double heading = 0; // degrees
};

Statistics analyse(const std::vector<Wave> &waves);

// Angle of the (north, west) vector in degrees, 0 to below 360.
double bearing(double north, double west);
