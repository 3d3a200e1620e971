// The simulated sensor, driven over its pseudo-terminal like the viewer
// drives a real one: what it publishes, what it answers and how fast, its
// live frames and its observation results, and the faults it fakes on request.

#include "testenv.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <functional>

namespace
{

// XORs the bytes of the body into one value and writes it as two upper-case hex digits. For
// "UDWNO" that is 55 ^ 44 ^ 57 ^ 4E ^ 4F = 47. A value under 16 gets a leading zero, so 3 becomes
// "03", and an empty body gives "00".
QByteArray checksumOf(const QByteArray &body)
{
    quint8 x = 0;
    for (char c : body)
        x ^= quint8(c);
    return QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
}

// head + time stamp + "*" + checksum + CR LF, as the viewer builds it.
QByteArray stamped(const QByteArray &head, const QDateTime &when = QDateTime::currentDateTime())
{
    const QByteArray text = head + when.toString("yyyy/MM/dd_hh:mm:ss").toLatin1();
    // The leading "$" stays out of the sum, so mid(1) skips it; checkedBody() does the same for
    // sentences that come back.
    return text + "*" + checksumOf(text.mid(1)) + "\r\n";
}

// For commands that carry no time stamp. Callers pass the letters "*hh" as they stand where a
// checksum would be, so no sum is worked out here.
QByteArray fixed(const QByteArray &text)
{
    return text + "\r\n";
}

// A read stream taken apart into sentences, live frames and stray bytes.
struct Stream {
    QList<QByteArray> sentences; // each from "$" up to and including CR LF
    QList<QByteArray> frames;
    int junk = 0;
};

// Puts each byte into exactly one of three places: a sentence, a frame or the junk count. A
// sentence or frame whose end has not arrived yet counts as junk, which is why the polling readers
// split their whole buffer again after each read instead of only the new chunk.
Stream split(const QByteArray &bytes)
{
    Stream s;
    int i = 0;
    while (i < bytes.size()) {
        // The third byte of a frame is its total length. With fewer than three bytes left this is
        // 0, which fails the check for 24 or 27 below.
        const quint8 length = i + 2 < bytes.size() ? quint8(bytes[i + 2]) : 0;
        // Frames are tried before sentences and skipped as a whole, so a "$" or CR LF that happens
        // to be among a frame's binary values is not taken for text.
        if (quint8(bytes[i]) == 0xB5 && i + 1 < bytes.size() && quint8(bytes[i + 1]) == 0x5B &&
            (length == 24 || length == 27) && i + length <= bytes.size()) {
            s.frames << bytes.mid(i, length);
            i += length;
            continue;
        }
        if (bytes[i] == '$') {
            // If no CR LF follows, the candidate stays empty and the "$" falls through to the junk
            // count.
            const int end = bytes.indexOf("\r\n", i);
            const QByteArray candidate = end < 0 ? QByteArray() : bytes.mid(i, end + 2 - i);
            bool text = !candidate.isEmpty();
            // A byte of 0x80 or more shows that the candidate ran across binary data, for example
            // a stray "$" with a frame between it and the next CR LF. Only that "$" is then given
            // up and the scan goes on at the next byte, so the frame is still found.
            for (char c : candidate)
                text = text && quint8(c) < 0x80;
            if (text) {
                s.sentences << candidate;
                i = end + 2;
                continue;
            }
        }
        ++s.junk;
        ++i;
    }
    return s;
}

// Frame values are big-endian: the bytes 01 2C read as 300. The caller must make sure that at + 1
// lies inside the frame.
quint16 u16(const QByteArray &f, int at)
{
    return quint16(quint8(f[at]) << 8 | quint8(f[at + 1]));
}

// The same two bytes read as two's complement, so FF FE gives -2.
qint16 s16(const QByteArray &f, int at)
{
    return qint16(u16(f, at));
}

// Adds up the bytes from the length byte to the one before the sum, keeps the low 16 bits and
// compares them with the frame's last two bytes. The two header bytes are left out: in a 27-byte
// frame the bytes 2 to 24 count and 25 and 26 hold the sum.
bool frameSumOk(const QByteArray &f)
{
    quint32 sum = 0;
    for (int i = 2; i < f.size() - 2; ++i)
        sum += quint8(f[i]);
    return quint16(sum) == u16(f, f.size() - 2);
}

// The sensor's clock in a frame, as seconds (the year byte counts from 2000).
qint64 frameClock(const QByteArray &f)
{
    const QDate date{2000 + quint8(f[3]), quint8(f[4]), quint8(f[5])};
    const QTime time{quint8(f[6]), quint8(f[7]), quint8(f[8])};
    // The fields are read as UTC whatever zone they were set in, so differences between frames are
    // plain seconds with no daylight-saving jump. An expected time must be built the same way, as
    // timeCalibrationSetsClock() does.
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

// Everything a sentence from the sensor must be: "$", five capitals, "*",
// the XOR checksum, CR LF, at most 69 characters. Returns the text before "*".
QString checkedBody(const QByteArray &sentence)
{
    // On failure the QtTest macros leave with a bare "return;", which does not compile in a
    // function that returns a QString, so they sit in a void lambda. A failed check therefore ends
    // only the lambda: the text is still returned, and a caller that must not go on has to ask
    // QTest::currentTestFailed().
    [&] {
        QVERIFY2(sentence.size() <= 69, sentence.constData());
        QVERIFY2(sentence.startsWith('$') && sentence.endsWith("\r\n"), sentence.constData());
        const int star = sentence.indexOf('*');
        // "*", two digits, CR and LF make five characters. As indexOf() finds the first star, a
        // second one earlier in the text fails here too.
        QVERIFY2(star == sentence.size() - 5, sentence.constData());
        QCOMPARE(sentence.mid(star + 1, 2), checksumOf(sentence.mid(1, star - 1)));
        // After the five capitals comes a comma when fields follow, or the star at once as in
        // "$UDWNO*47".
        QVERIFY2(
            QRegularExpression("^\\$[A-Z]{5}[,*]").match(QString::fromLatin1(sentence)).hasMatch(),
            sentence.constData());
    }();
    return QString::fromLatin1(sentence.left(sentence.indexOf('*')));
}

// Seconds of the monotonic clock, the one the simulator's log counts in.
double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The bytes of the simulator's log as they were: "\r", "\n" and "\xNN" undone.
QByteArray unescaped(const QByteArray &text)
{
    QByteArray bytes;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            // Steps onto the letter after the backslash, so neither of the two is copied as text.
            const char c = text[++i];
            if (c == 'r') {
                bytes += '\r';
            } else if (c == 'n') {
                bytes += '\n';
            } else if (c == 'x') {
                bytes += char(text.mid(i + 1, 2).toInt(nullptr, 16));
                // Moves to the second hex digit; the loop's own step then goes past it. In "\xB5A"
                // the result is the byte B5 followed by the letter "A".
                i += 2;
            }
            continue;
        }
        bytes += text[i];
    }
    return bytes;
}

