// Outgoing sentences: checksum, fixed and time-stamped forms, the hex text
// form used by the display stop, and the cut after a received checksum.

#include "testenv.h"

#include "sentence.h"

// Checks the text helpers that build outgoing sentences, turn bytes into spaced hex text and back,
// and cut a received sentence behind its checksum. Qt Test runs a slot ending in _data first and
// then calls its partner once per row, so the column names and types there must match the QFETCH
// lines. No state is shared between slots or rows, so they can run in any order. Expected values
// are written out as literals, apart from the table of all byte values, which is built in a loop.
class TestSentence : public QObject
{
    Q_OBJECT

private slots:
    void checksum_data();
    void checksum();
    void fixedSentence();
    void timeStamped_data();
    void timeStamped();
    void hexTextRoundTrip_data();
    void hexTextRoundTrip();
    void fromHexText_data();
    void fromHexText();
    void trimAfterChecksum_data();
    void trimAfterChecksum();
};

// The expected value is the XOR of the character codes after the dollar up to the first star, as
// two upper-case hex digits. For "$AB*" that is 41 xor 42 = 03, which also shows that the leading
// zero must stay. With nothing to combine the result is "00", not an empty string.
void TestSentence::checksum_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("expected");

    QTest::newRow("time calibration example") << "$UDTSS,1,2020/08/22_07:53:23*"
                                              << "23";
    QTest::newRow("without star: to the end") << "$UDTSS,1,2020/08/22_07:53:23"
                                              << "23";
    QTest::newRow("one character") << "$A*"
                                   << "41";
    QTest::newRow("upper-case hex digits") << "$z*"
                                           << "7A";
    QTest::newRow("leading zero digit") << "$AB*"
                                        << "03";
    QTest::newRow("nothing between") << "$*"
                                     << "00";
    QTest::newRow("dollar alone") << "$"
                                  << "00";
    QTest::newRow("empty text") << ""
                                << "00";
    QTest::newRow("only the first star counts") << "$A*B*"
                                                << "41";
    QTest::newRow("text before the dollar ignored") << "xy$A*41"
                                                    << "41";
    QTest::newRow("checksum part ignored") << "$SDGSC,1*hh\r\n"
                                           << "5D";
    // The bytes c3 a9 are UTF-8 for one character with the Latin-1 code E9; a checksum over the
    // UTF-8 bytes would give 2A instead.
    QTest::newRow("Latin-1 character") << QString::fromUtf8("$\xc3\xa9*") << "E9";
    QTest::newRow("outside Latin-1 goes out as ?") << QString::fromUtf8("$\xe2\x82\xac*") << "3F";
}

void TestSentence::checksum()
{
    QFETCH(QString, sentence);
    QFETCH(QString, expected);
    QCOMPARE(Sentence::checksum(sentence), expected);
}

void TestSentence::fixedSentence()
{
    // The letters "hh" stay as written; no checksum is computed.
    const QStringList sentences = {"$SDGSC,1*hh", "$SDMSC,1*hh", "$UDWED,1*hh", "$SDSSR,1*hh"};
    for (const QString &s : sentences)
        QCOMPARE(Sentence::fixed(s), s + "\r\n");
}

// Each head ends with its comma, so the time follows directly, and the checksum covers head and
// time together.
void TestSentence::timeStamped_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    const QDateTime morning(QDate(2020, 8, 22), QTime(7, 53, 23));
    const QDateTime afternoon(QDate(2021, 1, 5), QTime(15, 4, 9));
    const QDateTime yearEnd(QDate(1999, 12, 31), QTime(23, 59, 59));

    QTest::newRow("analysis on") << "$UDTSS,1," << morning << "$UDTSS,1,2020/08/22_07:53:23*23\r\n";
    QTest::newRow("logger on") << "$SDODT,star," << morning
                               << "$SDODT,star,2020/08/22_07:53:23*0B\r\n";
    QTest::newRow("24-hour clock, zero padding")
        << "$SDRTD,1," << afternoon << "$SDRTD,1,2021/01/05_15:04:09*37\r\n";
    // Only one character differs from the row above, '0' for '1', so the checksum moves by 30 xor
    // 31 = 1, from 37 to 36.
    QTest::newRow("display off") << "$SDRTD,0," << afternoon
                                 << "$SDRTD,0,2021/01/05_15:04:09*36\r\n";
    QTest::newRow("interval 600") << "$UDTSI,1,600," << afternoon
                                  << "$UDTSI,1,600,2021/01/05_15:04:09*27\r\n";
    // An empty field leaves two commas in a row. Compared with the row above, the characters "600"
    // drop out of the XOR: 36 xor 30 xor 30 = 36, and 27 xor 36 = 11.
    QTest::newRow("empty interval")
        << "$UDTSI,1,," << afternoon << "$UDTSI,1,,2021/01/05_15:04:09*11\r\n";
    QTest::newRow("local time") << "$SDSTA,LOC," << yearEnd
                                << "$SDSTA,LOC,1999/12/31_23:59:59*46\r\n";
}

