// Capture files: what the writer puts down reads back byte for byte, and the
// reader refuses every damaged or foreign file with the line at fault.

#include "testenv.h"

#include "captureformat.h"
#include "capturewriter.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <sstream>
#include <sys/resource.h>

namespace
{

// The counter is an int because a char could never reach 256 and the loop would not end. The
// result has 256 bytes, 0x00 to 0xff in order, line ends and the zero byte among them.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Latin-1 turns each byte into exactly one character, so contains() on the result searches the raw
// file. A file that cannot be opened gives an empty string, in which no search succeeds.
QString readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll());
}

} // namespace

class CaptureFormatTest : public QObject
{
    Q_OBJECT

private slots:
    // The header is a line of name=value fields parted by blanks, so a port name holding a blank,
    // a % and an = must be escaped to survive. The ending travels as an int, which needs no
    // metatype for the enum.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("ending");
        QTest::newRow("device, closed") << "/dev/ttyUSB0" << int(capture::Ending::Closed);
        QTest::newRow("blanks and % in the name, lost")
            << "/tmp/run time/odv-sim/a 100%=b" << int(capture::Ending::Lost);
        QTest::newRow("Windows name, stopped") << "COM3" << int(capture::Ending::Stopped);
    }

    void roundTrip()
    {
        QFETCH(QString, port);
        QFETCH(int, ending);
        QTemporaryDir dir;
        const QString path = dir.filePath("session.odvcap");

        // Reads and writes as the link makes them: sentences, a live frame
        // with every byte value, a zero byte, and one read larger than a line.
        QList<QPair<capture::Direction, QByteArray>> traffic = {
            {capture::Direction::ToSensor, "$SDGSC,1*hh\r\n"},
            {capture::Direction::FromSensor, "$UDGSC,2,600,1,1,0,"},
            {capture::Direction::FromSensor, "30133001,ODV-0001*2C\r\n"},
            {capture::Direction::FromSensor, allByteValues()},
            {capture::Direction::FromSensor, QByteArray(1, '\0')},
            {capture::Direction::FromSensor, QByteArray(3000, '\xB5')},
            {capture::Direction::ToSensor, "$UDWED,1*hh\r\n"},
        };
        {
            // The inner block ends the writer's life before the file is read, so nothing it still
            // holds can be missing from the comparison.
            CaptureWriter writer;
            QString error;
            QVERIFY2(writer.start(path, "3.0", port, 115200, &error), qPrintable(error));
            for (const auto &item : traffic) {
                writer.record(item.first, item.second);
                QTest::qWait(3); // each at its own millisecond
            }
            // An empty read must leave no line behind: the expected list has no entry for it, and
            // the reader refuses a record without bytes, as the "no bytes" row of badCaptures
            // shows.
            writer.record(capture::Direction::FromSensor, QByteArray()); // nothing read
            writer.finish(capture::Ending(ending));
            QVERIFY(!writer.isActive());
        }

        capture::Capture read;
        capture::Error error;
        QVERIFY2(capture::readFile(path.toStdString(), read, error), error.text().c_str());
        QCOMPARE(QString::fromStdString(read.header.port), port);
        QCOMPARE(QString::fromStdString(read.header.program), QStringLiteral("3.0"));
        QCOMPARE(read.header.baud, 115200L);
        QVERIFY(QDateTime::fromString(QString::fromStdString(read.header.start), Qt::ISODateWithMs)
                    .isValid());
        QCOMPARE(int(read.ending), ending);

        // The long read is spread over lines of the same time; joined again,
        // every read and write is there, in order.
        QList<QPair<capture::Direction, QByteArray>> got;
        // Starting at -1 lets a first record at 0 ms pass the order check. It also keeps that
        // record from matching `last` below, where got.last() on a still empty list would be
        // invalid.
        std::int64_t last = -1;
        for (const capture::Record &record : read.records) {
            QVERIFY(record.ms >= last);
            // The 3000-byte read has to be split for this to hold. As 1025 bytes on one line are
            // refused in badCaptures, it takes at least three lines.
            QVERIFY(record.bytes.size() <= capture::MaxRecordBytes);
            const QByteArray bytes = QByteArray::fromStdString(record.bytes);
            // Same time and same direction mean one read. This is why the writing loop waits
            // between items: the two halves of the $UDGSC sentence, both from the sensor, would be
            // joined here if they shared a millisecond, and the lists would differ.
            if (record.ms == last && got.last().first == record.direction)
                got.last().second += bytes;
            else
                got.append({record.direction, bytes});
            last = record.ms;
        }
        QCOMPARE(got, traffic);
        QVERIFY(read.endMs >= last);
    }

    void linesReachTheFileWithinASecond()
    {
        // A capture the program never finishes (a crash, the power gone) still
        // holds all but the last second.
        QTemporaryDir dir;
        const QString path = dir.filePath("open.odvcap");
        CaptureWriter writer;
        // The error pointer may be null, for a caller that does not want the text.
        QVERIFY(writer.start(path, "3.0", "COM1", 9600, nullptr));
        writer.record(capture::Direction::FromSensor, "$UDWNO*00\r\n");
        const QString hex = QString::fromLatin1(QByteArray("$UDWNO*00\r\n").toHex());
        // Neither flush() nor finish() is called, so the bytes must reach the disk by the writer's
        // own doing. The macro keeps the event loop running while it polls, and 3 s leaves room
        // for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(path).contains(hex), 3000);
        QVERIFY(!readAll(path).contains(" end "));
    }

    void unwritableFileRefusedAtStart()
    {
        QTemporaryDir dir;
        CaptureWriter writer;
        QSignalSpy failed(&writer, &CaptureWriter::failed);
        QString error;
        QVERIFY(
            !writer.start(dir.filePath("no/such/folder/x.odvcap"), "3.0", "COM1", 9600, &error));
        QVERIFY(!error.isEmpty());
        // /dev/full opens without trouble but fails each write with "no space left". start() can
        // notice that only if it pushes the header out to the device before it reports success.
        QVERIFY(!writer.start("/dev/full", "3.0", "COM1", 9600, &error));
        QVERIFY(!writer.isActive());
        QCOMPARE(failed.count(), 0); // refused, not failed
    }

    void failingWriteStopsOnce()
    {
        // The disk fills up half-way: the capture stops with one report and
        // further reads are not written any more.
        QTemporaryDir dir;
        const QString path = dir.filePath("full.odvcap");
        CaptureWriter writer;
        QSignalSpy failed(&writer, &CaptureWriter::failed);
        QVERIFY(writer.start(path, "3.0", "COM1", 9600, nullptr));

        struct sigaction ignore {
        }, previous{};
        // Going over the file size limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored, the write fails with an error instead, which is what the writer sees
        // on a full disk.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Lowering the soft limit alone lets an unprivileged process raise it again afterwards; a
        // lowered hard limit would stay.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);

        // Each read of 1000 bytes takes 2000 hex digits, so the third at the latest passes 4096
        // bytes. The flush brings the failure out at once instead of leaving it in a buffer, and
        // the bound of 20 ends the loop if the writer never stops.
        for (int i = 0; i < 20 && writer.isActive(); ++i) {
            writer.record(capture::Direction::FromSensor, QByteArray(1000, 'x'));
            writer.flush();
        }
        // The limit holds for the whole process, so it and the signal handler are put back before
        // the first check, which would leave the function on failure.
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &previous, nullptr);

        QCOMPARE(failed.count(), 1);
        QVERIFY(!writer.isActive());
        // After the failure, record, flush and finish must all be harmless calls: the count stays
        // at 1 and the file does not grow past the limit.
        writer.record(capture::Direction::FromSensor, "more");
        writer.flush();
        writer.finish(capture::Ending::Closed);
        QCOMPARE(failed.count(), 1);
        QVERIFY(QFileInfo(path).size() <= 4096);
    }

    void badCaptures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QByteArray head =
            "ODV-CAPTURE 1 program=3.0 port=COM1 baud=115200 start=2026-12-17T10:00:00.000Z\n";
        QTest::newRow("empty file") << QByteArray() << 1 << "not a capture";
        QTest::newRow("a record file") << QByteArray("00:00:01 1.2 3.4\n") << 1 << "not a capture";
        // The literal is split after \x7f because the E would otherwise be read as a further hex
        // digit. The length is given since the text contains a zero byte.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\0\1\2\n",
                                              8)
                                << 1 << "not a capture";
        QTest::newRow("newer version")
            << QByteArray("ODV-CAPTURE 2 program=9 port=x baud=1 start=s\n0 end closed\n") << 1
            << "version 2";
        QTest::newRow("header field missing")
            << QByteArray("ODV-CAPTURE 1 program=3.0 port=COM1 start=s\n0 end closed\n") << 1
            << "header";
        QTest::newRow("baud not a number")
            << QByteArray("ODV-CAPTURE 1 program=3.0 port=COM1 baud=fast start=s\n") << 1 << "baud";
        QTest::newRow("bad escape in header")
            << QByteArray("ODV-CAPTURE 1 program=3.0 port=C%4 baud=9600 start=s\n") << 1 << "port";
        QTest::newRow("no end line") << head + "0 > 2453\n5 < 0d0a\n" << 4 << "truncated";
        QTest::newRow("last line cut") << head + "0 > 2453\n5 < 0d0" << 3 << "truncated";
        QTest::newRow("odd hex") << head + "0 > 245\n1 end closed\n" << 2 << "odd";
        QTest::newRow("not hex") << head + "0 > 24zz\n1 end closed\n" << 2 << "\"zz\"";
        QTest::newRow("no bytes") << head + "0 > \n1 end closed\n" << 2 << "no bytes";
        QTest::newRow("time backwards") << head + "10 > 2453\n9 < 2453\n11 end closed\n"
                                        << 3 << "backwards";
        QTest::newRow("end before the records") << head + "10 end closed\n9 < 2453\n"
                                                << 3 << "after the end line";
        QTest::newRow("unknown direction") << head + "0 = 2453\n1 end closed\n" << 2 << "direction";
        QTest::newRow("unknown ending") << head + "0 end unplugged\n" << 2 << "unplugged";
        QTest::newRow("negative time") << head + "-1 > 2453\n1 end closed\n" << 2 << "record";
        // Twenty nines exceed the largest 64-bit integer, about 9.2e18 signed, so the number must
        // be refused and not wrapped round to some other time.
        QTest::newRow("huge time") << head + "99999999999999999999 > 2453\n1 end closed\n"
                                   << 2 << "record";
        QTest::newRow("blank line") << head + "\n1 end closed\n" << 2 << "record";
        QTest::newRow("a megabyte line")
            << head + "0 < " + QByteArray(1 << 20, 'a') + "\n1 end closed\n"
            << 2 << "longer";
        // 2050 digits make 1025 bytes: short enough to be read as a line, but over the limit for
        // one record. The row above goes over the line length instead and gets a different
        // message.
        QTest::newRow("too many bytes on a line")
            << head + "0 < " + QByteArray(2 * 1025, 'a') + "\n1 end closed\n"
            << 2 << "bytes";
        // The split keeps \0 from taking the two zeros after it as part of one octal escape. The
        // ten bytes are counted by hand, as the text would otherwise end at the zero byte.
        QTest::newRow("zero byte") << head +
                                          QByteArray("0 < 24\0"
                                                     "00\n",
                                                     10) +
                                          "1 end closed\n"
                                   << 2 << "zero";
    }

    void badCaptures()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, says);
        std::istringstream in(text.toStdString());
        capture::Capture read;
        capture::Error error;
        QVERIFY(!capture::read(in, read, error));
        QCOMPARE(int(error.line), line);
        QVERIFY2(QString::fromStdString(error.message).contains(says), error.text().c_str());
    }

    void windowsLineEndsAccepted()
    {
        // A capture that went through a Windows editor or mail client.
        std::istringstream in("ODV-CAPTURE 1 program=3.0 port=COM1 baud=9600 start=s\r\n"
                              "0 > 2453\r\n7 end closed\r\n");
        capture::Capture read;
        capture::Error error;
        QVERIFY2(capture::read(in, read, error), error.text().c_str());
        QCOMPARE(read.records.size(), std::size_t(1));
        // 0x24 is "$" and 0x53 is "S". A carriage return left on the line would count as a bad hex
        // digit here, and would make "closed" an unknown ending on the next line.
        QCOMPARE(read.records.front().bytes, std::string("$S"));
        QCOMPARE(read.endMs, std::int64_t(7));
    }
};

ODV_TEST_MAIN(CaptureFormatTest)
#include "test_captureformat.moc"