// One write to the port as the simulator logs it with --verbose: the time
// read before the write began, and the bytes.
struct Write {
    // Seconds of the monotonic clock. splitWrites() uses the same type for its reads, where this
    // is the time the read was back.
    double at;
    QByteArray bytes;
};

// Picks the write lines out of the log and skips the others. "odv-sim: wrote at 12.5: $UD" becomes
// the time 12.5 with the bytes "$UD".
QList<Write> writesIn(const QByteArray &log)
{
    static const QByteArray mark = "odv-sim: wrote at ";
    QList<Write> writes;
    // Cutting at line ends is possible because a line feed among the written bytes is logged as an
    // escape, so one write stays on one line.
    for (const QByteArray &line : log.split('\n')) {
        if (!line.startsWith(mark))
            continue;
        // The mark itself contains a colon and a space, so the search has to start behind it to
        // find the one that ends the time.
        const int colon = line.indexOf(": ", mark.size());
        writes.append({line.mid(mark.size(), colon - mark.size()).toDouble(),
                       unescaped(line.mid(colon + 2))});
    }
    return writes;
}

QByteArray joined(const QList<Write> &writes)
{
    QByteArray all;
    for (const Write &w : writes)
        all += w.bytes;
    return all;
}

// When the first item cut into pieces was sent ("cut into N pieces, P ms
// apart, from T"); 0 when none was.
double cutFrom(const QByteArray &log)
{
    const QRegularExpressionMatch m =
        QRegularExpression("cut into \\d+ pieces, \\d+ ms apart, from ([0-9.]+)")
            .match(QString::fromLatin1(log));
    // The callers can tell 0 from a real time by checking for a value above zero, as the clock is
    // running by then.
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// The smaller angle between two directions, from 0 to 180 degrees. For 350 and 10 the plain
// difference is 340, so the result is 360 - 340 = 20.
double circularDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// One simulated sensor and our end of its port; both go when it goes.
class Sim
{
public:
    // A failed check returns from the test in the middle; the destructor still ends the process
    // and closes the port then.
    ~Sim() { stop(); }

    // Runs the program named by ODV_SIM, takes the first line of its standard output as the path
    // of the port and opens it. Returns false when the program does not start, names no path
    // within about five seconds, or the port cannot be set up.
    bool start(const QStringList &args)
    {
        process.start(qEnvironmentVariable("ODV_SIM"), args);
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        // The line may arrive in parts, so this waits for a whole one. waitForReadyRead() handles
        // the process itself and needs no running event loop.
        while (!process.canReadLine() && clock.elapsed() < 5000)
            process.waitForReadyRead(100);
        path = QString::fromLocal8Bit(process.readLine()).trimmed();
        if (path.isEmpty())
            return false;
        return openPort();
    }

    bool openPort()
    {
        // O_NOCTTY keeps the port from becoming the test's controlling terminal. O_NONBLOCK makes
        // a read return at once, which leaves all waiting to the poll() in readChunk() with its
        // time limit.
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        if (fd < 0 || tcgetattr(fd, &tio) != 0)
            return false;
        // Without raw mode the terminal layer would echo what it receives, hold input back until a
        // line ends and translate CR and LF, which would spoil both the frames and the exact
        // comparison of sentences.
        cfmakeraw(&tio);
        return tcsetattr(fd, TCSANOW, &tio) == 0;
    }

    void closePort()
    {
        if (fd >= 0)
            ::close(fd);
        // Marks the port as closed, so the later call from stop() does not close a number that may
        // belong to another file by then.
        fd = -1;
    }

    void write(const QByteArray &bytes)
    {
        // "|" marks a pause: the bytes before it go out as one piece.
        const QList<QByteArray> pieces = bytes.split('|');
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                QTest::qWait(60);
            // A piece has to go out in a single write; a short one fails the test. The failure
            // returns from this method only, not from the test that called it.
            QCOMPARE(::write(fd, pieces[i].constData(), size_t(pieces[i].size())),
                     ssize_t(pieces[i].size()));
        }
    }

    // One read: what arrives first within `ms`.
    QByteArray readChunk(int ms)
    {
        pollfd p{fd, POLLIN, 0};
        // A timeout and an error of poll() both give an empty result, so the callers keep their
        // own clock instead of taking "nothing" for the end.
        if (::poll(&p, 1, qMax(0, ms)) <= 0) // never a wait without end
            return {};
        char buffer[4096];
        // A chunk can end in the middle of a sentence or a frame, since it holds whatever was
        // there at that moment.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
    }

    // Uses up the whole time even when data has arrived. The tests rely on this both to show that
    // nothing comes and to throw away what is still on its way.
    QByteArray readFor(int ms)
    {
        QByteArray all;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            all += readChunk(int(ms - clock.elapsed()));
        return all;
    }

    // Reads until `needle` is in, or the time is up.
    QByteArray readUntil(const QByteArray &needle, int ms)
    {
        // What is returned can hold more than the needle, namely all that came in the same chunk.
        // It can also stop right behind the needle, so after a frame header the rest of the frame
        // has to be read separately.
        QByteArray all;
        QElapsedTimer clock;
        clock.start();
        while (!all.contains(needle) && clock.elapsed() < ms)
            all += readChunk(int(ms - clock.elapsed()));
        return all;
    }

    // Reads until a complete sentence starting with `head` is in, or the
    // time is up.
    QByteArray readUntilSentence(const QByteArray &head, int ms)
    {
        QByteArray all;
        QElapsedTimer clock;
        clock.start();
        // Splits the whole buffer each time, as a sentence may be spread over several chunks.
        // Unlike a plain search for the text, this is true only once the CR LF is in as well.
        const auto arrived = [&] {
            for (const QByteArray &sentence : split(all).sentences)
                if (sentence.startsWith(head))
                    return true;
            return false;
        };
        while (!arrived() && clock.elapsed() < ms)
            all += readChunk(int(ms - clock.elapsed()));
        return all;
    }

    // The simulator's standard error (its --verbose log), gathered until
    // `enough` holds for it or the time is up.
    QByteArray logUntil(const std::function<bool(const QByteArray &)> &enough, int ms = 10000)
    {
        // waitForReadyRead() watches only the current read channel, so it has to be switched to
        // standard error. start() must have taken the path line before this, because line reads
        // follow the channel too.
        process.setReadChannel(QProcess::StandardError);
        QElapsedTimer clock;
        clock.start();
        // Reading takes the text out of the process, so it is gathered in the member. Later calls
        // and cutFrom() then still see the log from its beginning.
        log += process.readAllStandardError();
        while (!enough(log) && clock.elapsed() < ms) {
            // The time can run out between the loop's check and this call, and -1 would mean
            // waiting for ever; hence at least 1 ms.
            process.waitForReadyRead(int(qMax<qint64>(1, ms - clock.elapsed())));
            log += process.readAllStandardError();
        }
        return log;
    }

    // The writes logged until one ends a sentence.
    QList<Write> writesOfOneSentence()
    {
        // Counts from the start of the log, so it suits a sensor that has sent just one answer. A
        // log line that is only half in does not end in an undone CR LF yet, and the wait goes on.
        return writesIn(
            logUntil([](const QByteArray &log) { return joined(writesIn(log)).endsWith("\r\n"); }));
    }

    // Sends a command and returns the first complete sentence that comes
    // back within `ms` (empty when none), with the time it took.
    QByteArray ask(const QByteArray &command, int ms = 10000, qint64 *took = nullptr)
    {
        // The command goes out before the clock starts, so the pauses between its pieces are not
        // part of the time reported.
        write(command);
        QElapsedTimer clock;
        clock.start();
        QByteArray all;
        while (clock.elapsed() < ms) {
            all += readChunk(int(ms - clock.elapsed()));
            // Frames and junk before the sentence are passed over, but the first sentence counts
            // whatever it is. A caller with earlier answers or reports still under way must read
            // them off first, and bytes that came behind the sentence in the same chunk are
            // dropped.
            const Stream s = split(all);
            if (!s.sentences.isEmpty()) {
                // On a timeout the caller's value is left as it was, which is why the tests start
                // it at -1.
                if (took)
                    *took = clock.elapsed();
                return s.sentences.first();
            }
        }
        return {};
    }

    // Fields 1 to 7 of the synchronisation answer. Answers to earlier
    // commands that come late are stepped over (the sensor answers in order,
    // so the sync answer follows them); a sensor still booting is asked again.
    QStringList sync()
    {
        // Kept across the repeated questions, so an answer to the first question that comes only
        // after the second was sent still counts.
        QByteArray all;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            write(fixed("$SDGSC,1*hh"));
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 2000) {
                all += readChunk(int(2000 - wait.elapsed()));
                for (const QByteArray &sentence : split(all).sentences)
                    if (sentence.startsWith("$UDGSC"))
                        return checkedBody(sentence).split(',').mid(1);
            }
        }
        return {};
    }

    void signal(int number) { ::kill(pid_t(process.processId()), number); }

    void stop()
    {
        // Closes our end first, then asks the process to end with SIGTERM and forces it only after
        // three seconds. A process that a test has already ended is left alone.
        closePort();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }

    QProcess process;
    QString path;
    int fd = -1;
    // All standard error read so far; logUntil() adds to it.
    QByteArray log;
};

