// Assembly of received chunks into sentences: every stream gives the same
// sentences however the port cuts it, text outside "$" ... CR LF never gets
// in, live frames are stepped over, and the buffer stays bounded.

#include "testenv.h"

#include "logcapture.h"
#include "rxassembly.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

namespace
{

// The check digits are never put to the test here: rows further down end in "*00" and are still
// expected to complete, so the assembler looks at the form of a line and leaves the sum to others.
const QByteArray Calibrated("$UDMSC,SUCCE*23\r\n");
const QByteArray Result("$UDWCR,1.25,6.5,0.80,5.9,1.02,6.2,0.55,5.1,90.0,123*5A\r\n");
const QByteArray NoResult("$UDWNO*47\r\n");

// A live frame of `length` bytes whose body is `body`, repeated to fill it.
QByteArray frame(int length, const QByteArray &body)
{
    // `length` counts the whole frame, the three header bytes included, and must fit in one byte.
    // The body index starts at 0 for the byte at position 3. With the 17-byte NastyBody, a 27-byte
    // frame holds the body once plus its first 7 bytes; a 24-byte frame holds it once plus 4. No
    // sum is added at the end, as the assembler steps over a frame by its length byte.
    QByteArray f("\xB5\x5B");
    f += char(length);
    while (f.size() < length)
        f += body.at((f.size() - 3) % body.size());
    return f;
}

// Holds a complete sentence on purpose: if a frame were ever read as text, an extra "$UDWNO*47"
// would turn up in the results.
const QByteArray NastyBody("$*\r\n$UDWNO*47\r\n*\r");

QStringList readAll(RxAssembly &rx, const QByteArrayList &chunks)
{
    QStringList out;
    for (const QByteArray &chunk : chunks)
        out += rx.feed(chunk);
    return out;
}

QByteArrayList piecesOf(const QByteArray &bytes, int size)
{
    // The last piece may be shorter. `size` must be above zero, or the loop never advances.
    QByteArrayList pieces;
    for (int at = 0; at < bytes.size(); at += size)
        pieces << bytes.mid(at, size);
    return pieces;
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row starts with the log line
// switched off and leaves default filter rules behind.
class TestRxAssembly : public QObject
{
    Q_OBJECT

private slots:
    // Every completion writes a "ReadData" line; only one test looks at it.
    void init() { QLoggingCategory::setFilterRules("default.debug=false"); }
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void streams_data();
    void streams();
    void readyFlagAndLastSentence();
    void logsEachCompletedSentence();
    void frameSpansReads();
    void manySentencesInSmallReads_data();
    void manySentencesInSmallReads();
    void cap_data();
    void cap();
    void endlessInputStaysBounded();
};

void TestRxAssembly::streams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("sentences");

    const QString calibrated = QString::fromLatin1(Calibrated);
    const QString noResult = QString::fromLatin1(NoResult);
    const QString result = QString::fromLatin1(Result);

    QTest::newRow("one sentence") << Calibrated << QStringList{calibrated};
    QTest::newRow("two sentences") << NoResult + Calibrated << QStringList{noResult, calibrated};
    QTest::newRow("text before $ is dropped")
        << "junk*\r\n" + Calibrated << QStringList{calibrated};
    // A second "$" restarts the sentence, so a line that lost its end costs only itself and not
    // the one after it.
    QTest::newRow("a $ drops what was gathered")
        << "$UDWCR,1.2" + NoResult << QStringList{noResult};
    QTest::newRow("a line without * is dropped")
        << "$UDWNO\r\n" + Calibrated << QStringList{calibrated};
    QTest::newRow("text after the line end belongs to nothing") << Calibrated + "tail*00\r\n"
                                                                << QStringList{calibrated};
    QTest::newRow("CR or LF alone do not end a line")
        << QByteArray("$UD\rX\nY*00\r\n") << QStringList{"$UD\rX\nY*00\r\n"};
    QTest::newRow("CR CR LF") << QByteArray("$A*00\r\r\n") << QStringList{"$A*00\r\r\n"};
    // 7 + 70 + 5 = 82 characters.
    QTest::newRow("longer than 69 still completes")
        << "$UDWCR," + QByteArray(70, '1') + "*00\r\n"
        << QStringList{"$UDWCR," + QString(70, '1') + "*00\r\n"};
    // The length is given because construction from a plain literal would stop at the zero byte.
    // The rest of the line still has "*" and CR LF, yet must not come out as a shortened sentence.
    QTest::newRow("zero byte damages the line")
        << QByteArray("$UDW\0NO*47\r\n", 12) + Calibrated << QStringList{calibrated};
    QTest::newRow("zero byte between sentences")
        << NoResult + QByteArray(1, '\0') + Calibrated << QStringList{noResult, calibrated};
    // One character in two bytes: a cut between them must not spoil the decoding.
    QTest::newRow("text is UTF-8")
        << QByteArray("$\xc3\x84*00\r\n") << QStringList{QString::fromUtf8("$\xc3\x84*00\r\n")};

    // Live frames, whose bytes may look like text.
    for (int length : {27, 24}) {
        const QByteArray f = frame(length, NastyBody);
        QTest::addRow("%d-byte frame between sentences", length)
            << NoResult + f + Calibrated << QStringList{noResult, calibrated};
        QTest::addRow("%d-byte frame first", length) << f + f + Result << QStringList{result};
        QTest::addRow("%d-byte frame inside a sentence", length) << "$UDW" + f + "NO*47\r\n"
                                                                 << QStringList{noResult};
        // The second 0xB5 has to be taken as a possible header start of its own; otherwise the
        // frame is missed and its body is read as text.
        QTest::addRow("%d-byte frame after 0xB5", length)
            << "\xB5" + f + NoResult << QStringList{noResult};
        QTest::addRow("%d-byte frame with a zero byte", length)
            << frame(length, QByteArray("$\0*\r\n", 5)) + NoResult << QStringList{noResult};
    }
    // 0x19 is 25, neither 24 nor 27. Skipping 25 bytes here would swallow the 11-byte sentence
    // that follows.
    QTest::newRow("frame header of another length is no frame")
        << QByteArray("\xB5\x5B\x19") + NoResult << QStringList{noResult};
    QTest::newRow("0xB5 then $") << "\xB5" + NoResult << QStringList{noResult};
    QTest::newRow("0xB5 0x5B then $") << "\xB5\x5B" + NoResult << QStringList{noResult};
    // The two header bytes are only known to be text once "X" arrives, so they must then go back
    // into the sentence in their place. 0xB5 alone is not valid UTF-8, hence the expected text is
    // decoded the same way.
    QTest::newRow("broken header inside a sentence is text")
        << QByteArray("$UD\xB5\x5BX*00\r\n")
        << QStringList{QString::fromUtf8("$UD\xB5\x5BX*00\r\n")};
    QTest::newRow("noise all around") << QByteArray("\x01\x7F\xFE") + NoResult + "\x13\xB5\x5B" +
                                             frame(27, NastyBody) + "zz" + Calibrated + "\xB5"
                                      << QStringList{noResult, calibrated};
}

void TestRxAssembly::streams()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, sentences);

    {
        RxAssembly rx;
        QCOMPARE(readAll(rx, {stream}), sentences);
    }
    // Every cut into two non-empty parts, each with a fresh assembler, so that state lost at one
    // particular boundary is pinned to its position.
    for (int split = 1; split < stream.size(); ++split) {
        RxAssembly rx;
        const QStringList got = readAll(rx, {stream.left(split), stream.mid(split)});
        QVERIFY2(got == sentences, qPrintable(QStringLiteral("split at %1").arg(split)));
    }
    {
        RxAssembly rx;
        QCOMPARE(readAll(rx, piecesOf(stream, 1)), sentences);
    }
    // Empty reads change nothing, and nothing is left over afterwards.
    RxAssembly rx;
    QCOMPARE(readAll(rx, {QByteArray(), stream, QByteArray()}), sentences);
    // A skip count or half header left from the stream would eat into this sentence.
    QCOMPARE(rx.feed(Calibrated), QStringList{QString::fromLatin1(Calibrated)});
}

