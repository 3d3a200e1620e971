#include "sampleseries.h"

#include "samplecadence.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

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

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

SampleColumn::SampleColumn(Kind kind) : precise(kind == Kind::Times) {}

template <typename C, typename T>
void SampleColumn::index(C &chunk, ChunkExtremes<T> &extremes, size_t slot, T value)
{
    chunk.values[slot] = value;
    const size_t block = slot >> C::Bits;
    if ((slot & ((size_t(1) << C::Bits) - 1)) == 0) {
        chunk.blockLow[block] = chunk.blockHigh[block] = value;
    } else {
        if (lower(value, chunk.blockLow[block]))
            chunk.blockLow[block] = value;
        if (higher(value, chunk.blockHigh[block]))
            chunk.blockHigh[block] = value;
    }
    if (slot == 0) {
        extremes.low.push_back(value);
        extremes.high.push_back(value);
    } else {
        if (lower(value, extremes.low.back()))
            extremes.low.back() = value;
        if (higher(value, extremes.high.back()))
            extremes.high.back() = value;
    }
}

void SampleColumn::append(double value)
{
    const size_t slot = size_t(count & (ChunkSize - 1));
    double kept = value;
    if (precise) {
        if (slot == 0) {
            // Zeros where nothing is kept yet: touch() reads past the end.
            doubles.emplace_back(new TimeChunk());
            cadenced.push_back({value, 0});
        }
        if (count > 0 && SampleCadence::startsStretch(last(), value))
            stretchStarts.push_back(count);
        index(*doubles.back(), doubleExtremes, slot, value);
        // Still on the cadence: the same bits as the time computed, the first
        // time included (which a NaN or -0 is not).
        const size_t chunk = doubles.size() - 1;
        if (cadenced[chunk].count == slot && sameBits(value, cadenceTime(chunk, slot)))
            ++cadenced[chunk].count;
    } else {
        if (slot == 0)
            singles.emplace_back(new ValueChunk());
        const auto single = float(value);
        index(*singles.back(), singleExtremes, slot, single);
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
    return precise ? extremesIn(doubles, doubleExtremes, from, to, lowest, highest)
                   : extremesIn(singles, singleExtremes, from, to, lowest, highest);
}

template <typename C, typename T>
bool SampleColumn::extremesIn(const std::vector<std::unique_ptr<C>> &chunks,
                              const ChunkExtremes<T> &whole, qsizetype from, qsizetype to,
                              double &lowest, double &highest) const
{
    constexpr qsizetype Block = qsizetype(1) << C::Bits;
    from = qMax(from, qsizetype(0));
    to = qMin(to, count);
    // Started beyond every value, so the first value that is not NaN is
    // taken, and later ones only when lower (higher): the first of equal
    // values stays, as in a pass from `from` on.
    // No value was taken while the lowest is still above the highest (an
    // infinity taken alone leaves both at it).
    T lowValue = std::numeric_limits<T>::infinity();
    T highValue = -std::numeric_limits<T>::infinity();
    auto take = [&](T low, T high) {
        lowValue = low < lowValue ? low : lowValue;
        highValue = high > highValue ? high : highValue;
    };
    // Whole chunks from their entries; in a chunk the range covers in part,
    // values one by one up to a block's edge, whole blocks, and values again.
    qsizetype i = from;
    while (i < to) {
        const size_t index = size_t(i >> ChunkBits);
        const qsizetype base = i & ~(ChunkSize - 1);
        const qsizetype end = qMin(to, base + ChunkSize) - base;
        qsizetype slot = i - base;
        if (slot == 0 && end == ChunkSize) {
            take(whole.low[index], whole.high[index]);
        } else {
            const C &chunk = *chunks[index];
            while (slot < end) {
                if ((slot & (Block - 1)) == 0 && slot + Block <= end) {
                    const size_t block = size_t(slot >> C::Bits);
                    take(chunk.blockLow[block], chunk.blockHigh[block]);
                    slot += Block;
                } else {
                    const qsizetype stop = qMin(end, (slot | (Block - 1)) + 1);
                    for (; slot < stop; ++slot)
                        take(chunk.values[slot], chunk.values[slot]);
                }
            }
        }
        i = base + end;
    }
    if (!(lowValue <= highValue))
        return false;
    lowest = double(lowValue);
    highest = double(highValue);
    return true;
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
               singles.size() * sizeof(ValueChunk) + singles.capacity() * sizeof(singles[0]) +
               doubles.size() * sizeof(TimeChunk) + doubles.capacity() * sizeof(doubles[0]) +
               (singleExtremes.low.capacity() + singleExtremes.high.capacity()) * sizeof(float) +
               (doubleExtremes.low.capacity() + doubleExtremes.high.capacity()) * sizeof(double) +
               stretchStarts.capacity() * sizeof(qsizetype) +
               cadenced.capacity() * sizeof(Cadence)) +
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
