#pragma once

// The live samples of the observation page: five append-only columns of
// doubles kept in fixed-size chunks, so growing never copies what is already
// stored and the memory held stays close to eight bytes per value. Each column
// also keeps what its curves ask for on every redraw without a pass over all
// values: its extremes, whether its values never decrease, and an index of the
// lowest and highest value of every block of 16 values and of every chunk, so
// that the extremes of any range are found from a few dozen values and one
// entry per chunk it covers.

#include <QtGlobal>

#include <memory>
#include <vector>

class SampleColumn
{
public:
    static constexpr int ChunkBits = 8;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;

    SampleColumn() = default;
    SampleColumn(const SampleColumn &) = delete;
    SampleColumn &operator=(const SampleColumn &) = delete;

    void append(double value);
    qsizetype size() const { return count; }
    bool isEmpty() const { return count == 0; }
    static constexpr int BlockBits = 4;
    static constexpr qsizetype BlockSize = qsizetype(1) << BlockBits;

    double operator[](qsizetype i) const
    {
        return chunks[size_t(i >> ChunkBits)]->values[size_t(i & (ChunkSize - 1))];
    }
    double last() const { return (*this)[count - 1]; }
    // Where value i is kept: the values up to the end of its chunk follow it.
    const double *values(qsizetype i) const
    {
        return chunks[size_t(i >> ChunkBits)]->values + (i & (ChunkSize - 1));
    }

    // Smallest and largest finite value appended (0 and 0 while none).
    double minimum() const { return low; }
    double maximum() const { return high; }
    // True while every value is finite and none is below the one before it.
    bool nonDecreasing() const { return ordered; }

    // Lowest and highest value among [from, to) that is not NaN, each the
    // first such value where several compare equal (as a pass from `from` on
    // finds them); false when there is none. In time that grows with the
    // number of chunks the range covers, not with the values.
    bool extremes(qsizetype from, qsizetype to, double &lowest, double &highest) const;

    // Bytes held for the values.
    qsizetype bytes() const;

private:
    static constexpr int BlocksPerChunk = int(ChunkSize / BlockSize);

    // Positions within the chunk of the lowest and highest value that is not
    // NaN of each block and of the whole chunk (of any value while all are NaN).
    struct Chunk {
        double values[ChunkSize];
        quint8 blockLow[BlocksPerChunk];
        quint8 blockHigh[BlocksPerChunk];
        quint8 low;
        quint8 high;
    };

    std::vector<std::unique_ptr<Chunk>> chunks;
    qsizetype count = 0;
    double low = 0;
    double high = 0;
    bool anyFinite = false;
    bool ordered = true;
};

// The five series of the live plots since the last restart. Each instance has
// its own serial number, so drawing caches can tell a fresh set of series from
// one that only grew.
struct LiveSeries {
    LiveSeries();
    LiveSeries(const LiveSeries &) = delete;
    LiveSeries &operator=(const LiveSeries &) = delete;

    SampleColumn Time_Series;    // x of each sample, seconds
    SampleColumn Cycle_Series;   // curve A: period of the last wave
    SampleColumn Height_Series;  // curve B: real-time height
    SampleColumn RtDir_Series;   // curve C: real-time direction
    SampleColumn MainDir_Series; // curve D: direction of the last wave
    const quint64 serial;

    qsizetype bytes() const;
};