void TestRxAssembly::readyFlagAndLastSentence()
{
    RxAssembly rx;
    rx.feed("$UDW");
    QCOMPARE(rx.Rx_Ready, quint8(0));
    QVERIFY(rx.inSentence());
    QCOMPARE(rx.Rx_Buffer, QStringLiteral("$UDW"));

    // A read that completes two sentences and starts a third.
    rx.feed("NO*47\r\n" + Calibrated + "$UD");
    // The flag and Rx_Sentence describe the last read only: of the two sentences completed here
    // just the newer is kept, so a caller that needs both must use the list feed() returns.
    QCOMPARE(rx.Rx_Ready, quint8(1));
    QCOMPARE(rx.Rx_Sentence, QString::fromLatin1(Calibrated));
    QCOMPARE(rx.Rx_Buffer, QStringLiteral("$UD"));

    // Reads that complete nothing clear the flag and keep the last sentence.
    rx.feed("WCR");
    QCOMPARE(rx.Rx_Ready, quint8(0));
    rx.feed(QByteArray());
    QCOMPARE(rx.Rx_Ready, quint8(0));
    QCOMPARE(rx.Rx_Sentence, QString::fromLatin1(Calibrated));
}

void TestRxAssembly::logsEachCompletedSentence()
{
    // Undoes the rule set by init(), which would suppress the lines under test.
    QLoggingCategory::setFilterRules(QString());
    LogCapture log;
    RxAssembly rx;
    rx.feed("$UDMSC,SU");
    rx.feed("CCE*23\r\n$UDWNO*47\r\n");
    // One line per sentence, not per read: the second read completes both. The raw strings match
    // the debug output, where CR and LF appear as escapes.
    QCOMPARE(LogCapture::lines(),
             (QStringList{R"(ReadData "$UDMSC,SUCCE*23\r\n")", R"(ReadData "$UDWNO*47\r\n")"}));
}

