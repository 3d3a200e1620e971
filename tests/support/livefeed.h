#pragma once

// Live samples for tests that drive the observation page without a port: each
// call queues the values senser_data holds now as one good frame would, half
// a second after the previous one, as a sensor streaming without a pause.

#include <QtGlobal>

// Queues one sample (a 27-byte frame's when `longFrame`) and sets
// frame_data_flowing, which the page's next data step clears.
void queueLiveFrame(bool longFrame = true);

// The next sample starts a new stretch at the current time, or at `atMs`.
void restartLiveFeed(qint64 atMs = -1);
