#pragma once

// The quality control flags of an analysed record as the exports write
// them: each QARTOD test under a stable name, grouped by the quantity it
// speaks for, and per quantity an aggregate flag after the QARTOD rule.
//
// The quantities: the heave series (its five series tests); Hm0 (the series
// tests and Hm0's range, mean ± N σ, flat line and rate of change tests); Tp
// (the series tests, Tp's four and the sensor's frequency range); the mean
// wave direction (its rate of change). Hm0 and Tp come from the heave, so a
// fault of the series is a fault of theirs too. Plain code, no widgets.

#include "wavestatistics.h"

#include <vector>

namespace QcFlags
{

// The QARTOD aggregation: missing (9) when the quantity has no value;
// otherwise fail (4) if any test fails, else suspect (3) if any is suspect,
// else pass (1) if any passes, else not evaluated (2). A test that flags
// its input missing counts as not evaluated.
qartod::Flag aggregate(const std::vector<qartod::Flag> &tests, bool hasValue);

// The flag's meaning as one word of flag_meanings: "pass", "not_evaluated",
// "suspect", "fail", "missing".
const char *meaning(qartod::Flag flag);

// The flag values in order, and their meanings (space separated).
constexpr signed char FlagValues[] = {1, 2, 3, 4, 9};
constexpr const char FlagMeanings[] = "pass not_evaluated suspect fail missing";

// Where the flags and the aggregation rule come from.
constexpr const char References[] =
    "U.S. Integrated Ocean Observing System, 2019: Manual for Real-Time Quality Control of "
    "In-Situ Surface Wave Data, version 2.1. https://ioos.noaa.gov/project/qartod/";

struct Test {
    const char *key;      // "spike": the NetCDF name <quantity>_qartod_<key>_test
    const char *csvKey;   // the statistics CSV's row, "qc_spike"
    const char *longName; // "QARTOD spike test flag of the heave series"
    qartod::Flag flag;
};

// What the flags speak for; None for values no test looks at.
enum class Quantity { Heave, Hm0, Tp, Direction, None };

struct Group {
    Quantity quantity;
    const char *name;             // "heave", "Hm0", "Tp", "wave_from_direction_mean"
    const char *csvAggregateKey;  // "qc_heave_aggregate"
    const char *aggregateLong;    // "QARTOD aggregate flag of the heave series"
    std::vector<Test> tests;      // the tests of the quantity itself
    bool withSeriesTests = false; // the heave series' tests count in the aggregate too
    qartod::Flag aggregate = qartod::Flag::Missing;
};

// The four groups of the record, in the order above.
std::vector<Group> groups(const wave::WaveStatistics &statistics);

} // namespace QcFlags