void TestRxAssembly::frameSpansReads()
{
    RxAssembly rx;
    const QByteArray f = frame(27, NastyBody);
    QVERIFY(rx.feed(f.left(2) + QByteArray()).isEmpty());
    QVERIFY(rx.feed(f.mid(2, 10)).isEmpty());
    // 2 + 10 bytes are in, so 15 remain.
    QCOMPARE(rx.frameBytesToSkip(), 27 - 12);
    QVERIFY(rx.feed(f.mid(12)).isEmpty());
    QCOMPARE(rx.frameBytesToSkip(), 0);
    QVERIFY(!rx.inSentence());
    QCOMPARE(rx.feed(NoResult), QStringList{QString::fromLatin1(NoResult)});

    // A frame cut off by a closed link is not stepped over into the next.
    for (int cut : {1, 2, 10}) {
        // With 10 bytes in, 17 would still be skipped, more than the 11 of NoResult; forgetFrame()
        // is what saves that sentence. Cuts of 1 and 2 stop before the length byte.
        rx.feed(f.left(cut));
        rx.forgetFrame();
        QCOMPARE(rx.feed(NoResult), QStringList{QString::fromLatin1(NoResult)});
    }
}

void TestRxAssembly::manySentencesInSmallReads_data()
{
    QTest::addColumn<int>("readSize"); // 0: random sizes from 1 to 16
    QTest::addColumn<bool>("withFrames");
    QTest::newRow("8-byte reads") << 8 << false;
    QTest::newRow("1-byte reads") << 1 << false;
    QTest::newRow("random reads") << 0 << false;
    QTest::newRow("8-byte reads, frames between") << 8 << true;
    QTest::newRow("1-byte reads, frames between") << 1 << true;
    QTest::newRow("random reads, frames between") << 0 << true;
}

void TestRxAssembly::manySentencesInSmallReads()
{
    QFETCH(int, readSize);
    QFETCH(bool, withFrames);

    const QByteArrayList kinds = {Calibrated, Result, NoResult,
                                  "$UDGSC,2,600,1,1,0,30133001,ODV-0001*2C\r\n", "$UDSMS,1*5A\r\n"};
    QByteArray stream;
    QStringList expected;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray &s = kinds.at(i % kinds.size());
        stream += s;
        expected << QString::fromLatin1(s);
        if (withFrames)
            stream += frame(i % 2 ? 27 : 24, NastyBody);
    }

    // A fixed seed keeps the random read sizes the same on every run.
    QRandomGenerator random(42);
    RxAssembly rx;
    QStringList got;
    for (int at = 0; at < stream.size();) {
        // The upper bound is exclusive, so sizes run from 1 to 16.
        const int size = readSize > 0 ? readSize : random.bounded(1, 17);
        got += rx.feed(stream.mid(at, size));
        at += size;
    }
    // Compared first, so that a lost or doubled sentence shows as a plain count.
    QCOMPARE(got.size(), 1000);
    QCOMPARE(got, expected);
}

void TestRxAssembly::cap_data()
{
    QTest::addColumn<int>("bodyLength"); // characters between "$" and "*00\r\n"
    QTest::addColumn<bool>("completes");
    // Takes off the "$" and the five characters of "*00\r\n", which makes the whole line exactly
    // BufferCap long. With one more body character it is the final LF that no longer fits, and the
    // line is dropped.
    const int fits = RxAssembly::BufferCap - 1 - 5;
    QTest::newRow("exactly the cap") << fits << true;
    QTest::newRow("one over the cap") << fits + 1 << false;
    QTest::newRow("far over the cap") << 3 * RxAssembly::BufferCap << false;
}

void TestRxAssembly::cap()
{
    QFETCH(int, bodyLength);
    QFETCH(bool, completes);

    const QByteArray line = "$" + QByteArray(bodyLength, 'x') + "*00\r\n";
    // The cap must act the same within one large read as across many small ones.
    for (int readSize : {1, 100, int(line.size())}) {
        RxAssembly rx;
        QStringList got;
        for (int at = 0; at < line.size(); at += readSize) {
            got += rx.feed(line.mid(at, readSize));
            QVERIFY(rx.Rx_Buffer.size() <= RxAssembly::BufferCap);
        }
        QCOMPARE(got.size(), completes ? 1 : 0);
        if (completes)
            QCOMPARE(got.first().size(), RxAssembly::BufferCap);
        // The next "$" starts afresh.
        QCOMPARE(rx.feed(NoResult), QStringList{QString::fromLatin1(NoResult)});
    }
}

void TestRxAssembly::endlessInputStaysBounded()
{
    RxAssembly rx;
    rx.feed("$UDWCR,");
    const QByteArray chunk(100, 'x');
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(rx.feed(chunk).isEmpty());
        QVERIFY(rx.Rx_Buffer.size() <= RxAssembly::BufferCap);
    }
    // Passing the cap gives up the sentence altogether, so the line end fed next has nothing to
    // complete.
    QVERIFY(!rx.inSentence());
    QVERIFY(rx.feed("*00\r\n").isEmpty());
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here
// after it.
ODV_TEST_MAIN(TestRxAssembly)
#include "test_rxassembly.moc"
