#pragma once

// The time of each live sample. The sensor sends a frame every half second on
// its own clock; the PC sees each frame when a read brings its last byte, a
// few milliseconds later, or much later when the program was busy (then
// several frames come in one read). The clock keeps the sensor's cadence:
//
// - The frames of one read are placed half a second apart, ending at the
//   read's time ("nominal arrival"), since a read that brings several frames
//   brings frames that waited.
// - A frame whose nominal arrival is at most `LateLimitMs` later than half a
//   second after the previous sample continues the stretch: previous + 500 ms.
//   So neither read jitter nor a program that stalled (its frames come in one
//   late burst, at most a frame period late) moves the times.
// - A frame that arrives later than that is held until later frames tell
//   why. Late reads that come back to the cadence (a frame whose nominal
//   arrival is again at most `LateLimitMs` after its place, counting every
//   held frame one period on) were late, not after a gap: the held frames
//   take their places on the cadence and the stretch goes on. A program
//   under heavy load reads several frames late in turn before it catches up.
// - Frames that stay late for `CatchUpMs` after the first held one arrived
//   (or a break, or no frame in that time) mean the sensor paused or frames
//   were lost: the first held frame starts a new stretch at its nominal
//   arrival, and the others follow it by these rules. So a held frame is
//   handed on at most `CatchUpMs` (and the caller's poll, see releaseDue())
//   after it came, and frames are always handed on in the order they came.
// - The stamps may not run ahead of the arrivals: a frame that arrives more
//   than `ToleranceMs` before its stamp is due pulls the stamp back to its
//   arrival (never to or before the previous sample). Nor may they lag: when
//   the smallest lateness of the last `LagWindow` reads exceeds `ToleranceMs`
//   (the two clocks ran apart, or a single frame went missing unnoticed), the
//   stamp moves forward to the arrival. Either way a new stretch begins, so a
//   record file's header time stays true for every line.
// - After `breakStretch()` (link closed or lost, display switched) or a bad
//   frame the next frame starts a new stretch at its arrival.
//
// The tolerance: a USB serial adapter hands bytes on after its latency timer
// (1 to 16 ms for the common chips, up to 32 ms with some drivers), and the
// receive handler runs from the event loop, which a repaint may hold for a few
// tens of milliseconds more; 100 ms is several times that and well under the
// 250 ms that would make two consecutive frames hard to tell apart.

#include <QVector>
#include <QtGlobal>

class SampleClock
{
public:
    static constexpr qint64 PeriodMs = 500;
    static constexpr qint64 ToleranceMs = 100;
    static constexpr qint64 LateLimitMs = 750;
    static constexpr qint64 CatchUpMs = 2000;
    static constexpr int LagWindow = 4;

    struct Stamp {
        qint64 timeMs = 0;
        bool newStretch = false;
    };

    // One good frame completed by a read: its place among the frames the read
    // completed (good and bad, from 0), and whether a bad frame came between
    // it and the good frame before it.
    struct ReadFrame {
        int slot = 0;
        bool afterBad = false;
    };

    // Takes the good frames of one read at `arrivalMs` that completed `slots`
    // frames in all. Returns the stamps of the frames handed on, oldest first:
    // held frames of earlier reads first, and without those of this read that
    // are held now.
    QVector<Stamp> stampRead(qint64 arrivalMs, const QVector<ReadFrame> &frames, int slots);

    // The stamps of held frames whose wait is over at `nowMs` (none came back
    // to the cadence in time): call it now and then while heldFrames() > 0.
    QVector<Stamp> releaseDue(qint64 nowMs);
    // When releaseDue() will hand held frames on; 0 when none is held.
    qint64 dueAtMs() const;
    int heldFrames() const { return int(held.size()); }

    // Hands on the held frames (as after a gap); the next frame starts a new
    // stretch.
    [[nodiscard]] QVector<Stamp> breakStretch();

private:
    struct Held {
        qint64 nominalMs;
        bool forceBreak;
        bool measured;
    };

    // Stamp of one frame with the nominal arrival `nominalMs`, by the rules
    // for a frame that is not held. Only the last frame of a read says how
    // late reads come (`measured`): the nominal arrivals of those before it
    // are guesses.
    Stamp stamp(qint64 nominalMs, bool forceBreak, bool measured);
    // Takes one frame: holds it, or hands it on with the held frames
    // before it.
    void take(const Held &frame, QVector<Stamp> &out);
    // The held frames came after a gap: each by the rules for a frame not held.
    void releaseAfterGap(QVector<Stamp> &out);

    QVector<Held> held; // frames that came late, waiting to be placed
    bool running = false;
    qint64 last = 0; // stamp of the previous sample
    qint64 lateness[LagWindow] = {};
    int latenessCount = 0; // entries of `lateness` in use
    int latenessNext = 0;
};