void TestSentence::timeStamped()
{
    QFETCH(QString, head);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(Sentence::timeStamped(head, when), expected);
}

void TestSentence::hexTextRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hexText");

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("display stop") << QByteArray("$SDRTD,0,2021/01/05_15:04:09*36\r\n")
                                  << "24 53 44 52 54 44 2c 30 2c 32 30 32 31 2f 30 31 2f 30 35 "
                                     "5f 31 35 3a 30 34 3a 30 39 2a 33 36 0d 0a ";
    QByteArray all;
    QString allText;
    // Covers the zero byte and the values from 80 up, where a sign-extended char would print more
    // than two digits.
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
        allText += QString::asprintf("%02x ", b);
    }
    QTest::newRow("every byte value") << all << allText;
}

// Both directions are compared with the same text, so two errors that cancel each other out cannot
// pass.
void TestSentence::hexTextRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hexText);
    QCOMPARE(Sentence::toHexText(bytes), hexText);
    QCOMPARE(Sentence::fromHexText(hexText), bytes);
}

// Pairs are read at a stride of three characters, and the third is skipped whatever it is. A pair
// that does not parse adds no byte, and reading goes on at the next stride.
void TestSentence::fromHexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no trailing space") << "24 53" << QByteArray("$S");
    QTest::newRow("any separator character") << "24-53x41" << QByteArray("$SA");
    QTest::newRow("upper and lower case") << "4A 4b" << QByteArray("JK");
    // After "24" and its separator, index 3 holds a space; skipping two characters leads to index
    // 5, where "41" gives 'A'.
    QTest::newRow("space where a pair starts skips two") << "24  x41 " << QByteArray("$A");
    // The space at index 0 moves the start to index 2, so the pairs read are "4 " and "3 ", and
    // neither yields a byte.
    QTest::newRow("leading space shifts the pairs") << " 24 53 " << QByteArray();
    QTest::newRow("pair that is not hex") << "2g 41 " << QByteArray("A");
    QTest::newRow("lone digit at the end") << "24 5" << QByteArray("$");
    QTest::newRow("only spaces") << "    " << QByteArray();
}

void TestSentence::fromHexText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Sentence::fromHexText(text), bytes);
}

// The cut keeps the star and at most four characters after it, room for two digits, CR and LF,
// without checking what they are.
void TestSentence::trimAfterChecksum_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("star");

    QTest::newRow("exact") << "$UDWNO*00\r\n"
                           << "$UDWNO*00\r\n"
                           << 6;
    QTest::newRow("tail dropped") << "$UDWNO*00\r\n$UDWCR,1"
                                  << "$UDWNO*00\r\n"
                                  << 6;
    // The star is at index 2, so seven characters stay; the second star counts as one of the four
    // and the line feed is lost.
    QTest::newRow("first star counts") << "$A*1*2\r\n"
                                       << "$A*1*2\r" << 2;
    QTest::newRow("no star kept whole") << "$UDWNO,1\r\n"
                                        << "$UDWNO,1\r\n"
                                        << -1;
    QTest::newRow("short tail") << "$A*4"
                                << "$A*4" << 2;
    QTest::newRow("star last") << "$A*"
                               << "$A*" << 2;
    QTest::newRow("star first") << "*12\r\nxyz"
                                << "*12\r\n"
                                << 0;
    QTest::newRow("empty") << ""
                           << "" << -1;
}

void TestSentence::trimAfterChecksum()
{
    QFETCH(QString, sentence);
    QFETCH(QString, expected);
    QFETCH(int, star);

    // Starts at a value no row expects, so a call that left the position unwritten would fail,
    // also where -1 is due.
    int position = 12345;
    QCOMPARE(Sentence::trimAfterChecksum(sentence, &position), expected);
    QCOMPARE(position, star);
    // The position argument may be left out, and the text returned must be the same.
    QCOMPARE(Sentence::trimAfterChecksum(sentence), expected);
}

ODV_TEST_MAIN(TestSentence)
#include "test_sentence.moc"
