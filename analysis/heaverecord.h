#pragma once

// A heave record as it comes from the live series or a record file: time
// stamps in seconds and heights in metres. The record is cut into stretches
// of evenly spaced samples (half a second apart).
//
// Each gap is judged on its own. A step of k + 1 sampling intervals (within
// a fifth of one) is k missing samples; up to `maxFillRun` of them in a row
// are filled in, by the cubic through the two samples on either side of the
// gap (the straight line between its neighbours where there are not two), as
// long as no `fillWindow` samples in a row hold more than `maxFilledInWindow`
// filled ones and no `shortWindow` more than `maxFilledInShortWindow`. A
// longer gap, a short gap beyond that cap, a step that is not
// forward, or any other step over 0.75 s ends a stretch (see
// plot/samplecadence.h). A sample whose height is not a number is a missing
// sample like one that never came; one whose stamp is not a number has no
// place and is left out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wave
{

struct RecordOptions {
    double sampleInterval = 0.5; // seconds between samples (2 Hz)
    // Short gaps filled in: at most this many missing samples in a row (the
    // error of a fill grows with its length; two keep Hm0 within 0.75 % with
    // 3 % of the samples missing, see the tests)...
    std::size_t maxFillRun = 2;
    // ...and at most `maxFilledInWindow` filled samples in any `fillWindow`
    // samples in a row (12.5 % of any 64 s: a record with 3 % of its samples
    // missing at random goes past that about once in 2000 hours), and at most
    // `maxFilledInShortWindow` in any `shortWindow` (3 s), so that no piece
    // of a wave is mostly made up. Set maxFillRun to 0 to fill nothing.
    std::size_t fillWindow = 128;
    std::size_t maxFilledInWindow = 16;
    std::size_t shortWindow = 6;
    std::size_t maxFilledInShortWindow = 2;
    std::size_t minStretch = 4; // shorter stretches are left out (they hold no whole wave)
};

struct HeaveStretch {
    double start = 0;          // time stamp of the first sample, seconds
    std::vector<double> heave; // evenly spaced, metres
    // For each sample the index of the given sample it came from; a filled
    // sample has `Filled`.
    std::vector<std::uint32_t> source;
    static constexpr std::uint32_t Filled = std::uint32_t(-1);
};

struct HeaveRecord {
    std::vector<HeaveStretch> stretches; // the stretches kept
    std::size_t samples = 0;             // samples given
    std::size_t badValues = 0;           // samples whose stamp or height is not a number
    std::size_t badStamps = 0;           // of them, those whose stamp is not a number
    std::size_t filled = 0;              // missing samples filled in (in the kept stretches)
    std::size_t missing = 0;        // samples the time stamps say are missing within the record
    std::size_t shortGaps = 0;      // gaps of 1 .. maxFillRun missing samples
    std::size_t refusedGaps = 0;    // of them, those left unfilled by the cap (they split)
    bool fillRefused = false;       // refusedGaps > 0
    std::size_t gaps = 0;           // breaks between stretches
    std::size_t shortStretches = 0; // stretches left out as too short
    std::size_t usedSamples = 0;    // samples in the kept stretches (filled ones included)
    double spanSeconds = 0;         // first to last good stamp, plus one interval
    double usedSeconds = 0;         // duration of the kept stretches

    bool empty() const { return stretches.empty(); }
    // Missing samples (heights that are not numbers among them) and samples
    // without a stamp, as a share of the samples the record should hold.
    double missingShare() const;
    // Filled samples as a share of the samples used.
    double filledShare() const;
};

// Cuts the record into stretches; `time` and `height` pair by index.
HeaveRecord splitRecord(const double *time, const double *height, std::size_t count,
                        const RecordOptions &options = RecordOptions());

inline HeaveRecord splitRecord(const std::vector<double> &time, const std::vector<double> &height,
                               const RecordOptions &options = RecordOptions())
{
    const std::size_t n = time.size() < height.size() ? time.size() : height.size();
    return splitRecord(time.data(), height.data(), n, options);
}

} // namespace wave
