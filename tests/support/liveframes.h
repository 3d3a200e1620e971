#pragma once

// Live frames as the sensor sends them, for tests that feed the settings page
// over a pseudo-terminal.

#include <QByteArray>
#include <QtGlobal>

struct LiveFrameFields {
    quint8 year = 20, month = 8, day = 22, hour = 7, minute = 53, second = 23;
    quint16 waveDirection = 34800;
    qint16 realtimeHeight = -1234;
    quint16 wavePeriod = 8500;
    quint8 status = 0x45; // work state 1, GPS 1
    quint8 countdown = 40;
    quint16 waveHeight = 9779;
    qint16 roll = 0;
    qint16 pitch = 0;
    quint16 realtimeDirection = 27000;
};

// 0xB5 0x5B, the length (27 or 24), the fields big-endian, and the 16-bit sum
// of bytes 2 to length - 3.
QByteArray liveFrame(int length, const LiveFrameFields &fields = LiveFrameFields());

// body + "*", the XOR checksum of the characters after the "$", CR LF.
QByteArray framedSentence(const QByteArray &body);