// A boot of 200 ms, so that tests which restart the sensor can wait for it with short fixed times.
const QStringList quickBoot = {"--boot-ms", "200"};

} // namespace

// Tests that talk to the sensor start a Sim of their own, so switches, clock and results of one
// test do not reach the next.
class TestSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests, so the suite does not fail where the
        // program is not given.
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("ODV_SIM is not set");
    }

    void publishesPort_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("linkName"); // empty: "odv-sim-<pid>"
        QTest::addColumn<int>("signal");
        QTest::newRow("default name, SIGTERM") << QStringList() << QString() << int(SIGTERM);
        QTest::newRow("--name, SIGINT")
            << QStringList{"--name", "bench-odv"} << QString("bench-odv") << int(SIGINT);
        QTest::newRow("SIGHUP") << QStringList{"--name=hangup"} << QString("hangup") << int(SIGHUP);
    }

    void publishesPort()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, linkName);
        QFETCH(int, signal);

        Sim sim;
        QVERIFY(sim.start(args));
        QVERIFY2(sim.path.startsWith("/dev/"), qPrintable(sim.path));
        // The default name holds the process number, which is known only once the program runs.
        if (linkName.isEmpty())
            linkName = "odv-sim-" + QString::number(sim.process.processId());

        const QString folder = TestEnvironment::runtimeDir() + "/odv-sim";
        const QFileInfo link(folder + "/" + linkName);
        QVERIFY(link.isSymLink());
        QCOMPARE(link.symLinkTarget(), sim.path);
        // The word struct is needed here, as there is also a function named stat.
        struct stat st {
        };
        QCOMPARE(::stat(folder.toLocal8Bit().constData(), &st), 0);
        // The mask drops the file type bits; what is left must give access to the owner alone.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));

        // The end of standard input does not end it.
        sim.process.closeWriteChannel();
        QTest::qWait(200);
        QCOMPARE(sim.process.state(), QProcess::Running);

        sim.signal(signal);
        QVERIFY(sim.process.waitForFinished(3000));
        // A normal exit shows that the signal was caught and handled. Its default action would
        // have ended the process, which Qt reports as a crash.
        QCOMPARE(sim.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.process.exitCode(), 0);
        // A new QFileInfo looks at the disk again, while the one above may answer from what it has
        // cached.
        QVERIFY(!QFileInfo(link.filePath()).isSymLink());
        QCOMPARE(sim.process.readAllStandardOutput(), QByteArray()); // the path line only
    }

    void portSurvivesReopen()
    {
        Sim sim;
        QVERIFY(sim.start({}));
        QVERIFY(!sim.ask(fixed("$SDGSC,1*hh")).isEmpty());
        sim.closePort();
        // Leaves the port with no reader or writer on our side for a moment, so the simulator has
        // time to meet the hang-up before the port is opened again.
        QTest::qWait(100);
        QVERIFY(sim.openPort());
        QVERIFY(sim.ask(fixed("$SDGSC,1*hh")).startsWith("$UDGSC,"));
    }

    void rejectsBadOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("said"); // a part of the error
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << QByteArray("unknown option --bogus");
        QTest::newRow("unknown option before others")
            << QStringList{"--bogus", "--hs", "2"} << QByteArray("unknown option --bogus");
        QTest::newRow("unknown option after others")
            << QStringList{"--hs", "2", "--bogus"} << QByteArray("unknown option --bogus");
        QTest::newRow("unknown option with a value")
            << QStringList{"--bogus=3"} << QByteArray("unknown option --bogus");
        QTest::newRow("stray word") << QStringList{"fast"} << QByteArray("unknown argument fast");
        QTest::newRow("mode 3") << QStringList{"--mode", "3"} << QByteArray("bad value for --mode");
        QTest::newRow("comma in user number")
            << QStringList{"--user-id", "A,B"} << QByteArray("bad value for --user-id");
        QTest::newRow("missing value") << QStringList{"--hs"} << QByteArray("--hs needs a value");
        QTest::newRow("not a number")
            << QStringList{"--interval", "10x"} << QByteArray("bad value for --interval");
        QTest::newRow("flag with a value")
            << QStringList{"--silent=1"} << QByteArray("--silent takes no value");
    }

    void rejectsBadOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, said);
        QProcess p;
        p.start(qEnvironmentVariable("ODV_SIM"), args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        // A bad option must leave standard output empty, since whoever starts the program reads
        // the port's path from there.
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        const QByteArray error = p.readAllStandardError();
        QVERIFY2(error.contains(said), error.constData());
    }

    void help()
    {
        QProcess p;
        p.start(qEnvironmentVariable("ODV_SIM"), {"--help"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray text = p.readAllStandardOutput();
        for (const char *option : {"--result-seconds", "--split-at", "--bad-checksum-every",
                                   "--split-random", "--no-results", "SIGUSR2", "--version"})
            QVERIFY2(text.contains(option), option);
    }

    void version()
    {
        QProcess p;
        p.start(qEnvironmentVariable("ODV_SIM"), {"--version"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray("odv-sim 3.0\n"));
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("command"); // "|" marks a pause between writes
        QTest::addColumn<QString>("pattern");    // the answer up to its "*"
        // "$", five capitals and a comma fill the indexes 0 to 6, so index 7 is the first
        // character of the first field. The rows that use it leave the rest of the answer open.
        QTest::addColumn<char>("eighth");        // the character at index 7; 0: not checked

        const QStringList none;
        QTest::newRow("sync") << none << fixed("$SDGSC,1*hh")
                              << "^\\$UDGSC,2,600,1,1,0,30133001,ODV-0001$" << '\0';
        QTest::newRow("sync, configured")
            << QStringList{"--mode",       "1",        "--interval", "1800",
                           "--factory-id", "30133000", "--user-id",  "BUOY 7"}
            << fixed("$SDGSC,1*hh") << "^\\$UDGSC,1,1800,1,1,0,30133000,BUOY 7$" << '\0';
        QTest::newRow("sync, no SD card")
            << QStringList{"--sd", "nosd"} << fixed("$SDGSC,1*hh")
            << "^\\$UDGSC,2,600,2,1,0,30133001,ODV-0001 NOSD$" << '\0';
        QTest::newRow("sync, SD error") << QStringList{"--sd", "sderr"} << fixed("$SDGSC,1*hh")
                                        << "^\\$UDGSC,2,600,2,1,0,30133001,ODV-0001 SDERR$" << '\0';
        QTest::newRow("sync, no configuration file")
            << QStringList{"--sd", "nocfg"} << fixed("$SDGSC,1*hh")
            << "^\\$UDGSC,2,600,1,1,0,30133001,ODV-0001 NOCFG$" << '\0';
        // The zero byte is added as an array of its own, because inside a string literal it would
        // end the text. The command must be found behind the junk line.
        QTest::newRow("sync after junk")
            << none << QByteArray("\x13", 1) + QByteArray(1, '\0') + "junk\r\n$SDGSC,1*hh\r\n"
            << "^\\$UDGSC," << '\0';
        // The cuts fall inside the name, between the two letters after the star and between CR and
        // LF, with a pause at each.
        QTest::newRow("sync in pieces")
            << none << QByteArray("$SDGS|C,1*h|h\r|\n") << "^\\$UDGSC," << '\0';
        QTest::newRow("compass calibration")
            << none << fixed("$SDMSC,1*hh") << "^\\$UDMSC,START$" << '\0';
        QTest::newRow("time from GPS")
            << none << stamped("$SDSTA,GPS,") << "^\\$UDSTA,GPS,OK$" << '\0';
        QTest::newRow("time from GPS, no GPS")
            << QStringList{"--no-gps"} << stamped("$SDSTA,GPS,") << "^\\$UDSTA,GPS,NG$" << '\0';
        QTest::newRow("time from the PC")
            << none << stamped("$SDSTA,LOC,") << "^\\$UDSTA,LOC,OK$" << '\0';
        QTest::newRow("interval") << none << stamped("$UDTSI,1,900,") << "^\\$UDTSI," << '\0';
        QTest::newRow("interval, empty") << none << stamped("$UDTSI,1,,") << "^\\$UDTSI," << '\0';
        QTest::newRow("results before the first observation")
            << none << fixed("$UDWED,1*hh") << "^\\$UDWNO$" << '\0';
        QTest::newRow("logger on") << none << stamped("$SDODT,star,") << "^\\$UD" << 'S';
        QTest::newRow("logger off") << none << stamped("$SDODT,stop,") << "^\\$UD" << 'E';
        // Without a card the request to switch on gets the same "E" as switching off.
        QTest::newRow("logger on, no SD card")
            << QStringList{"--sd", "nosd"} << stamped("$SDODT,star,") << "^\\$UD" << 'E';
        QTest::newRow("mode 100 waves") << none << stamped("$SDSMS,1,") << "^\\$UD" << '1';
        QTest::newRow("mode 1024 s") << none << stamped("$SDSMS,2,") << "^\\$UD" << '2';
        QTest::newRow("analysis on") << none << stamped("$UDTSS,1,") << "^\\$UD" << '1';
        QTest::newRow("analysis off") << none << stamped("$UDTSS,0,") << "^\\$UD" << '0';
        QTest::newRow("wrong checksum still heard")
            << none << QByteArray("$UDTSS,0,2020/08/22_07:53:23*00\r\n") << "^\\$UD" << '0';
    }

    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, command);
        QFETCH(QString, pattern);
        QFETCH(char, eighth);

        Sim sim;
        QVERIFY(sim.start(args));
        qint64 took = -1;
        const QByteArray answer = sim.ask(command, 10000, &took);
        QVERIFY2(!answer.isEmpty(), "no answer");
        // The viewer gives up at its second one-second tick after sending.
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
        const QString body = checkedBody(answer);
        // The checks in checkedBody() cannot end this test themselves, so it has to stop here
        // before it goes on with a malformed answer.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(QRegularExpression(pattern).match(body).hasMatch(), qPrintable(body));
        if (eighth != '\0')
            QCOMPARE(answer.at(7), eighth);
        // One answer per command, nothing else.
        const Stream rest = split(sim.readFor(100));
        // The sum of the three counts is zero only when no byte at all came in.
        QCOMPARE(rest.sentences.size() + rest.frames.size() + rest.junk, 0);
    }

    void stateFollowsCommands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<QByteArray>>("commands");
        QTest::addColumn<QString>("fields"); // fields 1 to 5 of the next sync answer

        QTest::newRow("power-on") << QStringList() << QList<QByteArray>() << "2,600,1,1,0";
        // Each command shows up in one field: mode 1, interval 900, logger off as 2, analysis off
        // as 0 and live frames on as 1, giving "1,900,2,0,1".
        QTest::newRow("every switch")
            << QStringList()
            << QList<QByteArray>{stamped("$SDSMS,1,"), stamped("$UDTSI,1,900,"),
                                 stamped("$SDODT,stop,"), stamped("$UDTSS,0,"),
                                 stamped("$SDRTD,1,")}
            << "1,900,2,0,1";
        QTest::newRow("switched back")
            << QStringList() << QList<QByteArray>{stamped("$SDODT,stop,"), stamped("$SDODT,star,"),
                                                  stamped("$UDTSS,0,"),    stamped("$UDTSS,1,"),
                                                  stamped("$SDRTD,1,"),    stamped("$SDRTD,0,")}
            << "2,600,1,1,0";
        // An interval that cannot be read must leave the old 600 in place.
        QTest::newRow("interval that is no number")
            << QStringList() << QList<QByteArray>{stamped("$UDTSI,1,ten,")} << "2,600,1,1,0";
        QTest::newRow("no SD card keeps the logger off")
            << QStringList{"--sd", "nosd"} << QList<QByteArray>{stamped("$SDODT,star,")}
            << "2,600,2,1,0";
        QTest::newRow("restart keeps mode and interval, resets the switches")
            << quickBoot << QList<QByteArray>{stamped("$SDSMS,1,"),    stamped("$UDTSI,1,300,"),
                                              stamped("$SDODT,stop,"), stamped("$UDTSS,0,"),
                                              stamped("$SDRTD,1,"),    fixed("$SDSSR,1*hh")}
            << "1,300,1,1,0";
    }

    void stateFollowsCommands()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<QByteArray>, commands);
        QFETCH(QString, fields);

        Sim sim;
        QVERIFY(sim.start(args));
        for (const QByteArray &command : commands) {
            sim.write(command);
            // Gives each command time to act and throws its answer away, together with any live
            // frames.
            sim.readFor(150);
        }
        if (commands.contains(fixed("$SDSSR,1*hh")))
            sim.readFor(300); // until it has booted
        const QStringList answer = sim.sync();
        // This also catches a sync() that ran out of time, as its list is then empty.
        QCOMPARE(answer.size(), 7);
        QCOMPARE(answer.mid(0, 5).join(','), fields);
    }

    void restartIsQuietAndStopsFrames()
    {
        Sim sim;
        QVERIFY(sim.start(quickBoot));
        sim.write(stamped("$SDRTD,1,"));
        // 700 ms is longer than the half second between two frames, so at least one must fall into
        // it.
        QVERIFY(!split(sim.readFor(700)).frames.isEmpty());
        sim.write(fixed("$SDSSR,1*hh"));
        // A frame may still be on its way; after that, nothing at all.
        sim.readFor(100);
        // 900 ms reaches well past the boot of 200 ms and covers more than one frame period, so
        // frames that started again after the restart would show.
        const Stream after = split(sim.readFor(900));
        QCOMPARE(after.sentences.size() + after.frames.size() + after.junk, 0);
        // Heard again once booted, with no results from before the restart.
        QCOMPARE(sim.ask(fixed("$UDWED,1*hh")), QByteArray("$UDWNO*47\r\n"));
    }

    void calibration_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("success") << QStringList() << QByteArray("$UDMSC,SUCCE*");
        QTest::newRow("failure") << QStringList{"--cal-fail"} << QByteArray("$UDMSC,FAILE*");
    }

    void calibration()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, report);

        Sim sim;
        QVERIFY(sim.start(args << "--cal-seconds"
                               << "0.6"));
        // Started before the command goes out, so the time measured below cannot come out shorter
        // than the calibration itself. The limit of 550 ms leaves a slack of 50 under the 0.6 s
        // asked for.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sim.ask(fixed("$SDMSC,1*hh")).contains("START"));
        const Stream s = split(sim.readUntil("\r\n", 2500));
        QCOMPARE(s.sentences.size(), 1);
        checkedBody(s.sentences.first());
        QVERIFY2(s.sentences.first().startsWith(report), s.sentences.first().constData());
        QVERIFY2(clock.elapsed() >= 550, qPrintable(QString::number(clock.elapsed())));
    }

    void liveFrames_data()
    {
        QTest::addColumn<QString>("factoryId");
        QTest::addColumn<int>("length");
        QTest::newRow("newer sensor") << "30133001" << 27;
        QTest::newRow("older sensor") << "30133000" << 24;
    }

    void liveFrames()
    {
        QFETCH(QString, factoryId);
        QFETCH(int, length);

        Sim sim;
        QVERIFY(sim.start({"--factory-id", factoryId, "--clock-rate", "4", "--seed", "5"}));
        QVERIFY(split(sim.readFor(600)).frames.isEmpty()); // none before the command

        sim.write(stamped("$SDRTD,1,"));
        QElapsedTimer clock;
        clock.start();
        QByteArray bytes = sim.readUntil(QByteArray("\xB5\x5B", 2), 10000);
        QVERIFY2(clock.elapsed() < 1000, "no frame before the viewer's second tick");
        // Reads on until 1700 ms after the command in total, which holds three or four frames at
        // one every half second.
        bytes += sim.readFor(1700 - int(clock.elapsed()));

        const Stream s = split(bytes);
        QCOMPARE(s.junk, 0);
        QCOMPARE(s.sentences.size(), 0);
        // Twice a second.
        QVERIFY2(s.frames.size() >= 3 && s.frames.size() <= 5,
                 qPrintable(QString::number(s.frames.size())));
        qint64 previous = 0;
        for (const QByteArray &f : s.frames) {
            QCOMPARE(f.size(), length);
            QCOMPARE(quint8(f[2]), quint8(length));
            QVERIFY(frameSumOk(f));
            // At four times the speed the clock moves two seconds a frame.
            const qint64 when = frameClock(f);
            // The frame's clock counts whole seconds. At normal speed two frames in a row could
            // carry the same second and this strict comparison would fail, hence the faster clock.
            QVERIFY2(when > previous, f.toHex().constData());
            previous = when;

            // Angles are in hundredths of a degree, so 36000 is a full circle.
            QVERIFY(u16(f, 9) < 36000);       // last wave's direction
            QVERIFY(qAbs(s16(f, 11)) < 5000); // real-time height, mm
            QVERIFY(u16(f, 13) < 30000);      // last wave's period, ms
            // Byte 15 packs several states: the top two bits are taken here, bits 2 and 3 are the
            // GPS and bits 0 and 1 the backup sensor. 0x44 reads as 1, 1 and 0, and 0xC4 as 3, 1
            // and 0.
            const int work = quint8(f[15]) >> 6;
            QVERIFY(work == 1 || work == 3);
            QCOMPARE((quint8(f[15]) >> 2) & 3, 1); // GPS fine
            QCOMPARE(quint8(f[15]) & 3, 0);        // backup sensor fine
            // The long frame has three bytes more: one at index 16, which moves the next three
            // values up by one, and two at 23 for the real-time direction. Thus the sum starts at
            // 22 in a 24-byte frame and at 25 in a 27-byte one.
            const int rest = length == 27 ? 17 : 16;
            QVERIFY(u16(f, rest) < 5 * 9779);       // last wave's height
            QVERIFY(qAbs(s16(f, rest + 2)) < 3000); // attitude, under 30 degrees
            QVERIFY(qAbs(s16(f, rest + 4)) < 3000);
            if (length == 27)
                QVERIFY(u16(f, 23) < 36000); // real-time direction
        }
        // The sea moves: the real-time height is not stuck.
        QSet<qint16> heights;
        for (const QByteArray &f : s.frames)
            heights << s16(f, 11);
        QVERIFY(heights.size() > 2);

        sim.write(stamped("$SDRTD,0,"));
        // Reads off a frame that may have been under way when the command arrived; the 700 ms
        // after it would hold at least one more if frames went on.
        sim.readFor(200);
        QCOMPARE(split(sim.readFor(700)).frames.size(), 0);
    }

    void timeCalibrationSetsClock()
    {
        Sim sim;
        QVERIFY(sim.start({}));
        const QDateTime when(QDate(2020, 8, 22), QTime(7, 53, 23));
        QVERIFY(sim.ask(stamped("$SDSTA,LOC,", when)).contains("OK"));
        sim.write(stamped("$SDRTD,1,"));
        // The first read may end right behind the header, so a little more is read to complete the
        // frame; split() would count a partial one as junk.
        const Stream s = split(sim.readUntil(QByteArray("\xB5\x5B", 2), 10000) + sim.readFor(50));
        QVERIFY(!s.frames.isEmpty());
        const qint64 clock = frameClock(s.frames.first());
        // Both sides take the same wall-clock reading as UTC, so the zone of the machine does not
        // matter. The two seconds allowed below are for the time that passes until the first
        // frame.
        const qint64 expected = QDateTime(when.date(), when.time(), Qt::UTC).toSecsSinceEpoch();
        QVERIFY2(clock >= expected && clock <= expected + 2, s.frames.first().toHex().constData());
    }

    void results_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<double>("hs");
        QTest::addColumn<double>("tp");
        QTest::addColumn<double>("dir");
        QTest::addColumn<int>("count"); // 0: as many as fit into 1200 s

        // At the clock rate of 800 that results() sets, a record of 1200 s is over in 1.5 real
        // seconds, well inside its wait of 5 s.
        const QStringList record = {"--result-seconds", "1200"};
        QTest::newRow("default sea") << record << 1.5 << 8.0 << 225.0 << 0;
        QTest::newRow("high swell from the west")
            << (record + QStringList{"--hs", "4", "--tp", "12", "--dir", "90"}) << 4.0 << 12.0
            << 90.0 << 0;
        QTest::newRow("100-wave mode")
            << QStringList{"--mode", "1", "--hs", "0.8", "--tp", "5", "--dir", "10"} << 0.8 << 5.0
            << 10.0 << 100;
    }

    void results()
    {
        QFETCH(QStringList, args);
        QFETCH(double, hs);
        QFETCH(double, tp);
        QFETCH(double, dir);
        QFETCH(int, count);

        Sim sim;
        QVERIFY(sim.start(args << "--clock-rate"
                               << "800"
                               << "--seed"
                               << "11"));
        const Stream s = split(sim.readUntil("\r\n", 5000));
        QCOMPARE(s.sentences.size(), 1);
        const QByteArray sentence = s.sentences.first();
        const QString body = checkedBody(sentence);
        if (QTest::currentTestFailed())
            return;
        const QStringList f = body.split(',');
        // The sentence name and ten fields.
        QCOMPARE(f.size(), 11);
        QCOMPARE(f[0], QString("$UDWCR"));
        // Sized so that an index here equals the field number; 0, 9 and 10 stay unused, as the
        // last two fields are whole numbers and are read below.
        QVector<double> v(11);
        for (int i = 1; i <= 8; ++i) {
            QVERIFY2(QRegularExpression("^\\d+\\.\\d\\d$").match(f[i]).hasMatch(),
                     qPrintable(f[i]));
            v[i] = f[i].toDouble();
        }
        bool ok = false;
        const int heading = f[9].toInt(&ok);
        QVERIFY(ok && heading >= 0 && heading < 360);
        const int waves = f[10].toInt(&ok);
        QVERIFY(ok && waves > 0);

        const double hMax = v[1], tMax = v[2], hThird = v[3], tThird = v[4], hTenth = v[5],
                     tTenth = v[6], hMean = v[7], tMean = v[8];
        const QString text = QString::fromLatin1(sentence);
        // The mean over the highest tenth of the waves cannot be less than that over the highest
        // third, nor that less than the mean of all, and none can pass the highest wave. A broken
        // order means that fields were mixed up or counted wrongly.
        QVERIFY2(hMean > 0 && hThird >= hMean && hTenth >= hThird && hMax >= hTenth,
                 qPrintable(text));
        for (double t : {tMax, tThird, tTenth, tMean})
            QVERIFY2(t > 1 && t < 2 * tp, qPrintable(text));
        // A zero-crossing H1/3 comes out a little under the spectral height.
        QVERIFY2(hThird > 0.7 * hs && hThird < 1.2 * hs, qPrintable(text));
        // For the default sea with a peak period of 8 s this allows 5.6 to 8.8 s.
        QVERIFY2(tThird > 0.7 * tp && tThird < 1.1 * tp, qPrintable(text));
        // Plain subtraction would fail around north: with the waves from 10 degrees, a heading of
        // 355 is only 15 away.
        QVERIFY2(circularDistance(heading, dir) < 20, qPrintable(text));
        // The 100-wave mode stops at its count, whatever time that takes. Otherwise count times
        // mean period must come close to the record, between 1080 and 1205 s; the bit above 1200
        // leaves room for the mean being rounded to two decimals.
        if (count > 0)
            QCOMPARE(waves, count);
        else // the waves fill the record
            QVERIFY2(waves * tMean > 0.9 * 1200 && waves * tMean < 1205, qPrintable(text));

        // Fetching gives the same result again.
        QCOMPARE(sim.ask(fixed("$UDWED,1*hh")), sentence);
    }

    void noResultsWithAnalysisOff()
    {
        Sim sim;
        // 100 s at 400 times the speed make a result every quarter second.
        QVERIFY(sim.start({"--result-seconds", "100", "--clock-rate", "400"}));
        // A result has to come first; without it the silence at the end would prove nothing.
        QVERIFY(sim.readUntil("$UDWCR", 10000).contains("$UDWCR"));
        sim.write(stamped("$UDTSS,0,"));
        QVERIFY(sim.readUntil("$UDTSS,0*", 10000).contains("$UDTSS,0*"));
        // Takes in a result that was already on its way when the answer came. The second after it
        // would hold about four more if analysis still ran.
        sim.readFor(100);
        QVERIFY(!sim.readFor(1000).contains("$UDWCR"));
    }

    void silentAnswersNothing()
    {
        Sim sim;
        QVERIFY(sim.start({"--silent"}));
        for (const QByteArray &command : {fixed("$SDGSC,1*hh"), fixed("$SDMSC,1*hh"),
                                          stamped("$SDSTA,LOC,"), stamped("$SDRTD,1,")})
            sim.write(command);
        // Long enough for more than two live frames, had the last command been obeyed.
        QCOMPARE(sim.readFor(1200), QByteArray());
    }

    void lateAnswer()
    {
        Sim sim;
        QVERIFY(sim.start({"--delay-ms", "1300"}));
        qint64 took = -1;
        QVERIFY(sim.ask(fixed("$SDGSC,1*hh"), 2500, &took).startsWith("$UDGSC,"));
        // ask() starts its clock only after the command is written, so the time it reports can
        // fall slightly short of the full 1300 ms.
        QVERIFY2(took >= 1250, qPrintable(QString::number(took)));
    }

    void badFrameSums()
    {
        Sim sim;
        QVERIFY(sim.start({"--frames-always", "--bad-checksum-every", "2"}));
        // Frames come without being asked for here. 2300 ms hold four or five of them, enough for
        // two good and two bad ones.
        const Stream s = split(sim.readFor(2300));
        QVERIFY2(s.frames.size() >= 4, qPrintable(QString::number(s.frames.size())));
        for (int i = 0; i < s.frames.size(); ++i)
            QCOMPARE(frameSumOk(s.frames[i]), i % 2 == 0); // the 2nd, 4th, ... are bad
    }

    void garbageBetweenSentences()
    {
        Sim sim;
        // No unasked result may come between the two reports; on a loaded
        // machine the success report may take a while.
        QVERIFY(sim.start({"--garbage-every", "1", "--cal-seconds", "0.2", "--no-results"}));
        sim.write(fixed("$SDMSC,1*hh"));
        // Waits for the complete success report; stopping at its first characters would leave
        // split() with one sentence instead of two.
        const QByteArray bytes = sim.readUntilSentence("$UDMSC,SUCCE*", 10000);
        const Stream s = split(bytes);
        QCOMPARE(s.sentences.size(), 2);
        QVERIFY2(s.sentences[0].startsWith("$UDMSC,START*"), s.sentences[0].constData());
        QVERIFY(s.sentences[1].startsWith("$UDMSC,SUCCE*"));
        QVERIFY(s.junk > 0);
        QCOMPARE(bytes.count('$'), 2); // the junk starts no sentence
        // "START*20" with CR LF is ten characters long. A report following at once would begin
        // exactly there, so a later position means that the junk lies between the two.
        QVERIFY(bytes.indexOf("$UDMSC,SUCCE") > bytes.indexOf("START*20\r\n") + 10);
    }

    void splitWrites_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::newRow("pieces of 6")
            << QStringList{"--split", "6"} << QByteArrayList{"$UDMSC", ",START", "*20\r\n"};
        QTest::newRow("cut after 9")
            << QStringList{"--split-at", "9"} << QByteArrayList{"$UDMSC,ST", "ART*20\r\n"};
        // The cuts are given out of order on purpose: the pieces must come out by position, 1, 14
        // and 2 bytes long.
        QTest::newRow("cut after 1 and 15")
            << QStringList{"--split-at", "15,1"} << QByteArrayList{"$", "UDMSC,START*20", "\r\n"};
    }

    void splitWrites()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArrayList, pieces);
        const int pauseMs = 120;

        Sim sim;
        QVERIFY(sim.start(args << "--pause-ms" << QString::number(pauseMs) << "--verbose"));
        sim.write(fixed("$SDMSC,1*hh"));
        // Each read with the time it was back.
        QList<Write> reads;
        QByteArray all;
        QElapsedTimer clock;
        clock.start();
        while (!all.endsWith("\r\n") && clock.elapsed() < 10000) {
            const QByteArray chunk = sim.readChunk(100);
            if (!chunk.isEmpty()) {
                // The time is taken after the read has returned, so every byte in the chunk was
                // written before it.
                reads.append({monotonicSeconds(), chunk});
                all += chunk;
            }
        }
        // Whole and right, however the reads fell.
        QCOMPARE(all, QByteArray("$UDMSC,START*20\r\n"));

        // The simulator's own account: one write per piece, each no sooner
        // than its pause after the answer was sent.
        const QList<Write> writes = sim.writesOfOneSentence();
        QByteArrayList written;
        for (const Write &w : writes)
            written << w.bytes;
        QCOMPARE(written, pieces);
        const double from = cutFrom(sim.log);
        QVERIFY(from > 0);
        // Piece i may not begin before i pauses have passed: with 120 ms the third one comes no
        // sooner than 0.24 s after the start.
        for (int i = 0; i < writes.size(); ++i)
            QVERIFY2(
                writes[i].at >= from + i * pauseMs / 1000.0 - 2e-6,
                qPrintable(
                    QString("piece %1 %2 s after the answer").arg(i).arg(writes[i].at - from)));

        // No read holds bytes whose write had not begun when it was back:
        // a reader quick enough to read before the last piece went out got
        // a part of the answer; a starved one may have got it whole.
        int read = 0;
        for (const Write &r : reads) {
            read += r.bytes.size();
            // Adds up the pieces whose write had begun by the time of this read. With the cut
            // after 9, a read that is back 50 ms after the answer started can account for 9 bytes
            // at most, the other 8 following at 120 ms.
            int begun = 0;
            for (const Write &w : writes)
                begun += w.at <= r.at ? w.bytes.size() : 0;
            QVERIFY2(read <= begun,
                     qPrintable(QString("%1 bytes read, %2 written").arg(read).arg(begun)));
        }
    }

    void randomPieces()
    {
        // Pieces of 1 to 16 bytes, cut the same way for the same seed: the
        // writes as the simulator logs them, whatever the reads merge.
        const auto piecesOf = [](const QString &seed) {
            Sim sim;
            // The checks are wrapped in void lambdas because piecesOf returns a list. A failure
            // marks the test as failed but does not stop this helper.
            [&] {
                QVERIFY(sim.start({"--split-random", seed, "--pause-ms", "10", "--verbose"}));
            }();
            sim.write(fixed("$SDGSC,1*hh"));
            const QByteArray all = sim.readUntil("\r\n", 10000);
            [&] { QVERIFY2(all.startsWith("$UDGSC,") && all.endsWith("\r\n"), all.constData()); }();
            const QList<Write> writes = sim.writesOfOneSentence();
            [&] { QCOMPARE(joined(writes), all); }();
            QList<int> sizes;
            for (const Write &w : writes)
                sizes << w.bytes.size();
            return sizes;
        };
        const QList<int> first = piecesOf("9");
        // The default answer is 41 bytes long, so pieces of at most 16 bytes make three at the
        // least, such as 16, 16 and 9.
        QVERIFY(first.size() >= 3);
        for (int size : first)
            QVERIFY2(size >= 1 && size <= 16, qPrintable(QString::number(size)));
        // A second simulator with the same seed must repeat the sizes, so the cuts depend on the
        // seed and not on time or process.
        QCOMPARE(piecesOf("9"), first);
        QVERIFY(piecesOf("10") != first);
    }

    void keepsRealTime_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each pattern takes longer to write one frame than the half second
        // between two frames.
        QTest::newRow("pieces of 1 byte") << QStringList{"--split", "1", "--pause-ms", "25"};
        // Four cuts mean four pauses of 150 ms, that is 600 ms for one frame.
        QTest::newRow("cut at 5, 10, 15, 20")
            << QStringList{"--split-at", "5,10,15,20", "--pause-ms", "150"};
        QTest::newRow("random pieces") << QStringList{"--split-random", "4", "--pause-ms", "250"};
    }

    void keepsRealTime()
    {
        QFETCH(QStringList, args);
        Sim sim;
        QVERIFY(sim.start(args));
        sim.write(stamped("$SDRTD,1,"));
        // Lets the slow writing get going before anything is counted.
        sim.readFor(1000);
        // Two frames a second, however slowly each goes out.
        const Stream s = split(sim.readFor(5000));
        // Five seconds hold ten frames. One fewer is accepted, as the window can begin or end
        // inside a frame, and the parts of that one count as junk.
        QVERIFY2(s.frames.size() >= 9, qPrintable(QString::number(s.frames.size())));
        // An answer comes after the frames due before it, not after a backlog.
        qint64 took = -1;
        QVERIFY(sim.ask(fixed("$UDWED,1*hh"), 4000, &took).startsWith("$UDWNO*"));
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
    }

    void resultsHeldBack()
    {
        // A result every quarter second, held back from the start.
        Sim sim;
        QVERIFY(sim.start({"--result-seconds", "100", "--clock-rate", "400", "--no-results"}));
        // At a result every quarter second about four would have come in this time.
        QVERIFY(!sim.readFor(1000).contains("$UDWCR"));
        // It can still be fetched.
        QVERIFY(sim.ask(fixed("$UDWED,1*hh")).startsWith("$UDWCR,"));
        // SIGUSR2 lets results out unasked and SIGUSR1 holds them back again, both while the
        // simulator runs.
        sim.signal(SIGUSR2);
        QVERIFY(sim.readUntil("$UDWCR", 10000).contains("$UDWCR"));
        sim.signal(SIGUSR1);
        sim.readFor(300); // one may already be on its way
        QVERIFY(!sim.readFor(1000).contains("$UDWCR"));
        // The default action of both signals is to end the process, so this shows that they are
        // handled.
        QCOMPARE(sim.process.state(), QProcess::Running);
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the generated moc code has to be
// included after it, as the next line does.
ODV_TEST_MAIN(TestSim)
#include "test_sim.moc"
