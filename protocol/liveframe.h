#pragma once

// Binary live frames streamed while the sensor's dynamic wave display is on:
// 0xB5 0x5B, the length (27 or 24), the fields big-endian, a 16-bit sum.

#include "livesample.h"
#include "sampleclock.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

struct LiveFrameDecoder {
    static constexpr int LongLength = 27;
    static constexpr int ShortLength = 24;
    static constexpr qint32 LongFrameFactoryId = 30133000; // above it: long frames

    static int frameLength(qint32 factoryId)
    {
        return factoryId > LongFrameFactoryId ? LongLength : ShortLength;
    }

    quint8 Live_Buf[LongLength] = {};
    int Live_Count = 0;  // frame bytes stored; 0 while searching for the header
    int Live_Search = 0; // fill of the three-byte header window
    quint16 Live_Sum = 0;

    struct Result {
        int goodFrames = 0;
        int badFrames = 0;
        int goodLongFrames = 0; // each of them answers a pending command
        // One sample per good frame, in order, without its time; `frames`
        // tells each one's place among the frames completed by these bytes.
        QVector<LiveSample> samples;
        QVector<SampleClock::ReadFrame> frames;
    };

    // Feeds the bytes of one read. Good frames go into senser_data and set
    // frame_valid_flag; bad ones count in bad_frame_count. Sets
    // frame_data_flowing on every byte.
    Result feed(const QByteArray &bytes, qint32 factoryId);

    // Forgets a partly assembled frame; the next byte starts a header search.
    void restart();

    // The sample values of the frame just stored in senser_data.
    static LiveSample sampleOf(bool longFrame);

private:
    bool badSinceGood = false; // a bad frame came after the last good one
};
