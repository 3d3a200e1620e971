#include "liveframe.h"

#include "senserdata.h"

#include <cstring>

namespace
{

quint16 be16(const quint8 *buf, int at)
{
    return static_cast<quint16>((buf[at] << 8) | buf[at + 1]);
}

qint16 be16s(const quint8 *buf, int at)
{
    return static_cast<qint16>(be16(buf, at));
}

// Stores the fields of a frame whose checksum was good.
void storeFrame(const quint8 *buf, int length)
{
    const bool isLong = length == LiveFrameDecoder::LongLength;
    SenserData &d = senser_data;

    d.Time_Year = buf[3];
    d.Time_Month = buf[4];
    d.Time_Day = buf[5];
    d.Time_Hour = buf[6];
    d.Time_Minute = buf[7];
    d.Time_Second = buf[8];
    d.Wave_Direction = be16(buf, 9);
    d.Realtime_Height = be16s(buf, 11);
    d.Wave_Period = be16(buf, 13);
    d.Status_Byte = buf[15];

    if (isLong) {
        d.Countdown = buf[16];
        d.Wave_Height = be16(buf, 17);
        d.Attitude_Roll = be16s(buf, 19);
        d.Attitude_Pitch = be16s(buf, 21);
        d.Realtime_Direction = static_cast<float>(be16(buf, 23));
    } else {
        d.Wave_Height = be16(buf, 16);
        d.Attitude_Roll = be16s(buf, 18);
        d.Attitude_Pitch = be16s(buf, 20);
    }

    switch (d.Status_Byte >> 6) {
    case 3:
        d.Work_State = 2;
        break;
    case 1:
        d.Work_State = 1;
        break;
    case 0:
        if (!isLong)
            d.Work_State = 3;
        break;
    default:
        break;
    }
}

} // namespace

LiveSample LiveFrameDecoder::sampleOf(bool longFrame)
{
    // Scaled as the observation page has always shown and recorded them.
    const SenserData &d = senser_data;
    LiveSample sample;
    sample.height = float(-double(d.Realtime_Height) / 1000.0);
    sample.cycle = float(double(d.Wave_Period) / 1000.0);
    sample.heading = float(double(d.Wave_Direction) / 100.0);
    sample.rtHeading = longFrame ? float(double(d.Realtime_Direction) / 100.0) : 0.0f;
    sample.hasRtHeading = longFrame;
    return sample;
}

void LiveFrameDecoder::restart()
{
    std::memset(Live_Buf, 0, sizeof Live_Buf);
    Live_Count = 0;
    Live_Search = 0;
    Live_Sum = 0;
}

LiveFrameDecoder::Result LiveFrameDecoder::feed(const QByteArray &bytes, qint32 factoryId)
{
    Result result;
    for (const char c : bytes) {
        const quint8 byte = static_cast<quint8>(c);
        frame_data_flowing = 1;
        const int length = frameLength(factoryId);

        if (Live_Count == 0) {
            // Header search in a three-byte window.
            Live_Buf[Live_Search++] = byte;
            if (Live_Search < 3)
                continue;
            if (Live_Buf[0] == 0xB5 && Live_Buf[1] == 0x5B && Live_Buf[2] == length) {
                Live_Count = 3;
                Live_Search = 0;
                Live_Sum = 0;
            } else {
                Live_Buf[0] = Live_Buf[1];
                Live_Buf[1] = Live_Buf[2];
                Live_Search = 2;
            }
            continue;
        }

        // Live_Count stays below LongLength here: a frame is checked as soon as
        // it reaches its length, and the length never exceeds LongLength.
        const int position = Live_Count++;
        Live_Buf[position] = byte;
        if (position >= 3 && position <= length - 3)
            Live_Sum = static_cast<quint16>(Live_Sum + byte);
        if (Live_Count < length)
            continue;

        // A frame whose length changed while it was assembled is checked at
        // the new length (and will almost surely fail).
        const quint16 expected = be16(Live_Buf, length - 2);
        const int slot = result.goodFrames + result.badFrames;
        if (static_cast<quint16>(Live_Sum + length) == expected) {
            storeFrame(Live_Buf, length);
            bad_frame_count = 0;
            frame_valid_flag = 1;
            ++result.goodFrames;
            if (length == LongLength)
                ++result.goodLongFrames;
            result.samples.append(sampleOf(length == LongLength));
            result.frames.append({slot, badSinceGood});
            badSinceGood = false;
        } else {
            badSinceGood = true;
            ++bad_frame_count;
            frame_valid_flag = 0;
            if (bad_frame_count > 50)
                frame_data_flowing = 0;
            ++result.badFrames;
        }
        restart();
    }
    return result;
}
