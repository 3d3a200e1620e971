// Assembly of received chunks into sentences: the six kinds of chunk, splits,
// zero bytes, and the buffer cap with its recovery.

#include "testenv.h"

#include "rxassembly.h"

#include <QLoggingCategory>

namespace
{

const QByteArray Calibrated("$UDMSC,SUCCE*23\r\n");
const QByteArray Result("$UDWCR,1.25,6.5,0.80,5.9,1.02,6.2,0.55,5.1,90.0,123*5A\r\n");

QList<int> kinds(std::initializer_list<RxAssembly::Kind> list)
{
    QList<int> out;
    for (RxAssembly::Kind k : list)
        out << int(k);
    return out;
}

} // namespace

class TestRxAssembly : public QObject
{
    Q_OBJECT

private slots:
    // Every completion writes a "ReadData" line; only one test looks at it.
    void init() { QLoggingCategory::setFilterRules("default.debug=false"); }
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void chunkSequences_data();
    void chunkSequences();
    void splitAtEveryPosition_data();
    void splitAtEveryPosition();
    void readyFlag();
    void logsCompletedSentence();

    void capOnAppend_data();
    void capOnAppend();
    void capOnStart();
    void overflowRecovery_data();
    void overflowRecovery();
    void endlessInputStaysBounded();
};

void TestRxAssembly::chunkSequences_data()
{
    using K = RxAssembly;
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QList<int>>("expectedKinds");
    QTest::addColumn<QString>("sentence"); // last completed sentence, null if none
    QTest::addColumn<QString>("buffer");   // Rx_Buffer afterwards

    QTest::newRow("whole sentence in one read")
        << QByteArrayList{Calibrated} << kinds({K::Whole}) << QString(Calibrated) << "";
    QTest::newRow("split after $UDMSC,SU")
        << QByteArrayList{"$UDMSC,SU", "CCE*23\r\n"} << kinds({K::Start, K::End})
        << QString(Calibrated) << "";
    QTest::newRow("split just before the line end")
        << QByteArrayList{"$UDMSC,SUCCE*23", "\r\n"} << kinds({K::Start, K::LineEndNoStar})
        << QString() << "$UDMSC,SUCCE*23";
    QTest::newRow("three reads") << QByteArrayList{"$UDW", "NO", "*00\r\n"}
                                 << kinds({K::Start, K::Continue, K::End}) << "$UDWNO*00\r\n"
                                 << "";
    QTest::newRow("chunk without $ appended to an empty buffer")
        << QByteArrayList{"xyz", "*12\r\n"} << kinds({K::Continue, K::End}) << "xyz*12\r\n"
        << "";
    QTest::newRow("a start discards what was held")
        << QByteArrayList{"$UDW", "CR,1", "$UDWNO", "*00\r\n"}
        << kinds({K::Start, K::Continue, K::Start, K::End}) << "$UDWNO*00\r\n"
        << "";
    QTest::newRow("text around the sentence is kept")
        << QByteArrayList{"ab$UDWNO*00\r\ncd"} << kinds({K::Whole}) << "ab$UDWNO*00\r\ncd"
        << "";
    QTest::newRow("order of the characters is not examined")
        << QByteArrayList{"*\r\n$"} << kinds({K::Whole}) << "*\r\n$"
        << "";
    QTest::newRow("two sentences in one read are one text")
        << QByteArrayList{"$UDWNO*00\r\n$UDMSC,FAILE*2F\r\n"} << kinds({K::Whole})
        << "$UDWNO*00\r\n$UDMSC,FAILE*2F\r\n"
        << "";
    QTest::newRow("line end with $ but no star")
        << QByteArrayList{"$UD", "$UDWNO\r\n"} << kinds({K::Start, K::LineEndNoStar}) << QString()
        << "$UD";
    QTest::newRow("empty read changes nothing")
        << QByteArrayList{"$UDW", "", "NO*00\r\n"} << kinds({K::Start, K::Nothing, K::End})
        << "$UDWNO*00\r\n"
        << "";
    QTest::newRow("one byte per read never completes")
        << QByteArrayList{"$", "A", "*", "4", "1", "\r", "\n"}
        << kinds({K::Start, K::Continue, K::Continue, K::Continue, K::Continue, K::Continue,
                  K::Continue})
        << QString() << "$A*41\r\n";
    QTest::newRow("zero byte cuts a start chunk") << QByteArrayList{QByteArray("$UDW\0*00\r\n", 10)}
                                                  << kinds({K::Start}) << QString() << "$UDW";
    QTest::newRow("zero byte cuts the tail of a whole sentence")
        << QByteArrayList{QByteArray("$UDWNO*00\r\n\0$junk", 17)} << kinds({K::Whole})
        << "$UDWNO*00\r\n"
        << "";
    QTest::newRow("leading zero byte hides everything")
        << QByteArrayList{"$UDW", QByteArray("\0NO*00\r\n", 8)} << kinds({K::Start, K::Nothing})
        << QString() << "$UDW";
    QTest::newRow("zero byte cuts a continuation")
        << QByteArrayList{"$UDW", QByteArray("NO\0*00\r\n", 8), "*00\r\n"}
        << kinds({K::Start, K::Continue, K::End}) << "$UDWNO*00\r\n"
        << "";
    QTest::newRow("chunk text is UTF-8")
        << QByteArrayList{"$\xc3\x84", "*00\r\n"} << kinds({K::Start, K::End})
        << QString::fromUtf8("$\xc3\x84*00\r\n") << "";
}

