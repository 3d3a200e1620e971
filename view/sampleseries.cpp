/*
 * Stores samples in chunked columns and answers range queries from the extremes indexed along the
 * way. append updates the block entry, the chunk entry and the column-wide state before it raises
 * count, and extremes reads an entry wherever a whole block or chunk lies in the range. LiveSeries
 * groups five such columns under a serial number.
 */
#include "sampleseries.h"

#include <atomic>
#include <cmath>

namespace
{

// Whether `value` takes the place of the lowest (highest) value so far, kept
// at `current`: values that are NaN never do, and any other value replaces NaN.
bool lower(double value, double current)
{
    // Comparisons with NaN are false, hence the second test. The strict comparison keeps the
    // earlier of two equal values.
    return value < current || (std::isnan(current) && !std::isnan(value));
}

bool higher(double value, double current)
{
    return value > current || (std::isnan(current) && !std::isnan(value));
}

} // namespace

void SampleColumn::append(double value)
{
    // With count at 300, the slot is 300 & 255 = 44 in the second chunk, and its block is 44 >> 4
    // = 2.
    const size_t slot = size_t(count & (ChunkSize - 1));
    if (slot == 0)
        chunks.emplace_back(new Chunk);
    Chunk &chunk = *chunks.back();
    chunk.values[slot] = value;
    const size_t block = slot >> BlockBits;
    // Slots end at 255, which just fits a quint8; larger chunks would need a wider index type.
    const auto here = quint8(slot);
    // A new Chunk is not initialised, so the first value of a block must set both entries before
    // they are compared with.
    if ((slot & size_t(BlockSize - 1)) == 0) {
        chunk.blockLow[block] = chunk.blockHigh[block] = here;
    } else {
        if (lower(value, chunk.values[chunk.blockLow[block]]))
            chunk.blockLow[block] = here;
        if (higher(value, chunk.values[chunk.blockHigh[block]]))
            chunk.blockHigh[block] = here;
    }
    if (slot == 0) {
        chunk.low = chunk.high = here;
    } else {
        if (lower(value, chunk.values[chunk.low]))
            chunk.low = here;
        if (higher(value, chunk.values[chunk.high]))
            chunk.high = here;
    }

    if (std::isfinite(value)) {
        if (!anyFinite) {
            low = high = value;
            anyFinite = true;
        } else {
            low = qMin(low, value);
            high = qMax(high, value);
        }
        // count is not raised yet, so last() is still the value before this one.
        if (count > 0 && !(value >= last()))
            ordered = false;
    } else {
        ordered = false;
    }
    ++count;
}

bool SampleColumn::extremes(qsizetype from, qsizetype to, double &lowest, double &highest) const
{
    // An empty range after clamping skips the loop, returns false and leaves both outputs
    // untouched.
    from = qMax(from, qsizetype(0));
    to = qMin(to, count);
    bool anyLow = false, anyHigh = false;
    auto takeLow = [&](double value) {
        // The first value that is not NaN is taken as it is, because lowest holds nothing usable
        // before that.
        if (!anyLow ? !std::isnan(value) : value < lowest) {
            lowest = value;
            anyLow = true;
        }
    };
    auto takeHigh = [&](double value) {
        if (!anyHigh ? !std::isnan(value) : value > highest) {
            highest = value;
            anyHigh = true;
        }
    };
    // Values one by one up to a block's edge, then whole blocks up to a
    // chunk's edge, then whole chunks, and the same way down at the end.
    qsizetype i = from;
    // For [250, 600) in a column of 600, this takes 6 single values, the chunk from 256, 5 blocks
    // from 512 to 591 and 8 single values.
    while (i < to) {
        const Chunk &chunk = *chunks[size_t(i >> ChunkBits)];
        const qsizetype slot = i & (ChunkSize - 1);
        if (slot == 0 && i + ChunkSize <= to) {
            takeLow(chunk.values[chunk.low]);
            takeHigh(chunk.values[chunk.high]);
            i += ChunkSize;
        } else if ((slot & (BlockSize - 1)) == 0 && i + BlockSize <= to) {
            const size_t block = size_t(slot >> BlockBits);
            takeLow(chunk.values[chunk.blockLow[block]]);
            takeHigh(chunk.values[chunk.blockHigh[block]]);
            i += BlockSize;
        } else {
            takeLow(chunk.values[slot]);
            takeHigh(chunk.values[slot]);
            ++i;
        }
    }
    return anyLow;
}

qsizetype SampleColumn::bytes() const
{
    // The pointer array counts by capacity, since reserved slots hold memory too.
    return qsizetype(chunks.size()) * qsizetype(sizeof(Chunk)) +
           qsizetype(chunks.capacity() * sizeof(chunks[0])) + qsizetype(sizeof(*this));
}

static quint64 nextSerial()
{
    // Atomic, so that series made in different threads still get different numbers. The first one
    // is 1.
    static std::atomic<quint64> serial{0};
    return ++serial;
}

LiveSeries::LiveSeries() : serial(nextSerial()) {}

qsizetype LiveSeries::bytes() const
{
    return Time_Series.bytes() + Cycle_Series.bytes() + Height_Series.bytes() +
           RtDir_Series.bytes() + MainDir_Series.bytes();
}
