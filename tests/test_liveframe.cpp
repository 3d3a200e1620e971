// Live frames: both lengths decoded field by field, assembly across reads,
// header search, checksum failures and the work-state mapping.

#include "testenv.h"

#include "liveframe.h"
#include "senserdata.h"
#include "setting.h"

namespace
{

// The two ids are neighbours on purpose. 30133001 is the lowest id that selects 27-byte frames and
// 30133000 the highest that selects 24, so tests using the pair also hold the boundary in place.
const qint32 LongId = 30133001;
const qint32 ShortId = 30133000;

// The defaults differ from one another, so two fields decoded from each other's bytes show up as a
// mismatch. 34800, 54321 and 35999 lie above 32767 and would turn negative if read as signed,
// while height, roll and pitch are negative and would turn large if read as unsigned.
struct Fields {
    quint8 year = 20, month = 8, day = 22, hour = 7, minute = 53, second = 23;
    quint16 waveDirection = 34800;
    qint16 realtimeHeight = -1234;
    quint16 wavePeriod = 8500;
    quint8 status = 0x45; // work state 1, GPS 1, backup 1
    quint8 countdown = 200;
    quint16 waveHeight = 54321;
    qint16 roll = -4500;
    qint16 pitch = -90;
    quint16 realtimeDirection = 35999;
};

// Writes high byte first: 34800 is 0x87F0, so 0x87 goes to `at` and 0xF0 to `at + 1`. The array
// must already reach `at + 1`; makeFrame sizes it before the first call.
void put16(QByteArray &frame, int at, quint16 value)
{
    frame[at] = char(value >> 8);
    frame[at + 1] = char(value & 0xFF);
}

// A frame as the sensor sends it: the checksum is the 16-bit sum of bytes 2 to
// L-3, big-endian, in the last two bytes.
QByteArray makeFrame(int length, const Fields &f = Fields())
{
    QByteArray frame(length, '\0');
    frame[0] = char(0xB5);
    frame[1] = char(0x5B);
    // This byte does double duty: it completes the three-byte header the decoder searches for
    // (0x1B for 27, 0x18 for 24) and it is the first byte of the checksum.
    frame[2] = char(length);
    frame[3] = char(f.year);
    frame[4] = char(f.month);
    frame[5] = char(f.day);
    frame[6] = char(f.hour);
    frame[7] = char(f.minute);
    frame[8] = char(f.second);
    put16(frame, 9, f.waveDirection);
    // The cast keeps the two's complement bits: -1234 becomes 64302, sent as FB 2E. The decoder
    // has to turn them back into a signed value.
    put16(frame, 11, quint16(f.realtimeHeight));
    put16(frame, 13, f.wavePeriod);
    frame[15] = char(f.status);
    // The layouts part at byte 16. The long frame puts the countdown there, which moves height,
    // roll and pitch one byte on, and it adds the realtime direction at 23 and 24. Those three
    // bytes are the whole difference between 27 and 24; for a short frame the two extra members of
    // f are ignored.
    if (length == LiveFrameDecoder::LongLength) {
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
    // Runs over bytes 2 to 24 of a long frame and 2 to 21 of a short one, so every field must be
    // in place first. The quint8 cast matters where char is signed: 0x87 would otherwise add -121
    // instead of 135. At most 23 * 255 = 5865 is reached, so narrowing to 16 bits loses nothing.
    for (int i = 2; i <= length - 3; ++i)
        sum += quint8(frame[i]);
    put16(frame, length - 2, quint16(sum));
    return frame;
}

// Feeds the decoder and stores what it returns, as the settings page does.
LiveFrameDecoder::Result feedStored(LiveFrameDecoder &decoder, const QByteArray &bytes, qint32 id)
{
    // Tests that look at senser_data or the global flags need both steps, feed and then store. The
    // store also runs when no frame was completed, so partial, bad and unmatched input goes
    // through it too.
    const LiveFrameDecoder::Result result = decoder.feed(bytes, id);
    Setting::storeLive(result);
    return result;
}

// Common fields of both lengths.
void compareCommon(const Fields &f)
{
    // Countdown and Realtime_Direction are left out because a short frame does not carry them, and
    // Work_State because it can depend on its earlier value. A failing QCOMPARE returns from this
    // helper only; the calling test is marked failed but runs on.
    const SenserData &d = senser_data;
    QCOMPARE(d.Time_Year, f.year);
    QCOMPARE(d.Time_Month, f.month);
    QCOMPARE(d.Time_Day, f.day);
    QCOMPARE(d.Time_Hour, f.hour);
    QCOMPARE(d.Time_Minute, f.minute);
    QCOMPARE(d.Time_Second, f.second);
    QCOMPARE(d.Wave_Direction, f.waveDirection);
    QCOMPARE(d.Realtime_Height, f.realtimeHeight);
    QCOMPARE(d.Wave_Period, f.wavePeriod);
    QCOMPARE(d.Status_Byte, f.status);
    QCOMPARE(d.Wave_Height, f.waveHeight);
    QCOMPARE(d.Attitude_Roll, f.roll);
    QCOMPARE(d.Attitude_Pitch, f.pitch);
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the one
// with the same name before the suffix.
class TestLiveFrame : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so counts and flags left by
    // one row cannot satisfy the checks of the next.
    void init() { resetSharedState(); }

    void frameLength_data();
    void frameLength();
    void decodesLongFrame();
    void decodesShortFrame_data();
    void decodesShortFrame();
    void extremeValues_data();
    void extremeValues();
    void splitAcrossReads_data();
    void splitAcrossReads();
    void otherGenerationGivesNothing_data();
    void otherGenerationGivesNothing();
    void badFrames_data();
    void badFrames();
    void badFrameCountLimit();
    void workState_data();
    void workState();
    void garbageBetweenFrames();
    void lengthChangeMidFrame();
    void restartDropsPartialFrame();
};

void TestLiveFrame::frameLength_data()
{
    QTest::addColumn<qint32>("factoryId");
    QTest::addColumn<int>("length");
    QTest::newRow("not yet synchronised") << 0 << 24;
    QTest::newRow("last short generation") << ShortId << 24;
    QTest::newRow("first long generation") << LongId << 27;
    // Guards the signed comparison: -5 read as unsigned would be a huge id and would select 27.
    QTest::newRow("negative") << -5 << 24;
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << 27;
}

void TestLiveFrame::frameLength()
{
    QFETCH(qint32, factoryId);
    QFETCH(int, length);
    QCOMPARE(LiveFrameDecoder::frameLength(factoryId), length);

    // The decoder looks for the header with that length byte.
    LiveFrameDecoder decoder;
    // makeFrame writes `length` into the header, so a good frame shows that feed() derives the
    // same length from the id as frameLength() does.
    QCOMPARE(feedStored(decoder, makeFrame(length), factoryId).goodFrames, 1);
}

void TestLiveFrame::decodesLongFrame()
{
    const Fields f;
    // Starts above zero so that the later check for 0 proves that a good frame resets the count.
    bad_frame_count = 7;
    LiveFrameDecoder decoder;
    const auto result = feedStored(decoder, makeFrame(27, f), LongId);

    QCOMPARE(result.goodFrames, 1);
    QCOMPARE(result.goodLongFrames, 1);
    QCOMPARE(result.badFrames, 0);
    compareCommon(f);
    QCOMPARE(senser_data.Countdown, f.countdown);
    // The field is compared as a float. Every 16-bit integer is exact in a float, so equality
    // needs no tolerance.
    QCOMPARE(senser_data.Realtime_Direction, 35999.0f);
    // Status 0x45 has 01 as its top two bits, which maps to work state 1.
    QCOMPARE(senser_data.Work_State, quint8(1));
    QCOMPARE(bad_frame_count, quint8(0));
    QCOMPARE(frame_valid_flag, quint8(1));
    QCOMPARE(frame_data_flowing, quint8(1));
    // After a complete frame both counters are back at zero, ready to search for the next header.
    QCOMPARE(decoder.Live_Count, 0);
    QCOMPARE(decoder.Live_Search, 0);
}

void TestLiveFrame::decodesShortFrame_data()
{
    QTest::addColumn<qint32>("factoryId");
    QTest::newRow("factory 30133000") << ShortId;
    QTest::newRow("factory 0") << 0;
}

void TestLiveFrame::decodesShortFrame()
{
    QFETCH(qint32, factoryId);
    // The short frame carries neither of these; they keep whatever they held.
    senser_data.Countdown = 77;
    senser_data.Realtime_Direction = 1234.5f;

    Fields f;
    f.waveDirection = 100;
    f.realtimeHeight = -1;
    f.roll = 12000;
    f.pitch = -32768;
    f.status = 0x8E;
    LiveFrameDecoder decoder;
    const auto result = feedStored(decoder, makeFrame(24, f), factoryId);

    QCOMPARE(result.goodFrames, 1);
    // goodFrames counts both lengths, goodLongFrames only the 27-byte ones.
    QCOMPARE(result.goodLongFrames, 0);
    compareCommon(f);
    QCOMPARE(senser_data.Countdown, quint8(77));
    QCOMPARE(senser_data.Realtime_Direction, 1234.5f);
    QCOMPARE(frame_valid_flag, quint8(1));
}

void TestLiveFrame::extremeValues_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<quint16>("raw");
    QTest::addColumn<qint16>("signedValue");
    // Each row gives one bit pattern with both of its readings, for example 0x8000 as 32768
    // unsigned and -32768 signed.
    for (int length : {24, 27}) {
        const char *name = length == 27 ? "long" : "short";
        QTest::addRow("%s 0x0000", name) << length << quint16(0) << qint16(0);
        QTest::addRow("%s 0x7FFF", name) << length << quint16(0x7FFF) << qint16(32767);
        QTest::addRow("%s 0x8000", name) << length << quint16(0x8000) << qint16(-32768);
        QTest::addRow("%s 0xFFFF", name) << length << quint16(0xFFFF) << qint16(-1);
        // Here only the low byte is above 0x7F. If it were added as a signed char, 0x1200 - 2
        // would give 0x11FE instead of 0x12FE.
        QTest::addRow("%s 0x12FE", name) << length << quint16(0x12FE) << qint16(0x12FE);
    }
}

void TestLiveFrame::extremeValues()
{
    QFETCH(int, length);
    QFETCH(quint16, raw);
    QFETCH(qint16, signedValue);

    Fields f;
    f.waveDirection = raw;
    // The cast and the one in makeFrame cancel out, so the same 16 bits travel in the signed and
    // the unsigned fields; the expected values then differ only by how they are read.
    f.realtimeHeight = qint16(raw);
    f.wavePeriod = raw;
    f.waveHeight = raw;
    f.roll = qint16(raw);
    f.pitch = qint16(raw);
    f.realtimeDirection = raw;
    LiveFrameDecoder decoder;
    QCOMPARE(feedStored(decoder, makeFrame(length, f), length == 27 ? LongId : ShortId).goodFrames,
             1);

    QCOMPARE(senser_data.Wave_Direction, raw);
    QCOMPARE(senser_data.Wave_Period, raw);
    QCOMPARE(senser_data.Wave_Height, raw);
    QCOMPARE(senser_data.Realtime_Height, signedValue);
    QCOMPARE(senser_data.Attitude_Roll, signedValue);
    QCOMPARE(senser_data.Attitude_Pitch, signedValue);
    if (length == 27)
        QCOMPARE(senser_data.Realtime_Direction, float(raw)); // unsigned, never negative
}

void TestLiveFrame::splitAcrossReads_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("split");
    // Covers every cut that leaves both parts non-empty: 1 to 23 for short frames and 1 to 26 for
    // long ones, 49 rows in all.
    for (int length : {24, 27})
        for (int split = 1; split < length; ++split)
            QTest::addRow("%d bytes, split at %d%s", length, split,
                          split < 3 ? " (in the header)" : "")
                << length << split;
}