void TestRxAssembly::chunkSequences()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QList<int>, expectedKinds);
    QFETCH(QString, sentence);
    QFETCH(QString, buffer);

    RxAssembly rx;
    QList<int> got;
    for (const QByteArray &chunk : chunks)
        got << int(rx.feed(chunk));
    QCOMPARE(got, expectedKinds);
    QCOMPARE(rx.Rx_Sentence, sentence);
    QCOMPARE(rx.Rx_Buffer, buffer);
    QCOMPARE(rx.Rx_Overflow, false);
}

void TestRxAssembly::splitAtEveryPosition_data()
{
    QTest::addColumn<int>("split");
    // Only one "$" (at 0) and one "*" in the sentence, and the line end last:
    // the first part always starts a sentence; the second completes it only
    // when it still holds the "*" (and so also the line end).
    const int star = Result.indexOf('*');
    for (int split = 1; split < Result.size(); ++split)
        QTest::addRow("split at %d%s", split, split <= star ? " (completes)" : "") << split;
}

void TestRxAssembly::splitAtEveryPosition()
{
    QFETCH(int, split);
    const int star = Result.indexOf('*');

    RxAssembly rx;
    QCOMPARE(rx.feed(Result.left(split)), RxAssembly::Start);
    const RxAssembly::Kind second = rx.feed(Result.mid(split));

    if (split <= star) {
        QCOMPARE(second, RxAssembly::End);
        QCOMPARE(rx.Rx_Sentence, QString(Result));
        QCOMPARE(rx.Rx_Ready, quint8(1));
        QVERIFY(rx.Rx_Buffer.isEmpty());
    } else {
        // Split between CR and LF: the LF alone is no line end, so it is
        // appended and waits; any later split leaves a line end without "*".
        QCOMPARE(second,
                 split == Result.size() - 1 ? RxAssembly::Continue : RxAssembly::LineEndNoStar);
        QVERIFY(rx.Rx_Sentence.isNull());
        QCOMPARE(rx.Rx_Ready, quint8(0));
    }

    // Whatever was left over, the next whole sentence comes through alone.
    QCOMPARE(rx.feed(Calibrated), RxAssembly::Whole);
    QCOMPARE(rx.Rx_Sentence, QString(Calibrated));
}

void TestRxAssembly::readyFlag()
{
    RxAssembly rx;
    rx.feed(Calibrated);
    QCOMPARE(rx.Rx_Ready, quint8(1));
    // Kinds 1 and 6 leave the flag as it was.
    rx.feed(QByteArray());
    QCOMPARE(rx.Rx_Ready, quint8(1));
    rx.feed("\r\n");
    QCOMPARE(rx.Rx_Ready, quint8(1));
    // A start or a continuation clears it.
    rx.feed("$UD");
    QCOMPARE(rx.Rx_Ready, quint8(0));
    rx.feed(Calibrated);
    rx.feed("WCR");
    QCOMPARE(rx.Rx_Ready, quint8(0));
    QCOMPARE(rx.Rx_Sentence, QString(Calibrated)); // the last sentence stays
}

void TestRxAssembly::logsCompletedSentence()
{
    QLoggingCategory::setFilterRules(QString());
    RxAssembly rx;
    QTest::ignoreMessage(QtDebugMsg, R"(ReadData "$UDMSC,SUCCE*23\r\n")");
    rx.feed("$UDMSC,SU");
    rx.feed("CCE*23\r\n");
}

void TestRxAssembly::capOnAppend_data()
{
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<int>("kindWhenItFits");

    QTest::newRow("continuation") << QByteArray("xy") << int(RxAssembly::Continue);
    QTest::newRow("end") << QByteArray("*00\r\n") << int(RxAssembly::End);
}

