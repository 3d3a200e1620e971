// The record journal: what it holds, how it mends itself, and how a journal
// left behind by a run that ended abnormally becomes record files.

#include "filesizelimit.h"
#include "testenv.h"

#include "recordformat.h"
#include "recordjournal.h"
#include "recordkeeper.h"
#include "unsavedrecords.h"

#include "modal.h"
#include "senserdata.h"
#include "recordrecovery.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace
{
// A file that cannot be opened reads as "<missing>", not as empty. So a check against QByteArray()
// tells a journal that was emptied (roundTrip after rewrite) from one that is gone.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the missing folders on the way, so tests can name a file in a day folder that is not there
// yet. A failed check marks the test as failed but returns only from this helper; the caller goes
// on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// The date for lines that no readable marker dates. parse() hands it over directly; recovery()
// gives it to the journal file as its modification time and expects it back in the record file's
// name.
const QDateTime Fallback(QDate(2026, 1, 2), QTime(3, 4, 5));
// The same moments as the two markers in TwoSegments. They lie on different days, so that the
// segments belong in different day folders, and have milliseconds, which the markers must carry
// through.
const QDateTime First(QDate(2026, 3, 9), QTime(14, 3, 27, 125));
const QDateTime Second(QDate(2026, 3, 10), QTime(0, 0, 1, 500));

// A journal of two segments: a marker line with '@', then the lines of one record file, of which
// the first is its start time without padding. Some rows of recovery_data cut it at "@2026-03-10"
// to get one half, so that text must occur just once in it.
const QByteArray TwoSegments = "@2026-03-09 14:03:27.125\n14:3:27.125;\n-1.25,7.5,271.35,268.5;\n"
                               "@2026-03-10 00:00:01.500\n0:0:1.500;\n1,2,3,4;\n";

QStringList journalsOf(const QString &folder)
{
    return JournalFormat::journalsIn(folder);
}

// The sensor's result that the roll-over of recordSteps brings.
const QString StepsResult = QStringLiteral("$UDWCR,1.1,2.2,3.3,4.4,5.5,6.6,7.7,8.8,90,100*3A\r\n");

// The recording as the observation page does it, in a process of its own:
// ten lines, a result and the roll-over it brings, ten more lines, the stop.
// Each line's number is its height; "line N" on stderr once the journal holds
// it, "result" once the journal holds the result's log entry, and the phases
// of the roll-over and the stop between markers.
int recordSteps(const QString &folder)
{
    // Arguments and order follow one rule: lines enter the journal before anything is said about
    // them, and leave the buffer only once the keeper has taken them over. The kill test relies on
    // both when it decides which lines must have survived.
    RecordKeeper keeper;
    QStringList buffer;
    // Written to descriptor 2 and flushed at once: the parent test reads from it how far a killed
    // run had come, and markedCalls finds the "<...>" texts among the traced writes.
    auto say = [](const QByteArray &text) {
        std::fputs(text.constData(), stderr);
        std::fflush(stderr);
    };
    // The first line of a segment brings its start time and header with it. After the roll-over
    // has emptied the buffer, add(10) therefore begins a second segment by itself.
    auto add = [&](int n) {
        const QDateTime now = QDateTime::currentDateTime();
        QStringList added;
        if (buffer.isEmpty()) {
            keeper.segmentStart = now;
            added << RecordFormat::headerLine(now.time());
        }
        // The line number goes in as the height, the first field, where recordedLines reads it
        // back. It has to stay a whole number for that.
        added << RecordFormat::dataLine(float(n), 7.5f, 200, 100);
        buffer << added;
        QStringList journalLines = added;
        // Equal sizes mean the buffer was empty before this call: header and data line make 2 and
        // 2. On the next call it is 3 against 1, and no marker is added. The marker goes to the
        // journal only, not into the buffer, so it does not end up in a record file.
        if (buffer.size() == added.size())
            journalLines.prepend(JournalFormat::markerLine(keeper.segmentStart));
        // The journal gets the new lines and, as a callback, its whole content, which already
        // includes them because the buffer was extended first. The whole is what it needs when the
        // file has to be made anew, as mendsItself shows.
        keeper.journal.append(folder, journalLines,
                              [&]() { return keeper.journalContent(buffer); });
        // Said only after append has returned. Said earlier, a kill in between would make the test
        // demand a line that the journal had not taken yet.
        say("line " + QByteArray::number(n) + "\n");
    };
    for (int n = 0; n < 10; ++n)
        add(n);
    // The first ten lines lie before this marker, so their calls are counted but not chosen as
    // points for a kill.
    say("<rollover>\n");
    const QDateTime arrived = QDateTime::currentDateTime();
    // The result goes into the journal before the record files are written. From "result" on, a
    // kill must not lose it, and the kill test then demands it exactly once in the day logs.
    keeper.addLogEntry(folder, {arrived, RecordFormat::logEntry(arrived, StepsResult)}, buffer);
    say("result\n");
    // The keeper takes the lines over here, even if writing fails (unsavedAtStop counts them in it
    // afterwards). The buffer is emptied before writeLog sees it, so that the same ten lines are
    // not passed on as still being recorded.
    keeper.saveFiles(folder, QDateTime::currentDateTime(), buffer);
    buffer.clear();
    keeper.writeLog(folder, buffer);
    say("</rollover>\n");
    for (int n = 10; n < 20; ++n)
        add(n);
    say("<stop>\n");
    keeper.saveFiles(folder, QDateTime::currentDateTime(), buffer);
    buffer.clear();
    keeper.writeLog(folder, buffer);
    // As long as something is unwritten the journal may be its only copy on disk, so it is removed
    // only after both the files and the log are done.
    if (keeper.allWritten())
        keeper.journal.remove();
    say("</stop>\n");
    return 0;
}

// A start's recovery of the journals in `folder`, in a process of its own.
int recoverSteps(const QString &folder)
{
    // The markers leave the start of the program out, so killWhileRecovering picks its points from
    // the recovery's own calls.
    std::fputs("<recover>\n", stderr);
    std::fflush(stderr);
    recoverJournals({folder});
    std::fputs("</recover>\n", stderr);
    std::fflush(stderr);
    return 0;
}

// How often `result` is in the day logs under `folder`.
int loggedTimes(const QString &folder, const QString &result)
{
    // The result ends in CR LF but its log entry in a plain line feed, so it is trimmed before the
    // search. All day logs are added up: an entry written a second time under another day counts
    // as two.
    int times = 0;
    QDirIterator logs(folder, {"*log.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext())
        times += readAll(logs.next()).count(result.trimmed().toUtf8());
    return times;
}

// Files and locks of journals under `folder`.
QStringList journalLeftovers(const QString &folder)
{
    // Looks at the folder itself and not below it, which is where the journals of these tests lie.
    // Hidden files are included.
    return QDir(folder).entryList({"*.journal", "*.journal.lock"}, QDir::Files | QDir::Hidden);
}

// The heights of every data line in the record files under `folder`.
QList<int> recordedLines(const QString &folder)
{
    // Takes the first field of each line with a comma. Header lines such as "14:3:27.125;" have
    // none and drop out; day logs are skipped by name because their entries do have commas. Lines
    // found twice are listed twice, in whatever order the files come, so callers count or sort.
    QList<int> lines;
    QDirIterator files(folder, {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        if (files.next().endsWith("log.txt"))
            continue;
        const QList<QByteArray> content = readAll(files.filePath()).split('\n');
        for (const QByteArray &line : content)
            if (line.contains(','))
                lines << line.left(line.indexOf(',')).toInt();
    }
    return lines;
}

// The calls that change files (a kill on a close is one on the next call).
const QStringList KillCalls = {"write",  "fsync",    "fdatasync", "openat", "ftruncate",
                               "rename", "renameat", "renameat2", "link",   "linkat",
                               "unlink", "unlinkat", "mkdir",     "mkdirat"};

// The calls (name and their count so far) made between "<...>" and "</...>"
// markers written to stderr, from an strace log.
QList<QPair<QString, int>> markedCalls(const QByteArray &log)
{
    // Turns one traced run into a list of places to kill the next one: a call's name and which
    // occurrence of it. The run must make its calls in the same order each time for the list to
    // fit.
    QList<QPair<QString, int>> points;
    QHash<QString, int> seen;
    bool inside = false;
    // With -f, strace may put a process id before the name; it is matched but not captured, so the
    // name is capture 1. Lines about signals, exits and resumed calls do not have this form and
    // are passed over.
    const QRegularExpression call(R"(^(?:\d+\s+)?(\w+)\((.*))");
    for (const QByteArray &raw : log.split('\n')) {
        const QRegularExpressionMatch m = call.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        if (m.captured(2).startsWith("2, \"<")) {
            inside = !m.captured(2).startsWith("2, \"</");
            continue;
        }
        // Counted outside the markers as well, because strace's when= counts from the start of the
        // run. With two openat calls before the phase, the first one inside it is (openat, 3).
        const int count = ++seen[m.captured(1)];
        if (inside)
            points.append({m.captured(1), count});
    }
    return points;
}

// The environment of the test itself, with the sanitizer's options replaced as a whole: a value of
// ASAN_OPTIONS set outside does not reach the traced runs.
QProcessEnvironment stepsEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Leak checking stops the world with ptrace, which strace holds.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    return env;
}
} // namespace

// Goes from the format (parse) over the journal while recording (roundTrip, mendsItself) to the
// recovery at the next start, then kills both recording and recovery at their system calls. For
// the kills it starts its own program again with --record-steps or --recover, which main() handles
// before any test runs.
class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    // `starts` and `contents` run in parallel, one entry for each segment expected. The contents
    // have no line feed at the end, since record files are written without one.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QStringList>("starts"); // as yyyy-MM-dd hh:mm:ss.zzz
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::newRow("two files")
            << TwoSegments << QStringList{"2026-03-09 14:03:27.125", "2026-03-10 00:00:01.500"}
            << QList<QByteArray>{"14:3:27.125;\n-1.25,7.5,271.35,268.5;", "0:0:1.500;\n1,2,3,4;"};
        // The torn last line is kept as far as it goes; parsing does not judge whether a line is
        // complete.
        QTest::newRow("cut in a line")
            << QByteArray("@2026-03-09 14:03:27.125\n14:3:27.125;\n1,2,3,4;\n5,6,")
            << QStringList{"2026-03-09 14:03:27.125"}
            << QList<QByteArray>{"14:3:27.125;\n1,2,3,4;\n5,6,"};
        // A marker without lines gives no segment, whether it is whole or torn, so recovery makes
        // no empty record file from it.
        QTest::newRow("cut in the marker")
            << QByteArray("@2026-03-0") << QStringList() << QList<QByteArray>();
        QTest::newRow("empty") << QByteArray() << QStringList() << QList<QByteArray>();
        QTest::newRow("marker without lines")
            << QByteArray("@2026-03-09 14:03:27.125\n") << QStringList() << QList<QByteArray>();
        QTest::newRow("lines before any marker")
            << QByteArray("1,2,3,4;\n@2026-03-09 14:03:27.125\n5,6,7,8;\n")
            << QStringList{"2026-01-02 03:04:05.000", "2026-03-09 14:03:27.125"}
            << QList<QByteArray>{"1,2,3,4;", "5,6,7,8;"};
        // The unreadable marker itself is dropped, but its lines are data all the same and go
        // under the fallback date.
        QTest::newRow("marker that is no date")
            << QByteArray("@garbage\n1,2,3,4;\n") << QStringList{"2026-01-02 03:04:05.000"}
            << QList<QByteArray>{"1,2,3,4;"};
        // The length 7 is given because the first byte is zero: without it the array would end
        // there and the row would test an empty journal.
        QTest::newRow("garbage bytes kept as they are")
            << QByteArray("\x00\xff\x01zz\n\x80", 7) << QStringList{"2026-01-02 03:04:05.000"}
            << QList<QByteArray>{QByteArray("\x00\xff\x01zz\n\x80", 7)};
        // The entry is percent-encoded, its line feed as %0A, so it fills exactly one line of the
        // journal. The lines before and after it stay together in one segment.
        QTest::newRow("day-log entry between lines, belonging to none")
            << QByteArray("@2026-03-09 14:03:27.125\n14:3:27.125;\n#2026-03-09 14:03:28.000 "
                          "2026-03-09_14-03-28%24UDWRS%2C1%2A00%0A\n1,2,3,4;\n")
            << QStringList{"2026-03-09 14:03:27.125"}
            << QList<QByteArray>{"14:3:27.125;\n1,2,3,4;"};
        QTest::newRow("CR LF line ends")
            << QByteArray("@2026-03-09 14:03:27.125\r\n14:3:27.125;\r\n1,2,3,4;\r\n")
            << QStringList{"2026-03-09 14:03:27.125"}
            << QList<QByteArray>{"14:3:27.125;\n1,2,3,4;"};
    }

    void parse()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QStringList, starts);
        QFETCH(QList<QByteArray>, contents);
        // Dates are compared as text with milliseconds, so a failure shows both moments readably
        // and a lost .125 is noticed.
        const QList<JournalFormat::Recovered> segments = JournalFormat::parse(journal, Fallback);
        QStringList gotStarts;
        QList<QByteArray> gotContents;
        for (const auto &segment : segments) {
            gotStarts << segment.start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
            gotContents << segment.content;
        }
        QCOMPARE(gotStarts, starts);
        QCOMPARE(gotContents, contents);
    }

    // What goes in comes back out: the file holds the segments, and reading
    // it back gives their lines and dates.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QList<RecordSegment> segments{
            {First, {"14:3:27.125;", "-1.25,7.5,271.35,268.5;", "0,0,0,0;"}},
            {Second, {"0:0:1.500;", "1,2,3,4;"}}};
        RecordJournal journal;
        QList<RecordSegment> sofar;
        for (const RecordSegment &segment : segments) {
            // `sofar` grows before each append, because the callback must describe the journal
            // including the line that is being added.
            sofar.append({segment.start, {}});
            for (int i = 0; i < segment.lines.size(); ++i) {
                sofar.last().lines << segment.lines.at(i);
                QStringList lines{segment.lines.at(i)};
                if (i == 0)
                    lines.prepend(JournalFormat::markerLine(segment.start));
                QVERIFY(journal.append(dir.path(), lines,
                                       [&]() { return JournalFormat::content(sofar); }));
            }
        }
        // Both segments share one journal file: a new marker starts a segment, not a new file.
        QCOMPARE(journalsOf(dir.path()), QStringList{journal.path()});
        // Compared byte for byte, so a marker written twice or a line out of place shows up here
        // even if parsing would still cope with it.
        QCOMPARE(readAll(journal.path()),
                 QByteArray("@2026-03-09 14:03:27.125\n14:3:27.125;\n-1.25,7.5,271.35,268.5;\n"
                            "0,0,0,0;\n@2026-03-10 00:00:01.500\n0:0:1.500;\n1,2,3,4;\n"));
        const auto back = JournalFormat::parse(readAll(journal.path()), Fallback);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).start, First);
        QCOMPARE(back.at(0).content, RecordFormat::fileContent(segments.at(0).lines));
        QCOMPARE(back.at(1).start, Second);
        QCOMPARE(back.at(1).content, RecordFormat::fileContent(segments.at(1).lines));

        // Emptied when its lines are in record files; removed with its lock.
        QVERIFY(journal.rewrite(dir.path(), QByteArray()));
        // Emptied, yet still there: a missing file would read as "<missing>" and fail.
        QCOMPARE(readAll(journal.path()), QByteArray());
        // Kept before remove(), so that the checks do not depend on what path() gives for a
        // journal that is gone.
        const QString path = journal.path();
        journal.remove();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(path + ".lock"));
    }

    void mendsItself_data()
    {
        QTest::addColumn<QString>("mishap");
        QTest::newRow("journal deleted") << "file";
        QTest::newRow("record folder deleted") << "folder";
        QTest::newRow("record folder changed") << "move";
        QTest::newRow("disk full for a while") << "full";
    }

    // Whatever happens to the journal between two lines, after the next
    // successful append it holds everything recorded so far, in one place.
    void mendsItself()
    {
        QFETCH(QString, mishap);
        QTemporaryDir dir;
        // Not created here: the first append has to make the folder itself.
        QString folder = dir.path() + QStringLiteral("/records");
        QList<RecordSegment> sofar{{First, {"14:3:27.125;"}}};
        // Captures by reference, so each call gives the lines recorded up to that moment and not
        // those at its definition.
        auto whole = [&]() { return JournalFormat::content(sofar); };
        RecordJournal journal;
        QVERIFY(journal.append(folder, {JournalFormat::markerLine(First), "14:3:27.125;"}, whole));
        const QString firstPath = journal.path();

        // On Unix a file's name can vanish while a program has it open, and writes to it still
        // succeed. The journal has to notice that and write everything again under its name.
        if (mishap == QLatin1String("file"))
            QVERIFY(QFile::remove(firstPath));
        if (mishap == QLatin1String("folder"))
            QVERIFY(QDir(folder).removeRecursively());
        // The new folder does not exist, lies two levels deep and has letters outside ASCII in its
        // name. The old folder must be left without journal and lock, otherwise the next start
        // would recover the same lines a second time.
        if (mishap == QLatin1String("move"))
            folder = dir.path() + QStringLiteral("/elsewhere/äöü 记录");
        if (mishap == QLatin1String("full")) {
            sofar.last().lines << QString(300, QLatin1Char('9'));
            // By now the journal holds a marker of 25 bytes and a header of 13, 38 in all, so a
            // line of 300 digits cannot fit under 120. The limit ends with this block, before the
            // next append.
            FileSizeLimit full(120);
            QVERIFY(!journal.append(folder, {sofar.last().lines.last()}, whole));
            QVERIFY(journal.stoppedShort());
        }

        sofar.last().lines << QStringLiteral("1,2,3,4;");
        // Only the new line is handed over, but the comparison with whole() also demands the one
        // refused while the disk was full. The journal must make up for it from the callback.
        QVERIFY(journal.append(folder, {QStringLiteral("1,2,3,4;")}, whole));
        QCOMPARE(readAll(journal.path()), whole());
        QCOMPARE(journalsOf(folder), QStringList{journal.path()});
        if (mishap == QLatin1String("move")) {
            QVERIFY(!QFileInfo::exists(firstPath));
            QVERIFY(!QFileInfo::exists(firstPath + ".lock"));
        }
    }

    // `written` and `contents` run in parallel. `failures` counts the segments that could not be
    // written, and `left` is then exactly those segments, so that a later start can try them again
    // without repeating the others.
    void recovery_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QStringList>("blockers"); // plain files where folders must go
        QTest::addColumn<QStringList>("taken");    // record files already there
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QByteArray>("left"); // what stays in the journal, "-" for no journal

        QTest::newRow("two files")
            << TwoSegments << QStringList() << QStringList()
            << QStringList{"2026-03-09/2026-03-09_14-03-27_recovered.txt",
                           "2026-03-10/2026-03-10_00-00-01_recovered.txt"}
            << QList<QByteArray>{"14:3:27.125;\n-1.25,7.5,271.35,268.5;", "0:0:1.500;\n1,2,3,4;"}
            << 0 << QByteArray("-");
        // The existing file is not overwritten: the recovered one takes the next free name with
        // _2, and the test checks that the earlier one still has its content.
        QTest::newRow("name taken")
            << TwoSegments.left(TwoSegments.indexOf("@2026-03-10")) << QStringList()
            << QStringList{"2026-03-09/2026-03-09_14-03-27_recovered.txt"}
            << QStringList{"2026-03-09/2026-03-09_14-03-27_recovered_2.txt"}
            << QList<QByteArray>{"14:3:27.125;\n-1.25,7.5,271.35,268.5;"} << 0 << QByteArray("-");
        QTest::newRow("empty") << QByteArray() << QStringList() << QStringList() << QStringList()
                               << QList<QByteArray>() << 0 << QByteArray("-");
        QTest::newRow("garbage, dated by the journal's time")
            << QByteArray("\x01\x02garbage\xff") << QStringList() << QStringList()
            << QStringList{"2026-01-02/2026-01-02_03-04-05_recovered.txt"}
            << QList<QByteArray>{QByteArray("\x01\x02garbage\xff")} << 0 << QByteArray("-");
        // A plain file named 2026-03-09 stands where the day folder must go. Nothing can be
        // written, so the journal stays as it was, marker included.
        QTest::newRow("day folder blocked")
            << TwoSegments.left(TwoSegments.indexOf("@2026-03-10")) << QStringList{"2026-03-09"}
            << QStringList() << QStringList() << QList<QByteArray>() << 1
            << TwoSegments.left(TwoSegments.indexOf("@2026-03-10"));
        // The first day is written and leaves the journal; the second stays behind. If the first
        // stayed too, the next start would write it again under another name.
        QTest::newRow("second day blocked: only it stays")
            << TwoSegments << QStringList{"2026-03-10"} << QStringList()
            << QStringList{"2026-03-09/2026-03-09_14-03-27_recovered.txt"}
            << QList<QByteArray>{"14:3:27.125;\n-1.25,7.5,271.35,268.5;"} << 1
            << TwoSegments.mid(TwoSegments.indexOf("@2026-03-10"));
    }

    void recovery()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QStringList, blockers);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, written);
        QFETCH(QList<QByteArray>, contents);
        QFETCH(int, failures);
        QFETCH(QByteArray, left);

        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/记录 records");
        const QString journalPath =
            folder + QStringLiteral("/recording-20260309-140000-99.journal");
        writeFile(journalPath, journal);
        {
            // Set after the content is written, since writing changes the time. Qt sets a file's
            // time only while the file is open.
            QFile file(journalPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(Fallback, QFileDevice::FileModificationTime));
        }
        for (const QString &blocker : blockers)
            writeFile(folder + '/' + blocker, "x");
        for (const QString &name : taken)
            writeFile(folder + '/' + name, "earlier");

        // The same folder is given twice, once with a slash at the end, together with its parent,
        // which has no journal of its own. The journal must still be recovered just once: a second
        // pass would add to report.written.
        const RecoveryReport report = recoverJournals({folder, folder + "/", dir.path()});
        QStringList expected;
        for (const QString &name : written)
            expected << folder + '/' + name;
        QCOMPARE(report.written, expected);
        for (int i = 0; i < written.size(); ++i)
            QCOMPARE(readAll(expected.at(i)), contents.at(i));
        for (const QString &name : taken)
            QCOMPARE(readAll(folder + '/' + name), QByteArray("earlier"));
        QCOMPARE(report.failures.size(), failures);
        for (const WriteOutcome &failure : report.failures)
            QVERIFY(failure.folderProblem);
        // "-" stands for no journal at all, which an empty array could not tell from a journal
        // that was emptied but left lying.
        if (left == "-") {
            QVERIFY(!QFileInfo::exists(journalPath));
            QVERIFY(report.kept.isEmpty());
        } else {
            QCOMPARE(readAll(journalPath), left);
            QCOMPARE(report.kept, QStringList{journalPath});
        }
        QVERIFY(!QFileInfo::exists(journalPath + ".lock"));
    }

    void logRecovery_data()
    {
        QTest::addColumn<QByteArray>("before"); // the day log, "-" for none
        QTest::addColumn<QByteArray>("after");
        const QByteArray earlier = "2026-03-09_10-00-00$UDWRS,0*00\n";
        const QByteArray entry = "2026-03-09_14-03-27$UDWCR,1,2*3A\n";
        QTest::newRow("no day log yet") << QByteArray("-") << entry;
        QTest::newRow("added after the earlier entries") << earlier << earlier + entry;
        QTest::newRow("there already: not twice") << earlier + entry << earlier + entry;
        // The first 25 characters are the time stamp (19) and "$UDWCR", as when a write was cut
        // there. Recovery has to complete this beginning; adding the entry after it would leave
        // the stump in the log.
        QTest::newRow("its beginning at the end: made whole")
            << earlier + entry.left(25) << earlier + entry;
        // The entry is found although it is not the last one, so looking only at the end of the
        // log would write it twice.
        QTest::newRow("a later entry after it: left as it is")
            << earlier + entry + earlier << earlier + entry + earlier;
    }

    // A day-log entry in a journal goes to its day log at the next start,
    // once, however far its writing had come.
    void logRecovery()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/记录");
        const QString log = folder + "/2026-03-09/2026-03-09log.txt";
        if (before != "-")
            writeFile(log, before);
        // Dated by First, which decides the day log it belongs in: the one named above.
        const LogEntry entry{First, RecordFormat::logEntry(First, "$UDWCR,1,2*3A\r\n")};
        const QString journalPath = folder + "/recording-20260309-140000-99.journal";
        writeFile(journalPath,
                  JournalFormat::content({{First, {"14:3:27.125;", "1,2,3,4;"}}}, {entry}));
        const RecoveryReport report = recoverJournals({folder});
        QCOMPARE(readAll(log), after);
        // The report lists the record file in each case, and the day log only when it was changed.
        // For the rows where the entry was already whole, before equals after and one file
        // remains.
        QCOMPARE(report.written.size(), before == after ? 1 : 2);
        QCOMPARE(recordedLines(folder), QList<int>{1});
        QCOMPARE(journalLeftovers(folder), QStringList());
    }

    // A lock left without its journal goes when nobody holds it, and stays
    // while its program runs.
    void loneLock()
    {
        QTemporaryDir dir;
        const QString gone = dir.filePath("recording-20260309-140000-99.journal.lock");
        // A lock file as QLockFile writes it: process id, program, host. 0x7ffffff0 is far above
        // the ids Linux gives out, so no such process runs. The host must be this one, because
        // QLockFile can look for the process only on its own machine.
        writeFile(gone, QByteArray::number(0x7ffffff0) + "\nwave-viewer\n" +
                            QSysInfo::machineHostName().toUtf8() + "\n");
        RecordJournal running;
        QList<RecordSegment> sofar{{First, {"14:3:27.125;"}}};
        QVERIFY(running.append(dir.path(), {JournalFormat::markerLine(First), "14:3:27.125;"},
                               [&]() { return JournalFormat::content(sofar); }));
        // Takes the journal away but leaves the lock held, so both locks are now without a journal
        // and differ only in whether somebody holds them.
        QVERIFY(QFile::remove(running.path()));
        recoverJournals({dir.path()});
        QVERIFY(!QFileInfo::exists(gone));
        QVERIFY(QFileInfo::exists(running.path() + ".lock"));
    }

    // A journal whose program still runs is not touched.
    void journalInUseIsLeftAlone()
    {
        QTemporaryDir dir;
        RecordJournal journal;
        QList<RecordSegment> sofar{{First, {"14:3:27.125;"}}};
        QVERIFY(journal.append(dir.path(), {JournalFormat::markerLine(First), "14:3:27.125;"},
                               [&]() { return JournalFormat::content(sofar); }));
        // The lock is held by this very process until `journal` goes out of scope. A journal in
        // use is neither work for the recovery nor a failure to report to the operator.
        const RecoveryReport report = recoverJournals({dir.path()});
        QVERIFY(report.written.isEmpty());
        QVERIFY(report.failures.isEmpty());
        QCOMPARE(readAll(journal.path()), JournalFormat::content(sofar));
        QVERIFY(QFileInfo::exists(journal.path() + ".lock"));
    }

    // A kill on any system call of a roll-over or of the stop, then the next
    // start's recovery: every line the journal took is in the record files
    // exactly once, and no line twice.
    void killAtEveryStep()
    {
        if (QStandardPaths::findExecutable("strace").isEmpty())
            QSKIP("strace is not installed");
        QTemporaryDir dir;
        {
            QProcess probe;
            // Having strace is not enough: in some containers tracing is forbidden. The probe
            // finds that out on a harmless program, so the test is skipped there and does not
            // fail.
            probe.start("strace", {"-f", "-o", "/dev/null", "true"});
            if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
                QSKIP("strace cannot trace here");
        }
        const QString self = QCoreApplication::applicationFilePath();

        // A run without a kill: which calls (and which of their occurrences)
        // make the roll-over and the stop.
        const QString log = dir.filePath("calls.log");
        const QString plain = dir.filePath("plain");
        QProcess run;
        run.setProcessEnvironment(stepsEnvironment());
        // The trace goes to a file, apart from the program's own messages on stderr, and is
        // limited to KillCalls, the same calls that can be chosen for a kill.
        run.start("strace", {"-f", "-o", log, "-e", "trace=" + KillCalls.join(','), self,
                             "--record-steps", plain});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        QList<int> expected;
        for (int n = 0; n < 20; ++n)
            expected << n;
        QList<int> got = recordedLines(plain);
        // The lines come from two record files in no fixed order, hence the sort. This run must be
        // right by itself, or the results of the killed ones would mean nothing.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
        QCOMPARE(loggedTimes(plain, StepsResult), 1);

        const QList<QPair<QString, int>> points = markedCalls(readAll(log));
        // Without this the loop below would run zero times and the test pass if the markers were
        // not found in the log.
        QVERIFY(points.size() > 5);

        QStringList table;
        for (const auto &point : points) {
            // A fresh folder for each kill, such as "rename-2", so that what one run leaves behind
            // cannot hide or double the lines of the next.
            const QString folder =
                dir.filePath(QStringLiteral("%1-%2").arg(point.first).arg(point.second));
            QProcess killed;
            killed.setProcessEnvironment(stepsEnvironment());
            killed.start("strace", {"-f", "-o", "/dev/null", "-e",
                                    QStringLiteral("inject=%1:signal=SIGKILL:when=%2")
                                        .arg(point.first)
                                        .arg(point.second),
                                    self, "--record-steps", folder});
            QVERIFY(killed.waitForFinished(120000));
            const QByteArray said = killed.readAllStandardError();
            QList<int> journalled;
            // Collects the lines the journal had confirmed before the kill; these are the ones
            // that must be found again.
            for (const QByteArray &line : said.split('\n'))
                if (line.startsWith("line "))
                    journalled << line.mid(5).toInt();

            // A lock the kill left empty counts as left behind once it is a
            // second old.
            if (!QDir(folder).entryList({"*.journal.lock"}, QDir::Files | QDir::Hidden).isEmpty())
                QTest::qWait(1100);
            // Runs in the test process and plays the next start of the program.
            recoverJournals({folder});
            const QList<int> lines = recordedLines(folder);
            for (int n = 0; n < 20; ++n) {
                const int times = int(lines.count(n));
                // A line whose "line N" the kill cut off may or may not be there.
                const bool must = journalled.contains(n);
                QVERIFY2(times == 1 || (!must && times == 0),
                         qPrintable(QStringLiteral("kill at %1 #%2: line %3 %4 times")
                                        .arg(point.first)
                                        .arg(point.second)
                                        .arg(n)
                                        .arg(times)));
            }
            // The result's log entry likewise, once it was in the journal.
            const int logged = loggedTimes(folder, StepsResult);
            QVERIFY2(logged == 1 || (!said.contains("result\n") && logged == 0),
                     qPrintable(QStringLiteral("kill at %1 #%2: result logged %3 times")
                                    .arg(point.first)
                                    .arg(point.second)
                                    .arg(logged)));
            QVERIFY2(journalLeftovers(folder).isEmpty(),
                     qPrintable(QStringLiteral("kill at %1 #%2: %3 left")
                                    .arg(point.first)
                                    .arg(point.second)
                                    .arg(journalLeftovers(folder).join(' '))));
            // strace ends the way its program did, so a normal end with code 0 means the kill did
            // not happen. The run was still checked like the others; the note in the table only
            // tells them apart.
            table << QStringLiteral("%1#%2%3")
                         .arg(point.first)
                         .arg(point.second)
                         .arg(killed.exitStatus() == QProcess::CrashExit || killed.exitCode() != 0
                                  ? ""
                                  : "(ran through)");
        }
        qInfo("killed at: %s", qPrintable(table.join(' ')));
    }

    // A kill on any system call of the recovery itself, then another start:
    // every line of the journal is in the record files exactly once.
    void killWhileRecovering()
    {
        if (QStandardPaths::findExecutable("strace").isEmpty())
            QSKIP("strace is not installed");
        QTemporaryDir dir;
        {
            QProcess probe;
            probe.start("strace", {"-f", "-o", "/dev/null", "true"});
            if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
                QSKIP("strace cannot trace here");
        }
        const QString self = QCoreApplication::applicationFilePath();
        // Two files' worth of lines, as a killed recording leaves them.
        QList<RecordSegment> segments{{First, {RecordFormat::headerLine(First.time())}},
                                      {Second, {RecordFormat::headerLine(Second.time())}}};
        for (int n = 0; n < 12; ++n)
            segments[n / 6].lines << RecordFormat::dataLine(float(n), 7.5f, 200, 100);
        const LogEntry entry{First, RecordFormat::logEntry(First, StepsResult)};
        const QByteArray journal = JournalFormat::content(segments, {entry});
        // Each run gets the same journal, byte for byte, so its calls match those of the traced
        // run.
        auto prepare = [&](const QString &folder) {
            writeFile(folder + "/recording-20260309-140000-99.journal", journal);
        };

        const QString plain = dir.filePath("plain");
        prepare(plain);
        const QString log = dir.filePath("calls.log");
        QProcess run;
        run.setProcessEnvironment(stepsEnvironment());
        run.start("strace", {"-f", "-o", log, "-e", "trace=" + KillCalls.join(','), self,
                             "--recover", plain});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(recordedLines(plain).size(), 12);
        QCOMPARE(loggedTimes(plain, StepsResult), 1);
        const QList<QPair<QString, int>> points = markedCalls(readAll(log));
        QVERIFY(points.size() > 5);

        QStringList table;
        for (const auto &point : points) {
            const QString folder =
                dir.filePath(QStringLiteral("%1-%2").arg(point.first).arg(point.second));
            prepare(folder);
            QProcess killed;
            killed.setProcessEnvironment(stepsEnvironment());
            killed.start("strace", {"-f", "-o", "/dev/null", "-e",
                                    QStringLiteral("inject=%1:signal=SIGKILL:when=%2")
                                        .arg(point.first)
                                        .arg(point.second),
                                    self, "--recover", folder});
            QVERIFY(killed.waitForFinished(120000));
            // A lock the kill left empty counts as left behind once it is a
            // second old.
            if (QFileInfo::exists(folder + "/recording-20260309-140000-99.journal.lock"))
                QTest::qWait(1100);
            // The second start: it must see what the killed recovery had already put into files
            // and add only the rest.
            recoverJournals({folder});
            QList<int> lines = recordedLines(folder);
            std::sort(lines.begin(), lines.end());
            // Stricter than in killAtEveryStep: the journal was complete before the kill, so no
            // line may be absent, and a line recovered twice makes the list longer than 12.
            QVERIFY2(lines == (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                     qPrintable(QStringLiteral("kill at %1 #%2: %3 lines")
                                    .arg(point.first)
                                    .arg(point.second)
                                    .arg(lines.size())));
            QVERIFY2(loggedTimes(folder, StepsResult) == 1,
                     qPrintable(QStringLiteral("kill at %1 #%2: result logged %3 times")
                                    .arg(point.first)
                                    .arg(point.second)
                                    .arg(loggedTimes(folder, StepsResult))));
            QVERIFY2(journalLeftovers(folder).isEmpty(),
                     qPrintable(QStringLiteral("kill at %1 #%2: %3 left")
                                    .arg(point.first)
                                    .arg(point.second)
                                    .arg(journalLeftovers(folder).join(' '))));
            table << QStringLiteral("%1#%2").arg(point.first).arg(point.second);
        }
        qInfo("killed at: %s", qPrintable(table.join(' ')));
    }

    // Stopping while the disk is full (and the journal cannot take the lines
    // either): the operator is asked, with the number of lines, and the lines
    // go to another folder, are written once there is room, or are dropped
    // only when the operator says so.
    void unsavedAtStop_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("another folder") << int(QMessageBox::Open) << true;
        QTest::newRow("try again once there is room") << int(QMessageBox::Retry) << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << false;
    }

    void unsavedAtStop()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        language_flag = 1;
        QTemporaryDir dir;
        const QString folder = dir.filePath("records");
        const QString other = dir.filePath("other");
        RecordKeeper keeper;
        QStringList buffer;
        keeper.segmentStart = First;
        for (int n = 0; n < 6; ++n) {
            const QString line = RecordFormat::dataLine(float(n), 7.5f, 200, 100);
            buffer << line;
            // The disk still has room here. As in recordSteps, the first line of the segment takes
            // the marker with it.
            keeper.journal.append(folder,
                                  buffer.size() == 1
                                      ? QStringList{JournalFormat::markerLine(First), line}
                                      : QStringList{line},
                                  [&]() { return keeper.journalContent(buffer); });
        }
        // Held by a pointer so that it can be lifted in the middle of the call under test, by the
        // timer or by the choice of a folder.
        auto full = std::make_unique<FileSizeLimit>(1);
        // The keeper holds on to the six lines it could not write; settleUnsavedRecords gets them
        // from it and not from the buffer.
        QVERIFY(!keeper.saveFiles(folder, Second, buffer).ok);
        QCOMPARE(keeper.unsavedLines(), 6);

        // Has to exist before settleUnsavedRecords is called, because that call waits for an
        // answer to its box.
        ModalAnswerer boxes{QMessageBox::StandardButton(answer)};
        // Room again once the operator has been asked.
        QTimer freeing;
        // Fires in the event loop of the open box. It waits until a box has been seen, since with
        // room any earlier the first question would not be about a full disk.
        connect(&freeing, &QTimer::timeout, [&]() {
            if (!boxes.seen().isEmpty())
                full.reset();
        });
        freeing.start(5);
        // The callback plays the operator's choice of a folder: it makes room and names the other
        // one.
        const bool settled = settleUnsavedRecords(nullptr, &keeper, folder, [&]() {
            full.reset();
            return other;
        });
        freeing.stop();
        // Lifted in any case, as a box may be answered before the timer has fired, and the files
        // of later tests must not fall under the limit.
        full.reset();
        // False means the operator gave the lines up. The keeper then has nothing unsaved either,
        // so the count below is 0 for each answer.
        QCOMPARE(settled, kept);
        QVERIFY(!boxes.seen().isEmpty());
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QVERIFY2(
            boxes.seen().first().text.startsWith("6 recorded lines are not saved in a record file"),
            qPrintable(boxes.seen().first().text));
        QCOMPARE(keeper.unsavedLines(), 0);
        // Searches above both folders, so lines written to `records` as well as to `other` would
        // show up twice.
        QList<int> lines = recordedLines(dir.path());
        std::sort(lines.begin(), lines.end());
        QCOMPARE(lines, kept ? (QList<int>{0, 1, 2, 3, 4, 5}) : QList<int>());
        if (answer == int(QMessageBox::Open))
            QCOMPARE(recordedLines(other).size(), 6);
        if (!kept)
            QVERIFY(journalsOf(folder).isEmpty());
    }

    // A list that does not exist reads as empty, and adding makes its folder. Adding "/a/记录" again
    // neither repeats nor moves it. Keeping no folders removes the file.
    void folderList()
    {
        QTemporaryDir dir;
        const QString list = dir.path() + QStringLiteral("/sub/list");
        QCOMPARE(journalFolders(list), QStringList());
        QVERIFY(addJournalFolder(list, QStringLiteral("/a/记录")));
        QVERIFY(addJournalFolder(list, QStringLiteral("/b")));
        QVERIFY(addJournalFolder(list, QStringLiteral("/a/记录")));
        QCOMPARE(journalFolders(list), (QStringList{"/a/记录", "/b"}));
        keepJournalFolders(list, {});
        QVERIFY(!QFileInfo::exists(list));
    }
};

// The two helper modes come first and return without starting a test. They need only a
// QCoreApplication, so the traced runs make no calls for a window system. Other arguments go on to
// QTest.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--record-steps") == 0) {
        QCoreApplication app(argc, argv);
        return recordSteps(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--recover") == 0) {
        QCoreApplication app(argc, argv);
        return recoverSteps(QString::fromLocal8Bit(argv[2]));
    }
    // Declared before the application, so it is already there when QApplication starts and is
    // destroyed after it.
    TestEnvironment environment;
    QApplication app(argc, argv);
    initResources();
    JournalTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "test_journal.moc"
