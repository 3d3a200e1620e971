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

// The fields of a frame whose checksum was good.
LiveFrame frameOf(const quint8 *buf, int length)
{
    LiveFrame f;
    f.isLong = length == FrameGrammar::LongLength;
    f.year = buf[3];
    f.month = buf[4];
    f.day = buf[5];
    f.hour = buf[6];
    f.minute = buf[7];
    f.second = buf[8];
    f.waveDirection = be16(buf, 9);
    f.realtimeHeight = be16s(buf, 11);
    f.wavePeriod = be16(buf, 13);
    f.status = buf[15];
    if (f.isLong) {
        f.countdown = buf[16];
        f.waveHeight = be16(buf, 17);
        f.roll = be16s(buf, 19);
        f.pitch = be16s(buf, 21);
        f.realtimeDirection = be16(buf, 23);
    } else {
        f.waveHeight = be16(buf, 16);
        f.roll = be16s(buf, 18);
        f.pitch = be16s(buf, 20);
    }
    return f;
}

// Scaled as the observation page has always shown and recorded them.
LiveSample scaled(qint16 realtimeHeight, quint16 wavePeriod, quint16 waveDirection,
                  float realtimeDirection, bool longFrame)
{
    LiveSample sample;
    sample.height = float(-double(realtimeHeight) / 1000.0);
    sample.cycle = float(double(wavePeriod) / 1000.0);
    sample.heading = float(double(waveDirection) / 100.0);
    sample.rtHeading = longFrame ? float(double(realtimeDirection) / 100.0) : 0.0f;
    sample.hasRtHeading = longFrame;
    return sample;
}

} // namespace

quint8 LiveFrame::workState() const
{
    switch (status >> 6) {
    case 3:
        return 2;
    case 1:
        return 1;
    case 0:
        return isLong ? 0 : 3;
    default:
        return 0;
    }
}

LiveSample LiveFrame::sample() const
{
    return scaled(realtimeHeight, wavePeriod, waveDirection, float(realtimeDirection), isLong);
}

LiveSample LiveFrameDecoder::sampleOf(bool longFrame)
{
    const SenserData &d = senser_data;
    return scaled(d.Realtime_Height, d.Wave_Period, d.Wave_Direction, d.Realtime_Direction,
                  longFrame);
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
    using namespace FrameGrammar;
    Result result;
    result.bytesSeen = !bytes.isEmpty();
    const int length = lengthFor(factoryId);
    for (const char c : bytes) {
        const quint8 byte = static_cast<quint8>(c);
        result.endsOnBadFrame = false;

        if (Live_Count == 0) {
            // Header search in a three-byte window.
            Live_Buf[Live_Search++] = byte;
            if (Live_Search < HeaderLength)
                continue;
            if (isHeader(Live_Buf[0], Live_Buf[1], Live_Buf[2], length)) {
                Live_Count = HeaderLength;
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
        if (isSummed(position, length))
            Live_Sum = static_cast<quint16>(Live_Sum + byte);
        if (Live_Count < length)
            continue;

        // A frame whose length changed while it was assembled (the factory
        // number came between two reads) is checked at the new length, and
        // will almost surely fail.
        const int slot = result.goodFrames + result.badFrames;
        if (isGood(Live_Sum, length, carriedChecksum(Live_Buf, length))) {
            result.lastGood = frameOf(Live_Buf, length);
            if (const quint8 state = result.lastGood.workState())
                result.workState = state;
            result.badAfterLastGood = 0;
            result.lastFrameGood = true;
            ++result.goodFrames;
            if (length == LongLength)
                ++result.goodLongFrames;
            result.samples.append(result.lastGood.sample());
            result.frames.append({slot, badSinceGood});
            badSinceGood = false;
        } else {
            badSinceGood = true;
            ++result.badAfterLastGood;
            result.lastFrameGood = false;
            result.endsOnBadFrame = true;
            ++result.badFrames;
        }
        restart();
    }
    return result;
}
