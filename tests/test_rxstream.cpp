// The settings page's receive path over a real pseudo-terminal. A long
// stream of everything the sensor sends, live frames of both lengths and
// line noise, written in random pieces while the answer boxes open and close:
// every sentence is dispatched exactly once and in order, and the live-frame
// decoder sees the frames intact. Then which sentence or frame answers which
// pending command.

#include "testenv.h"

#include "debuglog.h"
#include "linkfixture.h"
#include "modal.h"
#include "receivedbox.h"
#include "ptypeer.h"
#include "senserdata.h"
#include "sentence.h"
#include "setting.h"
#include "ui_setting.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

namespace
{

QByteArray sentence(const char *body)
{
    const QString text = QStringLiteral("$") + QString::fromLatin1(body) + QStringLiteral("*");
    return (text + Sentence::checksum(text) + QStringLiteral("\r\n")).toLatin1();
}

// Everything the sensor says, answers and reports alike.
const QByteArrayList &sensorSentences()
{
    static const QByteArrayList all = {
        sentence("UDGSC,2,600,1,1,0,30133001,ODV-0001"),
        sentence("UDGSC,1,1800,2,1,1,30133000,ODV-0001 NOSD"),
        sentence("UDMSC,START"),
        sentence("UDMSC,SUCCE"),
        sentence("UDMSC,FAILE"),
        sentence("UDSTA,GPS,OK"),
        sentence("UDSTA,LOC,NG"),
        sentence("UDTSI,OK"),
        sentence("UDTSI,NG"),
        sentence("UDWCR,2.20,6.71,1.42,7.75,1.76,7.29,0.94,6.50,226,91"),
        sentence("UDWRS,1.10,5.00,0.70,5.50,0.90,5.20,0.40,4.80,12,120"),
        sentence("UDWNO"),
        sentence("UDODT,START"),
        sentence("UDODT,END"),
        sentence("UDSMS,1"),
        sentence("UDSMS,2"),
        sentence("UDTSS,1"),
        sentence("UDTSS,0"),
    };
    return all;
}

// A live frame with a good or bad sum; `second` goes into the clock. The
// body holds bytes that look like text: "$", "*", CR, LF and zero.
QByteArray liveFrame(int length, quint8 second, QRandomGenerator &random, bool good = true)
{
    QByteArray f("\xB5\x5B");
    f += char(length);
    const char lookalikes[] = {'$', '*', '\r', '\n', '\0', ','};
    while (f.size() < length - 2) {
        char c = char(random.bounded(256));
        if (random.bounded(3) == 0)
            c = lookalikes[random.bounded(int(sizeof lookalikes))];
        if (quint8(c) == 0xB5) // a header inside a frame would confuse the search
            c = '$';
        f += c;
    }
    f[8] = char(second);
    quint16 sum = 0;
    for (int i = 2; i < length - 2; ++i)
        sum = quint16(sum + quint8(f[i]));
    if (!good)
        ++sum;
    f += char(sum >> 8);
    f += char(sum & 0xFF);
    return f;
}

// Line noise between items: anything but a "$" or a frame's first byte.
QByteArray noise(QRandomGenerator &random)
{
    QByteArray bytes;
    const int n = random.bounded(1, 9);
    while (bytes.size() < n) {
        const char c = char(random.bounded(256));
        if (c != '$' && quint8(c) != 0xB5)
            bytes += c;
    }
    return bytes;
}

// Counts the "ReadData" lines and keeps the rest of the debug output quiet.
struct ReadDataCounter {
    static int &count()
    {
        static int n = 0;
        return n;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtDebugMsg) {
            if (text.startsWith(QLatin1String("ReadData ")))
                ++count();
            return;
        }
        fprintf(stderr, "%s\n", qPrintable(text));
    }
    ReadDataCounter()
    {
        count() = 0;
        enableDebugLines();
        previous = qInstallMessageHandler(&ReadDataCounter::handle);
    }
    ~ReadDataCounter()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QtMessageHandler previous = nullptr;
};

