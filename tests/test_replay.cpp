// odv-sim --replay over a real pseudo-terminal: a capture's sensor side comes
// back with its timing (or faster), each after the viewer's line it followed,
// a viewer that sends something else is reported and the replay goes on, a
// capture that ended with a lost port makes the port vanish, and a damaged
// capture is refused with its line.

#include "testenv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>

namespace
{

const QByteArray Head =
    "ODV-CAPTURE 1 program=3.0 port=/dev/ttyUSB0 baud=115200 start=2026-12-17T10:00:00.000Z\n";

QByteArray record(int ms, char direction, const QByteArray &bytes)
{
    return QByteArray::number(ms) + ' ' + direction + ' ' + bytes.toHex() + '\n';
}

struct Replayer {
    QProcess process;
    QString port;
    QString link;

    bool start(const QString &file, const QStringList &extra = {})
    {
        const QString program = qEnvironmentVariable("ODV_SIM");
        link = TestEnvironment::runtimeDir() + "/odv-sim/replay";
        process.start(program, QStringList{"--replay", file, "--name", "replay"} + extra);
        if (!process.waitForStarted() || !process.waitForReadyRead(30000))
            return false;
        port = QString::fromLocal8Bit(process.readLine()).trimmed();
        return !port.isEmpty();
    }
    ~Replayer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(3000);
        }
    }
};

// Reads until `count` bytes came or the time is up; notes when each byte came.
QByteArray readCount(QSerialPort &port, int count, QVector<qint64> *times,
                     const QElapsedTimer &clock, int timeoutMs = 10000)
{
    QByteArray got;
    QElapsedTimer waited;
    waited.start();
    while (got.size() < count && waited.elapsed() < timeoutMs) {
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(100))
            continue;
        const QByteArray bytes = port.readAll();
        if (times != nullptr)
            times->append(QVector<qint64>(bytes.size(), clock.elapsed()));
        got += bytes;
    }
    return got;
}

bool openPort(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    return port.open(QIODevice::ReadWrite);
}

} // namespace

class ReplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("the simulator was not built");
    }

    void damagedCaptureRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("not a capture")
            << QByteArray("$UDWCR,1,2,3*00\r\n") << "line 1: not a capture";
        QTest::newRow("odd hex") << Head + "0 > 245\n1 end closed\n"
                                 << "line 2: an odd number";
        QTest::newRow("time backwards") << Head + "5 > 2453\n4 < 2453\n6 end closed\n"
                                        << "line 3: the time goes backwards";
        QTest::newRow("truncated") << Head + "5 > 2453\n"
                                   << "line 3: the end line is missing";
        QTest::newRow("a megabyte line")
            << Head + "0 < " + QByteArray(1 << 20, '4') + "\n1 end closed\n"
            << "line 2: longer";
    }

    void damagedCaptureRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QFile file(dir.filePath("bad.odvcap"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QProcess sim;
        sim.start(qEnvironmentVariable("ODV_SIM"), {"--replay", file.fileName()});
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(sim.readAllStandardOutput().isEmpty()); // no port was offered
        const QString error = QString::fromLocal8Bit(sim.readAllStandardError());
        QVERIFY2(error.contains(says), qPrintable(error));
    }

    void recordedTiming_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("gapMs");     // between the two sensor pieces, as recorded
        QTest::addColumn<int>("atLeastMs"); // the gap the replay must keep at least
        QTest::addColumn<int>("belowMs");   // and must stay under (0: no bound)
        QTest::newRow("as recorded") << "1" << 700 << 650 << 0;
        QTest::newRow("ten times faster") << "10" << 4000 << 350 << 3000;
    }

    void recordedTiming()
    {
        QFETCH(QString, speed);
        QFETCH(int, gapMs);
        QFETCH(int, atLeastMs);
        QFETCH(int, belowMs);
        QTemporaryDir dir;
        QFile file(dir.filePath("timing.odvcap"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Head + record(1000, '>', "$SDGSC,1*hh\r\n") + record(1100, '<', "first") +
                   record(1100 + gapMs, '<', "second") + record(1200 + gapMs, '<', "third") +
                   QByteArray::number(1300 + gapMs) + " end closed\n");
        file.close();

        Replayer replay;
        QVERIFY(replay.start(file.fileName(), {"--speed", speed}));
        QSerialPort port;
        QVERIFY(openPort(port, replay.port));
        // Nothing comes before the viewer's first line, however long it takes.
        QVERIFY(!port.waitForReadyRead(300));

        QElapsedTimer clock;
        clock.start();
        port.write("$SDGSC,1*hh\r\n");
        QVERIFY(port.waitForBytesWritten(1000));
        QVector<qint64> times;
        const QByteArray got = readCount(port, 16, &times, clock);
        QCOMPARE(got, QByteArray("firstsecondthird"));
        const qint64 gap = times.at(5) - times.at(4);
        QVERIFY2(gap >= atLeastMs, qPrintable(QString::number(gap)));
        if (belowMs > 0)
            QVERIFY2(gap < belowMs, qPrintable(QString::number(gap)));

        // The capture ended with a closed link: the port stays.
        QByteArray error;
        QTRY_VERIFY((error += replay.process.readAllStandardError()).contains("ended closed"));
        QVERIFY2(error.contains("0 mismatches"), error.constData());
        QCOMPARE(replay.process.state(), QProcess::Running);
        QVERIFY(QFileInfo(replay.link).isSymLink());
    }

    void viewerSideChecked()
    {
        // The viewer's lines are compared as sentences; the PC's clock in a
        // time stamp (and its checksum) may differ, anything else is reported
        // with its line and the replay goes on.
        QTemporaryDir dir;
        QFile file(dir.filePath("check.odvcap"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Head + record(0, '>', "$SDGSC,1*hh\r\n") + record(50, '<', "A") +
                   record(2000, '>', "$UDTSS,1,2026/12/17_10:00:02*2D\r\n") +
                   record(2050, '<', "B") + record(3000, '>', "$UDWED,1*hh\r\n") +
                   record(3050, '<', "C") + "3100 end closed\n");
        file.close();

        Replayer replay;
        QVERIFY(replay.start(file.fileName()));
        QSerialPort port;
        QVERIFY(openPort(port, replay.port));
        QElapsedTimer clock;
        clock.start();
        port.write("$SDGSC,1*hh\r\n");
        QCOMPARE(readCount(port, 1, nullptr, clock), QByteArray("A"));
        port.write("$UDTSS,1,2031/02/03_04:05:06*2E\r\n"); // another day, same sentence
        QCOMPARE(readCount(port, 1, nullptr, clock), QByteArray("B"));
        port.write("$SDSSR,1*hh\r\n"); // the wrong button
        QCOMPARE(readCount(port, 1, nullptr, clock), QByteArray("C"));

        QByteArray error;
        QTRY_VERIFY((error += replay.process.readAllStandardError()).contains("ended closed"));
        QVERIFY2(error.contains("replay line 6: expected > $UDWED,1*hh\\r\\n but received > "
                                "$SDSSR,1*hh\\r\\n"),
                 error.constData());
        QVERIFY2(error.contains("1 mismatches"), error.constData());
        QVERIFY(!error.contains("line 4"));
    }

    // A long capture is played as it is read: the simulator's memory does not
    // grow with the capture (measured against a capture of three records).
    void longCaptureIsStreamed()
    {
        QTemporaryDir dir;
        auto peakKiB = [&](const QString &path, int payload) -> qint64 {
            Replayer replay;
            // Freed memory kept back by the address checker would count too.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":quarantine_size_mb=1");
            replay.process.setProcessEnvironment(env);
            if (!replay.start(path, {"--speed", "1000"}))
                return -1;
            QSerialPort port;
            if (!openPort(port, replay.port))
                return -1;
            port.write("$SDGSC,1*hh\r\n");
            port.waitForBytesWritten(1000);
            // The peak so far, read while the process lives: it ends by
            // itself after the capture's end, maybe before the test looks.
            qint64 peak = -3;
            const auto notePeak = [&peak, pid = replay.process.processId()]() {
                QFile status(QStringLiteral("/proc/%1/status").arg(pid));
                if (!status.open(QIODevice::ReadOnly))
                    return;
                for (const QByteArray &line : status.readAll().split('\n'))
                    if (line.startsWith("VmHWM:"))
                        peak = qMax(peak, line.mid(6).trimmed().split(' ').first().toLongLong());
            };
            qint64 got = 0;
            QElapsedTimer reading;
            reading.start();
            while (got < payload && reading.elapsed() < 120000) {
                notePeak();
                if (port.bytesAvailable() == 0 && !port.waitForReadyRead(100))
                    continue;
                got += port.readAll().size();
            }
            if (got != payload)
                return -2;
            notePeak();
            QByteArray error;
            QElapsedTimer waited;
            waited.start();
            while (!error.contains("ended closed") && waited.elapsed() < 30000) {
                notePeak();
                replay.process.waitForReadyRead(100);
                error += replay.process.readAllStandardError();
            }
            notePeak();
            return peak;
        };
        auto write = [&](const QString &name, int records) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(Head + record(1000, '>', "$SDGSC,1*hh\r\n"));
            const QByteArray piece(1024, 'w');
            for (int i = 0; i < records; ++i)
                file.write(record(1100 + i, '<', piece));
            file.write(QByteArray::number(1200 + records) + " end closed\n");
            return file.fileName();
        };
        const int Records = 12000; // 12 MB sent, a 24 MB file
        const qint64 small = peakKiB(write("small.odvcap", 3), 3 * 1024);
        const qint64 large = peakKiB(write("large.odvcap", Records), Records * 1024);
        qInfo("odv-sim peak memory: %lld KiB for 3 records, %lld KiB for %d", small, large,
              Records);
        // -1: no start, -2: not all sent, -3: never measured.
        QVERIFY2(small > 0, qPrintable(QString::number(small)));
        QVERIFY2(large > 0, qPrintable(QString::number(large)));
        QVERIFY2(large - small < 4 * 1024, qPrintable(QString::number(large - small)));
    }

    void lostPortVanishes()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("lost.odvcap"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Head + record(0, '>', "$SDGSC,1*hh\r\n") + record(100, '<', "$UDWNO*00\r\n") +
                   "400 end lost\n");
        file.close();

        Replayer replay;
        QVERIFY(replay.start(file.fileName()));
        QSerialPort port;
        QVERIFY(openPort(port, replay.port));
        QElapsedTimer clock;
        clock.start();
        port.write("$SDGSC,1*hh\r\n");
        QCOMPARE(readCount(port, 11, nullptr, clock), QByteArray("$UDWNO*00\r\n"));
        QVERIFY(replay.process.waitForFinished(5000));
        QCOMPARE(replay.process.exitCode(), 0);
        QVERIFY(!QFileInfo(replay.link).isSymLink());
        // The port has hung up under the reader.
        QTRY_VERIFY(!port.waitForReadyRead(10) && port.error() != QSerialPort::NoError);
    }
};

ODV_TEST_MAIN(ReplayTest)
#include "test_replay.moc"
