#pragma once

// A heave record as it comes from the live series or a record file: time
// stamps in seconds and heights in metres. The record is cut into stretches
// of evenly spaced samples; a pause in the data (the stamps jump), a stamp
// that goes backwards or a value that is not a number ends a stretch. A
// single missing sample is filled in from its neighbours instead, because
// the 500 ms display tick now and then sees no new frame.

#include <cstddef>
#include <vector>

namespace wave
{

struct RecordOptions {
    double sampleInterval = 0.5;  // seconds between samples (2 Hz)
    int maxFilledSamples = 1;     // missing samples in a row that are filled in
    std::size_t minStretch = 256; // shorter stretches are left out
};

struct HeaveStretch {
    double start = 0;          // time stamp of the first sample, seconds
    std::vector<double> heave; // evenly spaced, metres
};

struct HeaveRecord {
    std::vector<HeaveStretch> stretches; // the stretches long enough to analyse
    std::size_t samples = 0;             // samples given
    std::size_t badValues = 0;           // samples whose stamp or height is not a number
    std::size_t filled = 0;              // missing samples filled in
    std::size_t gaps = 0;                // breaks between stretches
    std::size_t shortStretches = 0;      // stretches left out as too short
    std::size_t usedSamples = 0;         // samples in the analysed stretches (filled ones included)
    double spanSeconds = 0;              // first to last good stamp, plus one interval
    double usedSeconds = 0;              // duration of the analysed stretches

    bool empty() const { return stretches.empty(); }
};

// Cuts the record into stretches; `time` and `height` pair by index (the
// shorter one sets the length).
HeaveRecord splitRecord(const double *time, const double *height, std::size_t count,
                        const RecordOptions &options = RecordOptions());

inline HeaveRecord splitRecord(const std::vector<double> &time, const std::vector<double> &height,
                               const RecordOptions &options = RecordOptions())
{
    const std::size_t n = time.size() < height.size() ? time.size() : height.size();
    return splitRecord(time.data(), height.data(), n, options);
}

} // namespace wave
