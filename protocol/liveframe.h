#pragma once

// Binary live frames streamed while the sensor's dynamic wave display is on
// (their grammar is in framegrammar.h): the decoder finds them in the bytes of
// each read and returns what they hold; it writes no shared state.

#include "framegrammar.h"
#include "livesample.h"
#include "sampleclock.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// The fields of one good frame, as the sensor sent them.
struct LiveFrame {
    bool isLong = false;
    quint8 year = 0;
    quint8 month = 0;
    quint8 day = 0;
    quint8 hour = 0;
    quint8 minute = 0;
    quint8 second = 0;
    quint16 waveDirection = 0;     // direction of the last wave, 0.01 degree
    qint16 realtimeHeight = 0;     // mm, the sensor's sign
    quint16 wavePeriod = 0;        // period of the last wave, ms
    quint8 status = 0;             // work state in the top two bits
    quint16 waveHeight = 0;        // height of the last wave
    qint16 roll = 0;               // attitude
    qint16 pitch = 0;              // attitude
    quint8 countdown = 0;          // long frames only
    quint16 realtimeDirection = 0; // long frames only, 0.01 degree
};

struct LiveFrameDecoder {
    static constexpr int LongLength = FrameGrammar::LongLength;
    static constexpr int ShortLength = FrameGrammar::ShortLength;
    static constexpr qint32 LongFrameFactoryId = FrameGrammar::LongFrameFactoryId;

    static int frameLength(qint32 factoryId) { return FrameGrammar::lengthFor(factoryId); }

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

        // What the shared sensor state takes from these bytes (the settings
        // page's receive path stores it):
        bool bytesSeen = false;      // at least one byte came
        LiveFrame lastGood;          // the last good frame, when goodFrames > 0
        quint8 workState = 0;        // 1..3, of the last good frame whose status tells one
        int badAfterLastGood = 0;    // bad frames after the last good one (all when none)
        bool lastFrameGood = false;  // of the frames completed, the last one was good
        bool endsOnBadFrame = false; // the last byte completed a bad frame
    };

    // Feeds the bytes of one read, looking for frames of the length the
    // sensor with `factoryId` sends.
    Result feed(const QByteArray &bytes, qint32 factoryId);

    // Forgets a partly assembled frame; the next byte starts a header search.
    void restart();

    // The sample values of the frame last stored in senser_data.
    static LiveSample sampleOf(bool longFrame);

private:
    bool badSinceGood = false; // a bad frame came after the last good one
};
