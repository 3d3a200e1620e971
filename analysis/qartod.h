#pragma once

// Real-time quality control of a wave record after the tests of the IOOS
// QARTOD manual for in-situ surface waves: on the heave series the gap,
// spike, range, segment shift and acceleration tests; on the bulk
// parameters of successive records the mean ± N σ, flat line, range, rate of
// change and operational frequency range tests. Each test gives one of the
// manual's flags. The thresholds below are starting values for a heave
// buoy at 2 Hz; a site sets its own (the regional limits above all).
// Plain code, no widgets.

#include <cstddef>
#include <vector>

namespace qartod
{

enum class Flag : int {
    Pass = 1,
    NotEvaluated = 2,
    Suspect = 3,
    Fail = 4,
    Missing = 9,
};

// The worse of two flags: Fail over Suspect over Pass; Missing and
// NotEvaluated only where there is nothing else.
Flag worse(Flag a, Flag b);

struct SeriesThresholds {
    double sampleInterval = 0.5; // seconds
    // Gap: more missing samples in a row than this fail the series.
    std::size_t maxGapSamples = 4;
    // Spike: values beyond spikeSigmas standard deviations of the mean,
    // found again after each round takes them out (spikeRepeats rounds);
    // any makes the series suspect, more than maxSpikes fail it.
    double spikeSigmas = 4;
    int spikeRepeats = 3;
    std::size_t maxSpikes = 10;
    // Range: beyond the instrument's limits fail, beyond the region's suspect.
    double instrumentMin = -20, instrumentMax = 20; // metres
    double regionalMin = -10, regionalMax = 10;     // metres
    // Segment shift: the means of two neighbouring segments of
    // segmentSamples further apart than maxShift fail the series.
    std::size_t segmentSamples = 128;
    double maxShift = 0.5; // metres
    // Acceleration: |second difference| / dt² above this fails (g / 2).
    double maxAcceleration = 9.80665 / 2; // m/s²
};

struct SeriesFlags {
    Flag gap = Flag::Missing, spike = Flag::Missing, range = Flag::Missing,
         segmentShift = Flag::Missing, acceleration = Flag::Missing;
    std::size_t longestGap = 0;     // missing samples in a row
    std::size_t spikes = 0;         // values found as spikes
    std::size_t outOfRange = 0;     // beyond the regional limits (the instrument's included)
    double largestShift = 0;        // metres
    double largestAcceleration = 0; // m/s²
    Flag overall() const;
};

// `time` in seconds and `height` in metres pair by index; a height that is
// not a number is a missing sample.
SeriesFlags testSeries(const double *time, const double *height, std::size_t count,
                       const SeriesThresholds &thresholds = SeriesThresholds());

// Bulk parameters of one record.
struct Bulk {
    double time = 0;      // seconds (the record's end)
    double hm0 = 0;       // metres; NaN when the record gave none
    double tp = 0;        // seconds
    double direction = 0; // degrees from north; NaN when none
};

struct BulkThresholds {
    // Mean ± N σ over the records of the last 24 h (at least minRecords of them).
    double meanStdHours = 24;
    double meanStdN = 3;
    std::size_t minRecords = 3;
    // Flat line: the same value in this many records in a row, the current
    // one included, is suspect; failCount, fail.
    std::size_t flatSuspect = 3, flatFail = 5;
    double flatTolerance = 0;
    // Range.
    double hm0Min = 0.05, hm0Max = 8; // metres
    double tpMin = 2, tpMax = 25;     // seconds
    // Rate of change between neighbouring records: above these, suspect.
    double hm0MaxChange = 2;         // metres
    double tpMaxChange = 10;         // seconds
    double directionMaxChange = 120; // degrees, the shorter way round
    // Operational frequency range of the sensor: a peak outside it fails.
    double fMin = 0.03, fMax = 1.0; // Hz
};

struct BulkFlags {
    Flag hm0MeanStd = Flag::NotEvaluated, tpMeanStd = Flag::NotEvaluated;
    Flag hm0Flat = Flag::NotEvaluated, tpFlat = Flag::NotEvaluated;
    Flag hm0Range = Flag::Missing, tpRange = Flag::Missing;
    Flag hm0Rate = Flag::NotEvaluated, tpRate = Flag::NotEvaluated,
         directionRate = Flag::NotEvaluated;
    Flag frequencyRange = Flag::Missing;
    Flag hm0() const; // the worst of Hm0's tests
    Flag tp() const;  // the worst of Tp's
};

// `earlier` holds the records before `current`, oldest first.
BulkFlags testBulk(const std::vector<Bulk> &earlier, const Bulk &current,
                   const BulkThresholds &thresholds = BulkThresholds());

// Successive records for the bulk tests: a record is taken in only when it
// starts at or after the end of the last one taken (a window that follows
// live data once a second gives one record per window length).
class History
{
public:
    bool add(double start, const Bulk &bulk); // true when taken
    const std::vector<Bulk> &records() const { return kept; }
    void clear() { kept.clear(); }

private:
    std::vector<Bulk> kept;
    static constexpr std::size_t Limit = 10000;
};

} // namespace qartod
