/*
 * Builds the bytes a test sends as the sensor: binary live frames, whose 16-bit values all go
 * through put16(), and text sentences with their checksum.
 */
#include "liveframes.h"

namespace
{

void put16(QByteArray &frame, int at, quint16 value)
{
    frame[at] = char(value >> 8);
    frame[at + 1] = char(value & 0xFF);
}

} // namespace

QByteArray liveFrame(int length, const LiveFrameFields &f)
{
    QByteArray frame(length, '\0');
    frame[0] = char(0xB5);
    frame[1] = char(0x5B);
    frame[2] = char(length);
    frame[3] = char(f.year);
    frame[4] = char(f.month);
    frame[5] = char(f.day);
    frame[6] = char(f.hour);
    frame[7] = char(f.minute);
    frame[8] = char(f.second);
    put16(frame, 9, f.waveDirection);
    put16(frame, 11, quint16(f.realtimeHeight));
    put16(frame, 13, f.wavePeriod);
    frame[15] = char(f.status);
    // The countdown byte is present in the long frame alone, so the wave height, roll and pitch
    // sit one byte earlier in the short one, which has no real-time direction either.
    if (length == 27) {
        frame[16] = char(f.countdown);
        put16(frame, 17, f.waveHeight);
        put16(frame, 19, quint16(f.roll));
        put16(frame, 21, quint16(f.pitch));
        put16(frame, 23, f.realtimeDirection);
    } else {
        put16(frame, 16, f.waveHeight);
        put16(frame, 18, quint16(f.roll));
        put16(frame, 20, quint16(f.pitch));
    }
    quint32 sum = 0;
    // Leaves out the two start bytes and the sum's own place. The 23 bytes of a long frame add up
    // to 5865 at most, so the 16 bits cannot overflow.
    for (int i = 2; i <= length - 3; ++i)
        sum += quint8(frame[i]);
    put16(frame, length - 2, quint16(sum));
    return frame;
}

QByteArray framedSentence(const QByteArray &body)
{
    quint8 x = 0;
    for (int i = 1; i < body.size(); ++i)
        x ^= quint8(body.at(i));
    // Padded to two digits: a checksum of 5 is written as "05".
    return body + '*' + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
}
