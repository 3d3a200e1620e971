#pragma once

// A heave record as it comes from the live series or a record file: time
// stamps in seconds and heights in metres. The record is cut into stretches
// of evenly spaced samples (half a second apart). A step of one second
// (within a tenth) between two samples is a single missing sample and is
// filled in from its neighbours, as long as the filled samples stay a small
// share of the record; any other step over 0.75 s, a step that is not
// forward, or a value that is not a number ends a stretch (see
// plot/samplecadence.h).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wave
{

struct RecordOptions {
    double sampleInterval = 0.5;  // seconds between samples (2 Hz)
    double maxFilledShare = 0.01; // single missing samples are filled while they are at most
                                  // this share of the record; above it none is
    std::size_t minStretch = 4;   // shorter stretches are left out (they hold no whole wave)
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
    std::size_t filled = 0;              // missing samples filled in
    std::size_t missing = 0;        // samples the time stamps say are missing within the record
    std::size_t singleMissing = 0;  // of them, those alone between two samples one second apart
    bool fillRefused = false;       // single missing samples were too many to be filled in
    std::size_t gaps = 0;           // breaks between stretches
    std::size_t shortStretches = 0; // stretches left out as too short
    std::size_t usedSamples = 0;    // samples in the kept stretches (filled ones included)
    double spanSeconds = 0;         // first to last good stamp, plus one interval
    double usedSeconds = 0;         // duration of the kept stretches

    bool empty() const { return stretches.empty(); }
    // Missing samples (and samples that are not numbers) as a share of the
    // samples the record's span should hold.
    double missingShare() const;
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