void TestLiveFrame::splitAcrossReads()
{
    QFETCH(int, length);
    QFETCH(int, split);
    const qint32 id = length == 27 ? LongId : ShortId;
    const Fields f;
    const QByteArray frame = makeFrame(length, f);

    LiveFrameDecoder decoder;
    // Even with a single byte still to come, nothing may be reported and the valid flag must stay
    // 0.
    QCOMPARE(feedStored(decoder, frame.left(split), id).goodFrames, 0);
    QCOMPARE(frame_valid_flag, quint8(0));
    const auto result = feedStored(decoder, frame.mid(split), id);
    QCOMPARE(result.goodFrames, 1);
    QCOMPARE(result.badFrames, 0);
    compareCommon(f);

    // Three reads, the middle one a single byte.
    resetSharedState();
    // A new decoder, with the stored fields cleared just before, keeps the first pass from making
    // the comparison below succeed.
    LiveFrameDecoder three;
    // With split 1 this read is empty, so the row also checks that feeding zero bytes does no harm
    // to the frame that follows.
    feedStored(three, frame.left(split - 1), id);
    feedStored(three, frame.mid(split - 1, 1), id);
    QCOMPARE(feedStored(three, frame.mid(split), id).goodFrames, 1);
    compareCommon(f);
}

void TestLiveFrame::otherGenerationGivesNothing_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<qint32>("factoryId");
    QTest::newRow("long frames, short sensor id") << 27 << ShortId;
    QTest::newRow("short frames, long sensor id") << 24 << LongId;
}

