#include "sampleseries.h"

#include "samplecadence.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{

// Whether `value` takes the place of the lowest (highest) value so far, kept
// at `current`: values that are NaN never do, and any other value replaces NaN.
template <typename T> bool lower(T value, T current)
{
    return value < current || (std::isnan(current) && !std::isnan(value));
}

template <typename T> bool higher(T value, T current)
{
    return value > current || (std::isnan(current) && !std::isnan(value));
}

} // namespace

SampleColumn::SampleColumn(Kind kind) : precise(kind == Kind::Times) {}

template <typename T> void SampleColumn::index(Chunk<T> &chunk, size_t slot, T value)
{
    chunk.values[slot] = value;
    const size_t block = slot >> BlockBits;
    const auto here = quint8(slot);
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
}

void SampleColumn::append(double value)
{
    const size_t slot = size_t(count & (ChunkSize - 1));
    double kept = value;
    if (precise) {
        if (slot == 0)
            doubles.emplace_back(new Chunk<double>);
        if (count > 0 && SampleCadence::startsStretch(last(), value))
            stretchStarts.push_back(count);
        index(*doubles.back(), slot, value);
    } else {
        if (slot == 0)
            singles.emplace_back(new Chunk<float>);
        const auto single = float(value);
        index(*singles.back(), slot, single);
        kept = double(single);
    }

    if (std::isfinite(kept)) {
        if (!anyFinite) {
            low = high = kept;
            anyFinite = true;
        } else {
            low = qMin(low, kept);
            high = qMax(high, kept);
        }
        if (count > 0 && !(kept >= last()))
            ordered = false;
    } else {
        ordered = false;
    }
    ++count;
}

bool SampleColumn::extremes(qsizetype from, qsizetype to, double &lowest, double &highest) const
{
    return precise ? extremesIn(doubles, from, to, lowest, highest)
                   : extremesIn(singles, from, to, lowest, highest);
}

template <typename T>
bool SampleColumn::extremesIn(const std::vector<std::unique_ptr<Chunk<T>>> &chunks, qsizetype from,
                              qsizetype to, double &lowest, double &highest) const
{
    from = qMax(from, qsizetype(0));
    to = qMin(to, count);
    bool anyLow = false, anyHigh = false;
    T lowValue = 0, highValue = 0;
    auto takeLow = [&](T value) {
        if (!anyLow ? !std::isnan(value) : value < lowValue) {
            lowValue = value;
            anyLow = true;
        }
    };
    auto takeHigh = [&](T value) {
        if (!anyHigh ? !std::isnan(value) : value > highValue) {
            highValue = value;
            anyHigh = true;
        }
    };
    // Values one by one up to a block's edge, then whole blocks up to a
    // chunk's edge, then whole chunks, and the same way down at the end.
    qsizetype i = from;
    while (i < to) {
        const Chunk<T> &chunk = *chunks[size_t(i >> ChunkBits)];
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
    if (anyLow) {
        lowest = double(lowValue);
        highest = double(highValue);
    }
    return anyLow;
}

qsizetype SampleColumn::nextStretch(qsizetype i) const
{
    if (i < 0)
        return 0;
    if (i + 1 >= count)
        return count;
    if (precise) {
        const auto next = std::upper_bound(stretchStarts.cbegin(), stretchStarts.cend(), i);
        return next == stretchStarts.cend() ? count : *next;
    }
    for (qsizetype j = qMax(i + 1, qsizetype(1)); j < count; ++j)
        if (SampleCadence::startsStretch((*this)[j - 1], (*this)[j]))
            return j;
    return count;
}

qsizetype SampleColumn::bytes() const
{
    return qsizetype(
               singles.size() * sizeof(Chunk<float>) + singles.capacity() * sizeof(singles[0]) +
               doubles.size() * sizeof(Chunk<double>) + doubles.capacity() * sizeof(doubles[0]) +
               stretchStarts.capacity() * sizeof(qsizetype)) +
           qsizetype(sizeof(*this));
}

static quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

LiveSeries::LiveSeries() : serial(nextSerial()) {}

qsizetype LiveSeries::bytes() const
{
    return Time_Series.bytes() + Cycle_Series.bytes() + Height_Series.bytes() +
           RtDir_Series.bytes() + MainDir_Series.bytes();
}
