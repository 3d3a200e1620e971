#pragma once

// Series for the tests of the plots: sea-like samples at the half-second
// cadence, with gaps where asked.

#include "sampleseries.h"

#include <memory>

// As many samples as a long recording shows at once.
const int Samples = 100000;

// Where the samples' times leave the half-second cadence.
enum Gaps {
    NoGaps,
    FewGaps,      // a 31 s, a 1 s (one sample missing) and an hour-long gap, now and then
    ColumnGaps,   // short gaps every few dozen samples: several stretches per pixel column
    SingleGaps,   // runs of samples 2 s apart, each a stretch of its own
    ManyGaps,     // random gaps of 0.76 s to 200 s, and samples at the time of the one before
    EdgeGaps,     // gaps where the zoomed canvas begins and ends (20000 s, 20600 s)
    BackwardGaps, // now and then a step back in time: x out of order
};

// A sea-like height and a wandering direction, the same for every run, at
// times `origin` + 0.5 s apart, with gaps as asked.
std::shared_ptr<LiveSeries> makeSeries(int count, Gaps gaps = NoGaps, double origin = 0);
