/*
 * Keeps the feed's clock between calls: each queued frame takes the stored time and then moves it
 * on by 500 ms.
 */
#include "livefeed.h"

#include "liveframe.h"
#include "livesample.h"
#include "senserdata.h"

#include <QDateTime>

namespace
{
qint64 nextMs = -1;
bool fresh = true;
} // namespace

void restartLiveFeed(qint64 atMs)
{
    nextMs = atMs;
    fresh = true;
}

void queueLiveFrame(bool longFrame)
{
    // Negative means no time was given, so the first frame of the stretch takes the current time.
    if (nextMs < 0)
        nextMs = QDateTime::currentMSecsSinceEpoch();
    LiveSample sample = LiveFrameDecoder::sampleOf(longFrame);
    sample.timeMs = nextMs;
    sample.newStretch = fresh;
    fresh = false;
    nextMs += 500;
    queueLiveSample(sample);
    frame_data_flowing = 1;
}
