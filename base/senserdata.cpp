#include "senserdata.h"

#include "livesample.h"

#include <utility>

SenserData senser_data = {};

quint8 language_flag = 0;
QString language_word;
QString record_folder;
qint32 realtime_display_flag = 0;
quint8 plot_reset_request = 0;
quint8 frame_data_flowing = 0;
quint8 frame_valid_flag = 0;
quint8 link_open_flag = 0;
QVector<LiveSample> live_sample_queue;
quint8 bad_frame_count = 0;
QString last_result_text;
quint8 result_log_pending = 0;
quint8 obs_data_flag = 0;
quint32 cycle_length = 0;
quint8 magcali_step = 0;
quint8 magcali_count = 0;
quint8 magcali_running = 0;

void resetSharedState()
{
    senser_data = SenserData{};
    language_flag = 0;
    language_word.clear();
    record_folder.clear();
    realtime_display_flag = 0;
    plot_reset_request = 0;
    frame_data_flowing = 0;
    frame_valid_flag = 0;
    link_open_flag = 0;
    live_sample_queue.clear();
    bad_frame_count = 0;
    last_result_text.clear();
    result_log_pending = 0;
    obs_data_flag = 0;
    cycle_length = 0;
    magcali_step = 0;
    magcali_count = 0;
    magcali_running = 0;
}

QVector<LiveSample> takeLiveSamples()
{
    return std::exchange(live_sample_queue, {});
}

// GCC 12 sees QVector::append's placement of the new element past the
// array header it knows the size of, and warns of a write out of bounds that
// cannot happen (the element goes into the room the array just made). The
// false alarm is silenced here alone, for that compiler.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
void queueLiveSample(const LiveSample &sample)
{
    live_sample_queue.append(sample);
    LiveBell::ring();
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

LiveBell &LiveBell::instance()
{
    static LiveBell bell;
    return bell;
}