QString shown(const QByteArray &sentences)
{
    return QString::fromLatin1(sentences).toUpper().remove(QLatin1Char('\r'));
}

} // namespace

class TestRxStream : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }
    void cleanup()
    {
        magcali_running = 0;
        magcali_step = 0;
    }

    void everySentenceOnceInOrder_data();
    void everySentenceOnceInOrder();
    void whatAnswersWhat_data();
    void whatAnswersWhat();
    void garbageFloodStaysBounded();
};

void TestRxStream::everySentenceOnceInOrder_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("maxPiece"); // pieces of 1 to maxPiece bytes, and bursts
    QTest::addColumn<qint32>("factoryId");
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u, pieces of 1 to 16 and bursts", seed)
            << seed << 16 << (seed % 2 ? 30133001 : 30133000);
    QTest::newRow("seed 21, 1-byte pieces, long frames") << 21u << 1 << 30133001;
    QTest::newRow("seed 22, 1-byte pieces, short frames") << 22u << 1 << 30133000;
}

void TestRxStream::everySentenceOnceInOrder()
{
    QFETCH(quint32, seed);
    QFETCH(int, maxPiece);
    QFETCH(qint32, factoryId);

    // The stream: sentences of every kind, frames of both lengths, noise.
    QRandomGenerator random(seed);
    const int expectedLength = factoryId > 30133000 ? 27 : 24;
    QByteArray stream;
    QByteArray sentences;
    int count = 0;
    quint8 lastSecond = 0;
    for (int i = 0; i < 60; ++i) {
        switch (random.bounded(4)) {
        case 0:
            stream += noise(random);
            break;
        case 1: {
            const int length = random.bounded(2) ? 27 : 24;
            const quint8 second = quint8(i % 60);
            stream += liveFrame(length, second, random);
            if (length == expectedLength)
                lastSecond = second;
            break;
        }
        default: {
            // A result now and then, so that boxes open while bytes arrive.
            const QByteArrayList &all = sensorSentences();
            const QByteArray &s =
                random.bounded(3) == 0 ? all.at(9) : all.at(random.bounded(all.size()));
            stream += s;
            sentences += s;
            ++count;
        }
        }
    }
    // The stream ends on a good frame of the sensor's length.
    stream += liveFrame(expectedLength, 59, random);
    lastSecond = 59;

    PtyPeer peer;
    const QString link = peer.publish();
    Setting page;
    const QString opened = openLinkToPeer(page, peer, link);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    page.Host_CMD_Package = Setting::NoAnswer;

    // Boxes stay open a while, as with an operator, so that reads go on
    // inside them.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(40);
    senser_data.Factory_ID = factoryId;
    realtime_display_flag = 1;

    // The sensor writes on its own, also while a box is open.
    ReadDataCounter readData;
    int at = 0;
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        if (at >= stream.size()) {
            writer.stop();
            return;
        }
        // Now and then a burst, as when the program was busy and the bytes
        // piled up, so that one read completes several sentences.
        const bool burst = maxPiece > 1 && random.bounded(8) == 0;
        const int size = burst ? random.bounded(32, 257) : random.bounded(1, maxPiece + 1);
        peer.write(stream.mid(at, size));
        at += size;
    });
    writer.start(1);

    QTRY_VERIFY_WITH_TIMEOUT(!writer.isActive(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(readData.count(), count, 10000);
    QTRY_VERIFY(page.Rx_Bytes.size() > 0 && stream.endsWith(page.Rx_Bytes));
    QCOMPARE(page.ui->textEdit_datarecieve->toPlainText(), shown(sentences));
    QVERIFY(page.Rx_Queue.isEmpty());
    QCOMPARE(readData.count(), count);

    // Frames of the sensor's length all came through whole.
    QCOMPARE(int(bad_frame_count), 0);
    QCOMPARE(frame_valid_flag, quint8(1));
    QCOMPARE(senser_data.Time_Second, lastSecond);
}

void TestRxStream::whatAnswersWhat_data()
{
    QTest::addColumn<qint32>("factoryId");
    QTest::addColumn<int>("code"); // the answer the page waits for
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codeAfter");
    QTest::addColumn<QStringList>("boxes");

    QRandomGenerator random(3);
    const qint32 newer = 30133001;
    const qint32 older = 30133000;
    const QByteArray report = sentence("UDGSC,2,600,1,1,0,30133001,ODV-0001");
    const QByteArray result = sensorSentences().at(9);
    const QByteArray longFrame = liveFrame(27, 1, random);
    const QByteArray shortFrame = liveFrame(24, 1, random);
    const QString synced = QStringLiteral("同步成功");

    // The synchronisation wants the whole report.
    QTest::newRow("sync report") << newer << int(Setting::SyncAnswer) << report
                                 << int(Setting::NoAnswer) << QStringList{synced};
    QTest::newRow("sync report with a field more")
        << newer << int(Setting::SyncAnswer) << sentence("UDGSC,2,600,1,1,0,30133001,ODV-0001,X")
        << int(Setting::NoAnswer) << QStringList{synced};
    QTest::newRow("stray calibration report leaves the sync pending")
        << newer << int(Setting::SyncAnswer) << sentence("UDMSC,SUCCE") << int(Setting::SyncAnswer)
        << QStringList();
    QTest::newRow("six fields leave the sync pending")
        << newer << int(Setting::SyncAnswer) << sentence("UDGSC,2,600,1,1,0,30133001")
        << int(Setting::SyncAnswer) << QStringList();
    QTest::newRow("stray sentence, then the report")
        << newer << int(Setting::SyncAnswer) << sentence("UDMSC,SUCCE") + report
        << int(Setting::NoAnswer) << QStringList{synced};
    // An unasked result report is handled at once and leaves the pending
    // answer pending.
    QTest::newRow("a result before the sync report")
        << newer << int(Setting::SyncAnswer) << result + report << int(Setting::NoAnswer)
        << QStringList{QStringLiteral("[常规观测结果]提取"), synced};
    QTest::newRow("a result while the interval waits")
        << newer << int(Setting::IntervalAnswer) << result << int(Setting::IntervalAnswer)
        << QStringList{QStringLiteral("[常规观测结果]提取")};
    QTest::newRow("a result, then the interval answer")
        << older << int(Setting::IntervalAnswer) << result + sentence("UDTSI,OK")
        << int(Setting::NoAnswer)
        << QStringList{QStringLiteral("[常规观测结果]提取"), QStringLiteral("设置成功")};

    // The eighth character is counted from the "$", whatever came before.
    QTest::newRow("mode answer after noise")
        << newer << int(Setting::ModeAnswer) << "ab\x01" + sentence("UDSMS,1")
        << int(Setting::NoAnswer) << QStringList{QStringLiteral("[100大波]模式")};
    QTest::newRow("logger answer after a frame")
        << newer << int(Setting::LoggerAnswer) << longFrame + sentence("UDODT,END")
        << int(Setting::NoAnswer) << QStringList{QStringLiteral("[SD卡记录器]关闭")};

    // A good frame of the sensor's own length answers the display command,
    // and nothing else.
    QTest::newRow("27-byte frame, newer sensor, display")
        << newer << int(Setting::DisplayAnswer) << longFrame << int(Setting::NoAnswer)
        << QStringList();
    QTest::newRow("24-byte frame, older sensor, display")
        << older << int(Setting::DisplayAnswer) << shortFrame << int(Setting::NoAnswer)
        << QStringList();
    QTest::newRow("27-byte frame, older sensor, display")
        << older << int(Setting::DisplayAnswer) << longFrame << int(Setting::DisplayAnswer)
        << QStringList();
    QTest::newRow("24-byte frame, newer sensor, display")
        << newer << int(Setting::DisplayAnswer) << shortFrame << int(Setting::DisplayAnswer)
        << QStringList();
    QTest::newRow("frame with a bad sum, display")
        << newer << int(Setting::DisplayAnswer) << liveFrame(27, 1, random, false)
        << int(Setting::DisplayAnswer) << QStringList();
    QTest::newRow("frame while the interval waits")
        << newer << int(Setting::IntervalAnswer) << longFrame << int(Setting::IntervalAnswer)
        << QStringList();
    QTest::newRow("frame between the mode command and its answer")
        << newer << int(Setting::ModeAnswer) << longFrame + sentence("UDSMS,2")
        << int(Setting::NoAnswer) << QStringList{QStringLiteral("[1024S]模式")};
    QTest::newRow("frame between the interval command and its answer")
        << older << int(Setting::IntervalAnswer) << shortFrame + shortFrame + sentence("UDTSI,OK")
        << int(Setting::NoAnswer) << QStringList{QStringLiteral("设置成功")};
}

void TestRxStream::whatAnswersWhat()
{
    QFETCH(qint32, factoryId);
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    QFETCH(int, codeAfter);
    QFETCH(QStringList, boxes);

    PtyPeer peer;
    const QString link = peer.publish();
    Setting page;
    const QString opened = openLinkToPeer(page, peer, link);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    ModalAnswerer answerer;
    senser_data.Factory_ID = factoryId;
    realtime_display_flag = 1;
    page.Host_CMD_Package = quint8(code);
    page.CMD_Answered = 0;

    peer.write(bytes);
    QTRY_VERIFY(page.Rx_Bytes.size() > 0 && bytes.endsWith(page.Rx_Bytes));
    QTRY_COMPARE(answerer.texts(), boxes);
    QCOMPARE(int(page.Host_CMD_Package), codeAfter);
    if (code != Setting::SyncAnswer)
        QCOMPARE(page.CMD_Answered, quint8(codeAfter == 0 ? 1 : 0));
}

// A long flood of garbage over the line: sentence-like junk, with and without
// line ends, and raw bytes. The "Data Received" box keeps the newest text
// only, within its bounds, and still shows the last sentence whole.
void TestRxStream::garbageFloodStaysBounded()
{
    QRandomGenerator random(7);
    const QByteArray letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.-";
    QByteArray stream;
    while (stream.size() < 6 * ReceivedBox::MaxChars) {
        QByteArray junk = "$";
        const int length = random.bounded(5, 60);
        for (int i = 0; i < length; ++i)
            junk += letters.at(random.bounded(letters.size()));
        if (random.bounded(2))
            junk += '*' + junk.right(2) + (random.bounded(3) ? "\r\n" : "XYZ");
        else if (random.bounded(2))
            junk += "\r\n";
        stream += junk + noise(random);
    }
    const QByteArray last = sentence("UDGSC,2,600,1,1,0,30133001,ODV-0001");
    stream += last;

    PtyPeer peer;
    const QString link = peer.publish();
    Setting page;
    const QString opened = openLinkToPeer(page, peer, link);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    page.Host_CMD_Package = Setting::NoAnswer;
    ModalAnswerer boxes;

    int at = 0;
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        peer.write(stream.mid(at, 512));
        at += 512;
        if (at >= stream.size())
            writer.stop();
    });
    writer.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(!writer.isActive(), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(page.Rx_Bytes.size() > 0 && stream.endsWith(page.Rx_Bytes), 60000);

    const QTextDocument *document = page.ui->textEdit_datarecieve->document();
    const QString text = page.ui->textEdit_datarecieve->toPlainText();
    QVERIFY2(document->characterCount() <= ReceivedBox::MaxChars &&
                 document->blockCount() <= ReceivedBox::MaxBlocks,
             qPrintable(QStringLiteral("%1 characters, %2 lines")
                            .arg(document->characterCount())
                            .arg(document->blockCount())));
    QVERIFY(text.size() > ReceivedBox::MaxChars / 4);
    QVERIFY2(text.endsWith(shown(last)), qPrintable(text.right(80)));
}

ODV_TEST_MAIN(TestRxStream)
#include "test_rxstream.moc"
