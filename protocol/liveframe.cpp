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

// Reads the fields of a frame whose checksum was good into `f`, in place: a
// copy of a frame built field by field elsewhere would cost a stalled load.
void readFrame(const quint8 *buf, int length, LiveFrame &f)
{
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
        f.countdown = 0;
        f.waveHeight = be16(buf, 16);
        f.roll = be16s(buf, 18);
        f.pitch = be16s(buf, 20);
        f.realtimeDirection = 0;
    }
}

quint8 workStateOf(quint8 status, bool isLong)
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
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    const int size = bytes.size();
    result.bytesSeen = size > 0;
    const int length = lengthFor(factoryId);

    // The assembly state is worked on in locals and kept at the end: stores
    // into the frame buffer could otherwise alias it and force every byte to
    // reload it.
    int count = Live_Count;
    int search = Live_Search;
    quint16 sum = Live_Sum;
    int badEndedAt = -1; // the byte that completed the last bad frame

    for (int at = 0; at < size; ++at) {
        const quint8 byte = data[at];

        if (count == 0) {
            // Header search in a three-byte window.
            Live_Buf[search++] = byte;
            if (search < HeaderLength)
                continue;
            if (isHeader(Live_Buf[0], Live_Buf[1], Live_Buf[2], length)) {
                count = HeaderLength;
                search = 0;
                sum = 0;
            } else {
                Live_Buf[0] = Live_Buf[1];
                Live_Buf[1] = Live_Buf[2];
                search = 2;
            }
            continue;
        }

        // count stays below LongLength here: a frame is checked as soon as it
        // reaches its length, and the length never exceeds LongLength.
        const int position = count++;
        Live_Buf[position] = byte;
        if (isSummed(position, length))
            sum = static_cast<quint16>(sum + byte);
        if (count < length)
            continue;

        // A frame whose length changed while it was assembled (the factory
        // number came between two reads) is checked at the new length, and
        // will almost surely fail.
        const int slot = result.goodFrames + result.badFrames;
        if (isGood(sum, length, carriedChecksum(Live_Buf, length))) {
            LiveFrame &frame = result.lastGood;
            readFrame(Live_Buf, length, frame);
            if (const quint8 state = workStateOf(frame.status, frame.isLong))
                result.workState = state;
            result.badAfterLastGood = 0;
            result.lastFrameGood = true;
            ++result.goodFrames;
            if (length == LongLength)
                ++result.goodLongFrames;
            result.samples.append(scaled(frame.realtimeHeight, frame.wavePeriod,
                                         frame.waveDirection, float(frame.realtimeDirection),
                                         frame.isLong));
            result.frames.append({slot, badSinceGood});
            badSinceGood = false;
        } else {
            badSinceGood = true;
            ++result.badAfterLastGood;
            result.lastFrameGood = false;
            badEndedAt = at;
            ++result.badFrames;
        }
        // As restart() does.
        std::memset(Live_Buf, 0, sizeof Live_Buf);
        count = 0;
        search = 0;
        sum = 0;
    }
    Live_Count = count;
    Live_Search = search;
    Live_Sum = sum;
    result.endsOnBadFrame = size > 0 && badEndedAt == size - 1;
    return result;
}
