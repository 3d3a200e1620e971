#pragma once

// One live sample: the values of one good live frame as the observation page
// plots and records them, with the time the frame was taken. The receive path
// queues one per good frame; the page's display tick takes them all, in order.

#include <QObject>
#include <QVector>
#include <QtGlobal>

struct LiveSample {
    qint64 timeMs = 0;       // when the frame was taken, ms since the epoch (PC clock)
    bool newStretch = false; // not half a second after the sample before it
    float height = 0;        // record value: real-time height, metres, the sensor's sign negated
    float cycle = 0;         // period of the last wave, seconds
    float heading = 0;       // direction of the last wave, degrees
    float rtHeading = 0;     // real-time direction, degrees (0 from sensors without it)
    bool hasRtHeading = false;
};

// The samples queued by the receive path and not yet taken by the page.
extern QVector<LiveSample> live_sample_queue;

// Takes every queued sample, oldest first.
QVector<LiveSample> takeLiveSamples();

// Queues one sample for the page and rings the bell.
void queueLiveSample(const LiveSample &sample);

// Rings when the observation page has live work again: a sample was queued or
// a link opened. The page's display tick rests while the port is closed and
// there is nothing to show, so an idle program does not wake for it.
class LiveBell : public QObject
{
    Q_OBJECT

public:
    static LiveBell &instance();
    static void ring() { emit instance().rung(); }

signals:
    void rung();
};
