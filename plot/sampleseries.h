#pragma once

// The samples of the observation page (live, or read from record files): five
// append-only columns kept in fixed-size chunks, so growing never copies what
// is already stored. Sample times are kept as doubles; measured values in
// single precision, which holds them exactly enough (the sensor sends 16-bit
// values, the record files at most six significant digits), so a sample takes
// 24 bytes and a little. Each column also keeps what its curves ask for on
// every redraw without a pass over all values: its extremes, whether its
// values never decrease, and the lowest and highest value of every chunk (in
// arrays of their own) and, in a column of values, of every block of 32
// values (beside the chunk's values), so that the extremes of any range are
// found from a few dozen values and blocks in the two chunks where it begins
// and ends and one entry per chunk between.
// The time column also keeps where each stretch of samples starts (see
// samplecadence.h), so that lines can be broken at the gaps without a pass,
// and how many of each chunk's times, from its first on, follow the live
// cadence exactly (the first time plus half a second per sample, to the
// bit): those are computed from the chunk's first time, kept apart with
// their number, without reading the chunk. A week's pixel columns each lie
// in other chunks, and the drawing asks for the times at their edges.

#include "samplecadence.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class SampleColumn
{
public:
    static constexpr int ChunkBits = 8;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;
    // Blocks of a column of values (a column of times has one block per chunk).
    static constexpr int BlockBits = 5;
    static constexpr qsizetype BlockSize = qsizetype(1) << BlockBits;

    // What a column holds: measured values (kept in single precision, so a
    // value beyond its range is kept as an infinity) or sample times (kept as
    // doubles, with the starts of the stretches).
    enum class Kind { Values, Times };

    explicit SampleColumn(Kind kind = Kind::Values);
    SampleColumn(const SampleColumn &) = delete;
    SampleColumn &operator=(const SampleColumn &) = delete;

    void append(double value);
    qsizetype size() const { return count; }
    bool isEmpty() const { return count == 0; }
    Kind kind() const { return precise ? Kind::Times : Kind::Values; }

    double operator[](qsizetype i) const
    {
        const size_t chunk = size_t(i >> ChunkBits), slot = size_t(i & (ChunkSize - 1));
        if (!precise)
            return double(singles[chunk]->values[slot]);
        if (slot < cadenced[chunk].count)
            return cadenceTime(chunk, slot);
        return doubles[chunk]->values[slot];
    }
    double last() const { return (*this)[count - 1]; }
    // Where value i is kept, for a column of times (of values); null for the
    // other kind. The values up to the end of its chunk follow it.
    const double *timesAt(qsizetype i) const
    {
        return precise ? doubles[size_t(i >> ChunkBits)]->values + (i & (ChunkSize - 1)) : nullptr;
    }
    const float *valuesAt(qsizetype i) const
    {
        return precise ? nullptr : singles[size_t(i >> ChunkBits)]->values + (i & (ChunkSize - 1));
    }

    // Asks the processor to fetch what reading value i and the extremes of a
    // range ending at it read, ahead of the reading.
    void prefetch(qsizetype i) const
    {
        if (i < 0 || i >= count)
            return;
        const size_t chunk = size_t(i >> ChunkBits), slot = size_t(i & (ChunkSize - 1));
        if (precise) {
            if (slot >= cadenced[chunk].count)
                __builtin_prefetch(doubles[chunk]->values + slot);
        } else {
            // The block of values around i (a range ending there reads
            // those before it one by one from the block's edge, one starting
            // there those after it up to the next edge; 128 bytes over up to
            // three cache lines), the value before i, and the extremes of
            // the chunk's blocks.
            const ValueChunk &c = *singles[chunk];
            const float *block = c.values + (slot & ~size_t(BlockSize - 1));
            __builtin_prefetch(block);
            __builtin_prefetch(block + BlockSize / 2);
            __builtin_prefetch(block + BlockSize - 1);
            if (slot == 0 && chunk > 0)
                __builtin_prefetch(singles[chunk - 1]->values + ChunkSize - 1);
            __builtin_prefetch(c.blockLow);
            __builtin_prefetch(c.blockHigh + ValueChunk::Blocks - 1);
        }
    }

    // Reads what prefetch(i) asks for, and the 64 values around i that a
    // dot column's edge reads, and returns a sum of some of them (for the
    // caller to keep, so that the reads are made). A short pass of these
    // over the edges of many pixel columns has the processor fetch their
    // scattered cache lines all at once, where the reads of a pass that
    // works on each column wait for them one place at a time; a hint to
    // prefetch does not do as well (seen on the data step at a week).
    float touch(qsizetype i) const
    {
        if (i < 0 || i >= count)
            return 0;
        const size_t chunk = size_t(i >> ChunkBits), slot = size_t(i & (ChunkSize - 1));
        if (precise)
            return slot < cadenced[chunk].count ? 0.0f : float(doubles[chunk]->values[slot]);
        const ValueChunk &c = *singles[chunk];
        const float *around = c.values + (slot & ~size_t(2 * BlockSize - 1));
        float sum = around[0] + around[BlockSize / 2] + around[BlockSize] +
                    around[3 * BlockSize / 2] + around[2 * BlockSize - 1] + c.blockLow[0] +
                    c.blockHigh[ValueChunk::Blocks - 1];
        if (slot == 0 && chunk > 0)
            sum += singles[chunk - 1]->values[ChunkSize - 1];
        return sum;
    }

    // Smallest and largest finite value kept (0 and 0 while none).
    double minimum() const { return low; }
    double maximum() const { return high; }
    // True while every value is finite and none is below the one before it.
    bool nonDecreasing() const { return ordered; }

    // Lowest and highest value among [from, to) that is not NaN, each the
    // first such value where several compare equal (as a pass from `from` on
    // finds them); false when there is none. In time that grows with the
    // number of chunks the range covers, not with the values.
    bool extremes(qsizetype from, qsizetype to, double &lowest, double &highest) const;

    // Of a column of times: the first index after i at which a new stretch
    // starts (SampleCadence::startsStretch against the value before it), or
    // size() when none does. A column of values answers by a pass.
    qsizetype nextStretch(qsizetype i) const;
    // How many stretches start after the first value (the gaps).
    qsizetype gaps() const { return qsizetype(stretchStarts.size()); }

    // Bytes held for the values, their index and the stretch starts.
    qsizetype bytes() const;

private:
    // The lowest and highest value that is not NaN of each block and of the
    // whole chunk, the first of several equal ones (NaN while all are NaN);
    // kept as values, so that a range's extremes read a few cache lines of
    // the chunk, not one per block.
    template <typename T, int BlockBitsT> struct Chunk {
        static constexpr int Bits = BlockBitsT;
        static constexpr int Blocks = int(ChunkSize >> BlockBitsT);
        T values[ChunkSize];
        T blockLow[Blocks];
        T blockHigh[Blocks];
    };
    using ValueChunk = Chunk<float, BlockBits>;
    using TimeChunk = Chunk<double, ChunkBits>;
    // The same of each whole chunk, one after the other, so that a range
    // over many chunks reads them from a few cache lines.
    template <typename T> struct ChunkExtremes {
        std::vector<T> low;
        std::vector<T> high;
    };
    template <typename C, typename T>
    static void index(C &chunk, ChunkExtremes<T> &extremes, size_t slot, T value);
    // Time `slot` of a chunk whose times up to it follow the cadence: its
    // first time plus half a second per sample.
    double cadenceTime(size_t chunk, size_t slot) const
    {
        return cadenced[chunk].first + double(slot) * SampleCadence::Period;
    }
    template <typename C, typename T>
    bool extremesIn(const std::vector<std::unique_ptr<C>> &chunks, const ChunkExtremes<T> &whole,
                    qsizetype from, qsizetype to, double &lowest, double &highest) const;

    bool precise;
    std::vector<std::unique_ptr<ValueChunk>> singles; // a column of values
    std::vector<std::unique_ptr<TimeChunk>> doubles;  // a column of times
    ChunkExtremes<float> singleExtremes;
    ChunkExtremes<double> doubleExtremes;
    std::vector<qsizetype> stretchStarts; // of a column of times, after index 0
    // Of a column of times, for each chunk: its first time and how many
    // times from there on are cadenceTime() exactly.
    struct Cadence {
        double first;
        quint32 count;
    };
    std::vector<Cadence> cadenced;
    qsizetype count = 0;
    double low = 0;
    double high = 0;
    bool anyFinite = false;
    bool ordered = true;
};

// The five series of the live plots since the last restart, or of the opened
// record files. Each instance has its own serial number, so drawing caches can
// tell a fresh set of series from one that only grew.
struct LiveSeries {
    LiveSeries();
    LiveSeries(const LiveSeries &) = delete;
    LiveSeries &operator=(const LiveSeries &) = delete;

    SampleColumn Time_Series{SampleColumn::Kind::Times}; // x of each sample, seconds
    SampleColumn Cycle_Series;                           // curve A: period of the last wave
    SampleColumn Height_Series;                          // curve B: real-time height
    SampleColumn RtDir_Series;                           // curve C: real-time direction
    SampleColumn MainDir_Series;                         // curve D: direction of the last wave
    const quint64 serial;

    qsizetype bytes() const;
};