void TestLiveFrame::otherGenerationGivesNothing()
{
    QFETCH(int, length);
    QFETCH(qint32, factoryId);

    LiveFrameDecoder decoder;
    // Three frames in a row rule out a decoder that is merely waiting for more bytes: 81 or 72
    // bytes are ample for a frame of either length.
    const QByteArray stream = makeFrame(length) + makeFrame(length) + makeFrame(length);
    const auto result = feedStored(decoder, stream, factoryId);
    QCOMPARE(result.goodFrames, 0);
    QCOMPARE(result.badFrames, 0); // the header never matches
    // The frames carry 34800 here, so 0 shows that nothing was stored.
    QCOMPARE(senser_data.Wave_Direction, quint16(0));
    QCOMPARE(frame_valid_flag, quint8(0));
    QCOMPARE(frame_data_flowing, quint8(1)); // bytes did arrive
}

void TestLiveFrame::badFrames_data()
{
    QTest::addColumn<int>("length");
    // Positions start at 3 because byte 2 belongs to the header: changing it would leave no frame
    // to judge rather than a bad one. For 27 bytes the rows are 3, 24, 25 and 26.
    QTest::addColumn<int>("position"); // byte changed after the checksum was made
    for (int length : {24, 27}) {
        const char *name = length == 27 ? "long" : "short";
        QTest::addRow("%s, first summed byte", name) << length << 3;
        QTest::addRow("%s, last summed byte", name) << length << length - 3;
        QTest::addRow("%s, checksum high byte", name) << length << length - 2;
        QTest::addRow("%s, checksum low byte", name) << length << length - 1;
    }
}