void TestRxAssembly::capOnAppend()
{
    QFETCH(QByteArray, last);
    QFETCH(int, kindWhenItFits);

    RxAssembly rx;
    rx.feed(Calibrated); // an earlier sentence, so Rx_Ready is 1
    const QByteArray start = "$UDWCR,";
    rx.feed(start);
    rx.feed(QByteArray(RxAssembly::BufferCap - start.size() - last.size(), 'x'));
    QCOMPARE(rx.Rx_Buffer.size(), RxAssembly::BufferCap - last.size());

    // Filling up to the cap exactly is still fine...
    RxAssembly exact = rx;
    QCOMPARE(int(exact.feed(last)), kindWhenItFits);
    QVERIFY(!exact.Rx_Overflow);
    if (kindWhenItFits == RxAssembly::End)
        QCOMPARE(exact.Rx_Sentence.size(), RxAssembly::BufferCap);
    else
        QCOMPARE(exact.Rx_Buffer.size(), RxAssembly::BufferCap);

    // ...one character more is not: the buffer is emptied, nothing completes.
    QCOMPARE(rx.feed("x" + last), RxAssembly::Dropped);
    QVERIFY(rx.Rx_Buffer.isEmpty());
    QVERIFY(rx.Rx_Overflow);
    QCOMPARE(rx.Rx_Ready, quint8(0));
    QCOMPARE(rx.Rx_Sentence, QString(Calibrated));
}

void TestRxAssembly::capOnStart()
{
    RxAssembly rx;
    const QByteArray fits = "$" + QByteArray(RxAssembly::BufferCap - 1, 'x');
    QCOMPARE(rx.feed(fits), RxAssembly::Start);
    QCOMPARE(rx.Rx_Buffer.size(), RxAssembly::BufferCap);
    QVERIFY(!rx.Rx_Overflow);

    QCOMPARE(rx.feed(fits + "x"), RxAssembly::Dropped);
    QVERIFY(rx.Rx_Buffer.isEmpty());
    QVERIFY(rx.Rx_Overflow);

    // A whole sentence in one chunk is taken whatever its length: it does not
    // accumulate, and dispatch ignores long sentences anyway.
    const QByteArray longWhole = fits + "*00\r\n";
    QCOMPARE(rx.feed(longWhole), RxAssembly::Whole);
    QCOMPARE(rx.Rx_Sentence.size(), longWhole.size());
    QVERIFY(!rx.Rx_Overflow);
}

void TestRxAssembly::overflowRecovery_data()
{
    using K = RxAssembly;
    QTest::addColumn<QByteArrayList>("afterOverflow");
    QTest::addColumn<QList<int>>("expectedKinds");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("chunks without $ are dropped")
        << QByteArrayList{"more", "*00\r\n", "\r\n"}
        << kinds({K::Dropped, K::Dropped, K::LineEndNoStar}) << QString();
    QTest::newRow("a whole sentence recovers") << QByteArrayList{"more", "$UDWNO*00\r\n"}
                                               << kinds({K::Dropped, K::Whole}) << "$UDWNO*00\r\n";
    QTest::newRow("a start recovers") << QByteArrayList{"more", "$UDW", "NO*00\r\n"}
                                      << kinds({K::Dropped, K::Start, K::End}) << "$UDWNO*00\r\n";
    QTest::newRow("a line end with $ but no star does not recover")
        << QByteArrayList{"$UD\r\n", "WNO*00\r\n"} << kinds({K::LineEndNoStar, K::Dropped})
        << QString();
}

void TestRxAssembly::overflowRecovery()
{
    QFETCH(QByteArrayList, afterOverflow);
    QFETCH(QList<int>, expectedKinds);
    QFETCH(QString, sentence);

    RxAssembly rx;
    rx.feed("$UDWCR,");
    rx.feed(QByteArray(RxAssembly::BufferCap, 'x'));
    QVERIFY(rx.Rx_Overflow);

    QList<int> got;
    for (const QByteArray &chunk : afterOverflow)
        got << int(rx.feed(chunk));
    QCOMPARE(got, expectedKinds);
    QCOMPARE(rx.Rx_Sentence, sentence);
    QCOMPARE(rx.Rx_Overflow, sentence.isNull());
}

void TestRxAssembly::endlessInputStaysBounded()
{
    RxAssembly rx;
    rx.feed("$UDWCR,");
    const QByteArray chunk(100, 'x');
    int maxSize = 0;
    int dropped = 0;
    for (int i = 0; i < 1000; ++i) {
        if (rx.feed(chunk) == RxAssembly::Dropped)
            ++dropped;
        maxSize = qMax(maxSize, rx.Rx_Buffer.size());
    }
    QVERIFY(maxSize <= RxAssembly::BufferCap);
    QVERIFY(dropped > 900);
    QVERIFY(rx.Rx_Sentence.isNull());
}

ODV_TEST_MAIN(TestRxAssembly)
#include "test_rxassembly.moc"
