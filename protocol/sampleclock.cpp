#include "sampleclock.h"

#include <algorithm>
#include <utility>

QVector<SampleClock::Stamp> SampleClock::breakStretch()
{
    QVector<Stamp> out;
    releaseAfterGap(out);
    running = false;
    latenessCount = 0;
    latenessNext = 0;
    return out;
}

QVector<SampleClock::Stamp> SampleClock::stampRead(qint64 arrivalMs,
                                                   const QVector<ReadFrame> &frames, int slots)
{
    QVector<Stamp> stamps;
    stamps.reserve(frames.size() + held.size());
    for (const ReadFrame &frame : frames) {
        // The frames of one read waited for it: the last arrived at the read,
        // each one before it a period earlier.
        const qint64 nominal = arrivalMs - PeriodMs * qint64(std::max(0, slots - 1 - frame.slot));
        take({nominal, frame.afterBad, &frame == &frames.last()}, stamps);
    }
    return stamps;
}

QVector<SampleClock::Stamp> SampleClock::releaseDue(qint64 nowMs)
{
    QVector<Stamp> out;
    if (!held.isEmpty() && nowMs >= dueAtMs())
        releaseAfterGap(out);
    return out;
}

qint64 SampleClock::dueAtMs() const
{
    return held.isEmpty() ? 0 : held.first().nominalMs + CatchUpMs;
}

void SampleClock::releaseAfterGap(QVector<Stamp> &out)
{
    const QVector<Held> frames = std::exchange(held, {});
    for (const Held &frame : frames)
        out.append(stamp(frame.nominalMs, frame.forceBreak, frame.measured));
}

void SampleClock::take(const Held &frame, QVector<Stamp> &out)
{
    if (!held.isEmpty()) {
        const qint64 place = last + PeriodMs * qint64(held.size() + 1);
        if (frame.forceBreak) {
            // A bad frame came: frames were lost.
            releaseAfterGap(out);
        } else if (frame.nominalMs - place <= LateLimitMs) {
            // Back on the cadence: the held frames were read late, each one
            // period after the one before.
            for (int i = 0; i < held.size(); ++i) {
                last += PeriodMs;
                out.append({last, false});
            }
            held.clear();
        } else if (frame.nominalMs >= dueAtMs()) {
            // Late for too long: the sensor paused or frames were lost.
            releaseAfterGap(out);
        } else {
            held.append(frame);
            return;
        }
    }
    if (running && !frame.forceBreak && frame.nominalMs - (last + PeriodMs) > LateLimitMs) {
        held.append(frame); // a late read or a gap: the next frames tell
        return;
    }
    out.append(stamp(frame.nominalMs, frame.forceBreak, frame.measured));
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