void TestLiveFrame::badFrames()
{
    QFETCH(int, length);
    QFETCH(int, position);
    const qint32 id = length == 27 ? LongId : ShortId;

    QByteArray frame = makeFrame(length);
    // Flipping the lowest bit shifts one byte by exactly one, so the computed and the sent
    // checksum must differ.
    frame[position] = char(frame[position] ^ 0x01);
    // Set beforehand so that the 0 checked below can only come from the bad frame.
    frame_valid_flag = 1;

    LiveFrameDecoder decoder;
    const auto result = feedStored(decoder, frame, id);
    QCOMPARE(result.goodFrames, 0);
    QCOMPARE(result.badFrames, 1);
    QCOMPARE(bad_frame_count, quint8(1));
    QCOMPARE(frame_valid_flag, quint8(0));
    QCOMPARE(senser_data.Wave_Direction, quint16(0)); // nothing stored
    QCOMPARE(senser_data.Time_Year, quint8(0));

    // The search starts again right after the bad frame.
    QCOMPARE(feedStored(decoder, makeFrame(length), id).goodFrames, 1);
    QCOMPARE(bad_frame_count, quint8(0));
}

void TestLiveFrame::badFrameCountLimit()
{
    QByteArray bad = makeFrame(27);
    // The low checksum byte is wrong by one even if it wraps, while header and data stay intact.
    // Each feed of this array is therefore one complete bad frame.
    bad[26] = char(bad[26] + 1);
    LiveFrameDecoder decoder;

    for (int i = 1; i <= 50; ++i)
        feedStored(decoder, bad, LongId);
    // Fifty bad frames in a row are still tolerated; the flowing flag drops with the 51st.
    QCOMPARE(bad_frame_count, quint8(50));
    QCOMPARE(frame_data_flowing, quint8(1));

    QCOMPARE(feedStored(decoder, bad, LongId).badFrames, 1);
    QCOMPARE(bad_frame_count, quint8(51));
    // The flag ends at 0 although 27 bytes arrived in this same feed, so passing the limit
    // outweighs the arrival of data.
    QCOMPARE(frame_data_flowing, quint8(0));
    QCOMPARE(frame_valid_flag, quint8(0));

    // Any further byte shows data arriving again.
    feedStored(decoder, QByteArray(1, 'x'), LongId);
    QCOMPARE(frame_data_flowing, quint8(1));

    // A good frame resets the count.
    QCOMPARE(feedStored(decoder, makeFrame(27), LongId).goodFrames, 1);
    QCOMPARE(bad_frame_count, quint8(0));
    QCOMPARE(frame_valid_flag, quint8(1));
    QCOMPARE(frame_data_flowing, quint8(1));
}

