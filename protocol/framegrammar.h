#pragma once

// The binary live frame the sensor streams while its dynamic wave display is
// on, as one definition for everything that reads the byte stream (the
// sentence assembler steps over frames, the live-frame decoder takes them):
//
//   0xB5 0x5B, the frame's length (27 or 24), the fields big-endian, and a
//   16-bit checksum, big-endian, in the last two bytes: the sum of the length
//   and of every byte from position 3 to length - 3.
//
// Which length a sensor sends follows from its factory number. Everything
// here is pure and constexpr; the state machines that meet a frame one byte
// at a time, across reads, keep their own state.

#include <QtGlobal>

namespace FrameGrammar
{

constexpr quint8 Head0 = 0xB5;
constexpr quint8 Head1 = 0x5B;
constexpr int HeaderLength = 3; // the two head bytes and the length byte
constexpr int ChecksumLength = 2;

constexpr int LongLength = 27;
constexpr int ShortLength = 24;
constexpr qint32 LongFrameFactoryId = 30133000; // above it: long frames

// The length of the frames the sensor with `factoryId` sends.
constexpr int lengthFor(qint32 factoryId)
{
    return factoryId > LongFrameFactoryId ? LongLength : ShortLength;
}

// Whether a length byte is that of a frame of either length.
constexpr bool isLength(quint8 byte)
{
    return byte == LongLength || byte == ShortLength;
}

// Whether three bytes are the header of a frame `length` bytes long.
constexpr bool isHeader(quint8 b0, quint8 b1, quint8 b2, int length)
{
    return b0 == Head0 && b1 == Head1 && b2 == length;
}

// The bytes of a frame after its header, once the header is known.
constexpr int bodyLength(int length)
{
    return length - HeaderLength;
}

// Whether the byte at `position` of a frame `length` bytes long is summed
// into its checksum.
constexpr bool isSummed(int position, int length)
{
    return position >= HeaderLength && position < length - ChecksumLength;
}

// The checksum a whole frame carries in its last two bytes.
constexpr quint16 carriedChecksum(const quint8 *frame, int length)
{
    return static_cast<quint16>((frame[length - 2] << 8) | frame[length - 1]);
}

// Whether a whole frame is good: `summed` is the 16-bit sum of its summed
// bytes, `carried` the checksum it carries.
constexpr bool isGood(quint16 summed, int length, quint16 carried)
{
    return static_cast<quint16>(summed + length) == carried;
}

} // namespace FrameGrammar
