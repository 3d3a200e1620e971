#include "sampleclock.h"

#include <algorithm>

void SampleClock::breakStretch()
{
    running = false;
    latenessCount = 0;
    latenessNext = 0;
}

QVector<SampleClock::Stamp> SampleClock::stampRead(qint64 arrivalMs,
                                                   const QVector<ReadFrame> &frames, int slots)
{
    QVector<Stamp> stamps;
    stamps.reserve(frames.size());
    for (const ReadFrame &frame : frames) {
        // The frames of one read waited for it: the last arrived at the read,
        // each one before it a period earlier.
        const qint64 nominal = arrivalMs - PeriodMs * qint64(std::max(0, slots - 1 - frame.slot));
        stamps.append(stamp(nominal, frame.afterBad, &frame == &frames.last()));
    }
    return stamps;
}

SampleClock::Stamp SampleClock::stamp(qint64 nominalMs, bool forceBreak, bool measured)
{
    Stamp s;
    const qint64 due = last + PeriodMs;
    const qint64 late = nominalMs - due;

    if (!running || forceBreak || late > LateLimitMs) {
        // A new stretch at the arrival, never at or before the previous sample.
        s.timeMs = running || forceBreak ? std::max(nominalMs, last + 1) : nominalMs;
        s.newStretch = true;
    } else if (late < -ToleranceMs) {
        // The stamps ran ahead of the frames: back to the arrival, unless that
        // would not be later than the previous sample (the PC clock was set
        // back): then the cadence goes on.
        s.timeMs = nominalMs > last ? nominalMs : due;
        s.newStretch = nominalMs > last;
    } else if (!measured) {
        s.timeMs = due;
    } else {
        s.timeMs = due;
        lateness[latenessNext] = late;
        latenessNext = (latenessNext + 1) % LagWindow;
        latenessCount = std::min(latenessCount + 1, int(LagWindow));
        if (latenessCount == LagWindow &&
            *std::min_element(lateness, lateness + LagWindow) > ToleranceMs) {
            // Every recent frame came late: the stamps lag the frames.
            s.timeMs = nominalMs;
            s.newStretch = true;
        }
    }

    if (s.newStretch) {
        latenessCount = 0;
        latenessNext = 0;
    }
    running = true;
    last = s.timeMs;
    return s;
}