// The top two bits of the status select the state: 3 gives 2, 1 gives 1, and 2 keeps the old
// value. Only 0 depends on the length: it gives 3 in a short frame and keeps the old value in a
// long one.
void TestLiveFrame::workState_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<quint8>("before");
    QTest::addColumn<quint8>("after");

    for (int length : {24, 27}) {
        const char *name = length == 27 ? "long" : "short";
        QTest::addRow("%s, bits 3 -> 2", name) << length << quint8(0xC0) << quint8(1) << quint8(2);
        QTest::addRow("%s, bits 1 -> 1", name) << length << quint8(0x40) << quint8(2) << quint8(1);
        QTest::addRow("%s, bits 2 unchanged", name)
            << length << quint8(0x80) << quint8(1) << quint8(1);
        QTest::addRow("%s, bits 2 unchanged from 0", name)
            << length << quint8(0xBF) << quint8(0) << quint8(0);
        // 0x7F is 01 followed by six set bits; the result is still 1, so only the top two bits
        // count.
        QTest::addRow("%s, low bits ignored", name)
            << length << quint8(0x7F) << quint8(2) << quint8(1);
    }
    QTest::newRow("short, bits 0 -> 3") << 24 << quint8(0x0C) << quint8(1) << quint8(3);
    QTest::newRow("long, bits 0 unchanged") << 27 << quint8(0x0C) << quint8(1) << quint8(1);
}

void TestLiveFrame::workState()
{
    QFETCH(int, length);
    QFETCH(quint8, status);
    QFETCH(quint8, before);
    QFETCH(quint8, after);

    // Must come before the feed, since the rows marked unchanged expect exactly this value
    // afterwards.
    senser_data.Work_State = before;
    Fields f;
    f.status = status;
    LiveFrameDecoder decoder;
    QCOMPARE(feedStored(decoder, makeFrame(length, f), length == 27 ? LongId : ShortId).goodFrames,
             1);
    QCOMPARE(senser_data.Work_State, after);
    QCOMPARE(senser_data.Status_Byte, status);
}

void TestLiveFrame::garbageBetweenFrames()
{
    Fields first;
    // The two frames differ in second and direction, so the final comparison shows that the later
    // frame was stored last.
    first.second = 1;
    Fields second;
    second.second = 2;
    second.waveDirection = 4500;

    // Text sentences, a lone 0xB5, a broken header and a false start whose
    // window has to slide by one byte.
    QByteArray stream;
    stream += "$UDWCR,1.2,3.4*00\r\n";
    stream += "\xB5";
    stream += makeFrame(27, first);
    // Its length byte 0x18 does not match the 0x1B a long id asks for, so these three bytes must
    // be passed over without counting as a bad frame.
    stream += "\xB5\x5B\x18"; // the short header
    // The explicit length is needed because the text begins with a zero byte, which would end it
    // at once as a C string and append nothing.
    stream += QByteArray("\x00\x5B\xB5", 3);
    stream += "\xB5"; // B5 B5 5B 1B: the window slides onto the real header
    stream += makeFrame(27, second);
    stream += "trailing";

    LiveFrameDecoder decoder;
    const auto result = feedStored(decoder, stream, LongId);
    QCOMPARE(result.goodFrames, 2);
    QCOMPARE(result.goodLongFrames, 2);
    QCOMPARE(result.badFrames, 0);
    compareCommon(second);
}

void TestLiveFrame::lengthChangeMidFrame()
{
    // A synchronisation answer can change the factory number between reads.
    const QByteArray frame = makeFrame(27);
    LiveFrameDecoder decoder;
    // 26 bytes are held when the expected length falls to 24, so the count is already past the new
    // end and a test for equality with 24 would not be met.
    feedStored(decoder, frame.left(26), LongId);
    // Delivers the last byte of the long frame and ten zeros under the short id. Neither a good
    // frame nor a count of 27 or more may come of it.
    const auto result = feedStored(decoder, frame.mid(26) + QByteArray(10, '\0'), ShortId);
    QCOMPARE(result.goodFrames, 0);
    QVERIFY(decoder.Live_Count < LiveFrameDecoder::LongLength);

    decoder.restart();
    QCOMPARE(feedStored(decoder, makeFrame(24), ShortId).goodFrames, 1);
}

void TestLiveFrame::restartDropsPartialFrame()
{
    const QByteArray frame = makeFrame(27);
    LiveFrameDecoder decoder;
    feedStored(decoder, frame.left(15), LongId);
    // The count includes the three header bytes, so 15 bytes fed give 15.
    QCOMPARE(decoder.Live_Count, 15);
    decoder.restart();
    QCOMPARE(decoder.Live_Count, 0);
    QCOMPARE(decoder.Live_Search, 0);
    // The running sum has to go too; a remainder from the dropped frame would falsify the checksum
    // of the next one.
    QCOMPARE(decoder.Live_Sum, quint16(0));

    // The rest of the old frame is skipped; the next whole one decodes.
    const auto result = feedStored(decoder, frame.mid(15) + frame, LongId);
    QCOMPARE(result.goodFrames, 1);
    QCOMPARE(result.badFrames, 0);
}

ODV_TEST_MAIN(TestLiveFrame)
#include "test_liveframe.moc"
