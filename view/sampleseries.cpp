#include "sampleseries.h"

#include <atomic>
#include <cmath>

void SampleColumn::append(double value)
{
    const size_t slot = size_t(count & (ChunkSize - 1));
    if (slot == 0)
        chunks.emplace_back(new double[size_t(ChunkSize)]);
    chunks.back()[slot] = value;

    if (std::isfinite(value)) {
        if (!anyFinite) {
            low = high = value;
            anyFinite = true;
        } else {
            low = qMin(low, value);
            high = qMax(high, value);
        }
        if (count > 0 && !(value >= last()))
            ordered = false;
    } else {
        ordered = false;
    }
    ++count;
}

qsizetype SampleColumn::bytes() const
{
    return qsizetype(chunks.size()) * ChunkSize * qsizetype(sizeof(double)) +
           qsizetype(chunks.capacity() * sizeof(chunks[0])) + qsizetype(sizeof(*this));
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
