// The record files and the day log as text and as files: the lines, the names,
// the log's line breaks, and writing that never reports a failure as success.

#include "filesizelimit.h"
#include "testenv.h"

#include "recordformat.h"
#include "recordwriter.h"
#include "safewrite.h"
#include "writetrouble.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace
{
// Checks the text rules of RecordFormat as pure functions, then the file writers built on them,
// then the tracking of write trouble. The text tests are tables of input and exact output, so a
// changed character in a line, name or log entry shows up. The file tests work in temporary
// folders and read the bytes back, with failures forced by a plain file in a folder's place or by
// a limit on file size. The last test feeds a run of attempts to one WriteTrouble and compares the
// changes it reports.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one; both would otherwise
    // compare as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A fixed moment shared by the tests, so expected names can be written out in full. Month, day and
// minute have one digit, which shows the zero padding in names ("14-03-27") against its absence in
// header lines ("14:3:27.125;").
const QDateTime When(QDate(2026, 3, 9), QTime(14, 3, 27, 125));
} // namespace

// QtTest runs the private slots as tests and calls a slot once for each row of the slot named like
// it with "_data" added. QFETCH finds a column by its name, so names and types must agree in both.
// A failed QCOMPARE or QVERIFY returns from the current function at once, so what must be undone
// has to be undone before the check or by a destructor.
class RecordFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void headerLine_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("line");
        QTest::newRow("example") << QTime(14, 3, 27, 125) << "14:3:27.125;";
        // The milliseconds are a plain number, not a decimal fraction: 42 ms gives ".42", where a
        // fraction of a second would read ".042".
        QTest::newRow("no leading zeros") << QTime(9, 5, 7, 42) << "9:5:7.42;";
        QTest::newRow("midnight") << QTime(0, 0, 0, 0) << "0:0:0.0;";
        QTest::newRow("last moment") << QTime(23, 59, 59, 999) << "23:59:59.999;";
    }

    void headerLine()
    {
        QFETCH(QTime, time);
        QFETCH(QString, line);
        QCOMPARE(RecordFormat::headerLine(time), line);
    }

    void dataLine_data()
    {
        QTest::addColumn<float>("height");
        QTest::addColumn<float>("cycle");
        QTest::addColumn<float>("heading");
        QTest::addColumn<float>("rtHeading");
        QTest::addColumn<QString>("line");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // dataLine does not change the sign: the caller passes the height already inverted, so
        // -1.25 goes in and "-1.25" comes out.
        QTest::newRow("example, height of 1.25 m inverted")
            << -1.25f << 7.5f << 271.35f << 268.5f << "-1.25,7.5,271.35,268.5;";
        QTest::newRow("reader's example")
            << 1.25f << 0.87f << 271.5f << 3.2f << "1.25,0.87,271.5,3.2;";
        QTest::newRow("zeros") << 0.0f << 0.0f << 0.0f << 0.0f << "0,0,0,0;";
        QTest::newRow("negatives")
            << -32.768f << -0.125f << -1.0f << -359.99f << "-32.768,-0.125,-1,-359.99;";
        // Six digits are counted over the whole number, not after the point: 123.4567 becomes
        // 123.457 and 1.234567 becomes 1.23457, while 65.535 has only five and stays whole.
        QTest::newRow("six significant digits")
            << 1.234567f << 65.535f << 655.35f << 123.4567f << "1.23457,65.535,655.35,123.457;";
        // The exponent form starts when six digits cannot hold the whole part (1234567 gives
        // 1.23457e+06) or when the value is very small (0.00001 gives 1e-05).
        QTest::newRow("exponents")
            << 1234567.0f << 0.00001f << -2.5e-7f << 3e10f << "1.23457e+06,1e-05,-2.5e-07,3e+10;";
        QTest::newRow("not a number, infinite") << nan << inf << -inf << 1.0f << "nan,inf,-inf,1;";
    }

    void dataLine()
    {
        QFETCH(float, height);
        QFETCH(float, cycle);
        QFETCH(float, heading);
        QFETCH(float, rtHeading);
        QFETCH(QString, line);
        QCOMPARE(RecordFormat::dataLine(height, cycle, heading, rtHeading), line);
        // The same with regional settings that write a decimal comma.
        const QLocale before;
        // A decimal comma would turn 271.35 into "271,35" and so into two fields, because the
        // comma also separates the values.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = RecordFormat::dataLine(height, cycle, heading, rtHeading);
        // The default locale belongs to the whole process. It is put back before the comparison,
        // since a failing QCOMPARE would return and leave the German settings to the tests that
        // follow.
        QLocale::setDefault(before);
        QCOMPARE(german, line);
    }

    void names()
    {
        QCOMPARE(RecordFormat::dayText(When), QStringLiteral("2026-03-09"));
        QCOMPARE(RecordFormat::stamp(When), QStringLiteral("2026-03-09_14-03-27"));
        QCOMPARE(RecordFormat::dayFolder(QStringLiteral("/r"), When),
                 QStringLiteral("/r/2026-03-09"));
        QCOMPARE(RecordFormat::logPath(QStringLiteral("/r"), When),
                 QStringLiteral("/r/2026-03-09/2026-03-09log.txt"));
    }

    void freeName_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QDateTime>("firstLine");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("path");
        const QString base = QStringLiteral("/r/2026-03-09/2026-03-09_14-03-27");
        QTest::newRow("free") << QStringList() << QString() << When << When << base + ".txt";
        QTest::newRow("same second")
            << QStringList{base + ".txt"} << QString() << When << When << base + "_2.txt";
        QTest::newRow("third in a second") << QStringList{base + ".txt", base + "_2.txt"}
                                           << QString() << When << When << base + "_3.txt";
        // The lowest free number is taken, not the one after the highest: with the plain name and
        // _3 in use, the result is _2.
        QTest::newRow("a gap is used") << QStringList{base + ".txt", base + "_3.txt"} << QString()
                                       << When << When << base + "_2.txt";
        QTest::newRow("recovered") << QStringList{base + ".txt"} << "_recovered" << When << When
                                   << base + "_recovered.txt";
        // The tag comes before the number, and names are counted per tag: only the "_recovered"
        // name is taken here, so the next is "_recovered_2".
        QTest::newRow("recovered twice") << QStringList{base + "_recovered.txt"} << "_recovered"
                                         << When << When << base + "_recovered_2.txt";
        // Recorded across midnight: named for when it is written, in the
        // folder of its first line's day.
        QTest::newRow("across midnight")
            << QStringList() << QString() << QDateTime(QDate(2026, 12, 18), QTime(23, 58, 29, 332))
            << QDateTime(QDate(2026, 12, 19), QTime(0, 3, 29))
            << QStringLiteral("/r/2026-12-18/2026-12-19_00-03-29.txt");
        // An invalid first-line time means there are no lines, and the folder then comes from the
        // time of writing.
        QTest::newRow("no lines: the day it is written")
            << QStringList() << QString() << QDateTime() << When << base + ".txt";
    }

    void freeName()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, tag);
        QFETCH(QDateTime, firstLine);
        QFETCH(QDateTime, when);
        QFETCH(QString, path);
        // Whether a name is taken is asked through a callback given the full path, so the
        // numbering is tested against a list without touching the disk.
        QCOMPARE(RecordFormat::freeRecordPath(QStringLiteral("/r"), firstLine, when, tag,
                                              [&](const QString &p) { return taken.contains(p); }),
                 path);
    }

    void logEntry_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("entry");
        const QString stamp = QStringLiteral("2026-03-09_14-03-27");
        // The stamp and the result are joined with nothing between them, and the CR LF pair counts
        // as one break.
        QTest::newRow("CR LF") << "$UDWCR,1,2*3F\r\n" << stamp + "$UDWCR,1,2*3F\n";
        QTest::newRow("LF") << "$UDWCR,1*00\n" << stamp + "$UDWCR,1*00\n";
        QTest::newRow("CR") << "$UDWCR,1*00\r" << stamp + "$UDWCR,1*00\n";
        // Traced: CR LF, CR LF gives two breaks after "a", the lone CR one after "b", and LF CR
        // two after "c", because only CR followed by LF is a pair.
        QTest::newRow("inside and doubled") << "a\r\n\r\nb\rc\n\rd" << stamp + "a\n\nb\nc\n\nd";
        // No break is added when the result has none, so the next entry in the log would follow on
        // the same line.
        QTest::newRow("none") << "$UDWRS,7*11" << stamp + "$UDWRS,7*11";
        QTest::newRow("empty") << "" << stamp;
    }

    void logEntry()
    {
        QFETCH(QString, result);
        QFETCH(QString, entry);
        QCOMPARE(RecordFormat::logEntry(When, result), entry);
    }

    void fileContent()
    {
        // LF stands between lines and not after the last, so an empty list gives an empty file
        // rather than a single line break.
        QCOMPARE(RecordFormat::fileContent({}), QByteArray());
        QCOMPARE(
            RecordFormat::fileContent({QStringLiteral("9:5:7.42;"), QStringLiteral("1,2,3,4;")}),
            QByteArray("9:5:7.42;\n1,2,3,4;"));
    }

    // A record file goes into its day folder, made with every missing level;
    // a second file in the same second never replaces the first.
    void recordFileNeverReplaced()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/not/there/yet");
        const WriteOutcome first = writeRecordFile(
            folder, When, When, {QStringLiteral("14:3:27.125;"), QStringLiteral("1,2,3,4;")});
        // The same two times as the first call lead to the same base name, which forces the
        // number.
        const WriteOutcome second =
            writeRecordFile(folder, When, When, {QStringLiteral("0:0:0.0;")});
        // A recording without lines is still a success and still makes a file, which takes the
        // next number.
        const WriteOutcome empty = writeRecordFile(folder, When, When, {});
        QVERIFY(first.ok && second.ok && empty.ok);
        const QString base = folder + QStringLiteral("/2026-03-09/2026-03-09_14-03-27");
        QCOMPARE(first.path, base + ".txt");
        QCOMPARE(second.path, base + "_2.txt");
        QCOMPARE(empty.path, base + "_3.txt");
        QCOMPARE(readAll(first.path), QByteArray("14:3:27.125;\n1,2,3,4;"));
        QCOMPARE(readAll(second.path), QByteArray("0:0:0.0;"));
        QCOMPARE(readAll(empty.path), QByteArray());
    }

    void recordFileFailures_data()
    {
        QTest::addColumn<QString>("blocker"); // a plain file where a folder must go
        QTest::addColumn<int>("limit");       // file size limit, 0 for none
        QTest::addColumn<bool>("folderProblem");
        QTest::newRow("record folder is a file") << "rec" << 0 << true;
        // The parent "rec" is created as a real folder, so only the last level, the day folder, is
        // blocked.
        QTest::newRow("day folder is a file") << "rec/2026-03-09" << 0 << true;
        QTest::newRow("disk full") << "" << 100 << false;
    }

    // Nothing is reported as written unless all of it is, and no part of a
    // file is left under its name.
    void recordFileFailures()
    {
        QFETCH(QString, blocker);
        QFETCH(int, limit);
        QFETCH(bool, folderProblem);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/rec");
        if (!blocker.isEmpty()) {
            QDir().mkpath(QFileInfo(dir.filePath(blocker)).absolutePath());
            QFile file(dir.filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The header has 12 characters and each of the 100 data lines adds 23 and an LF, 2412
        // bytes in all, so a limit of 100 is passed well inside the content.
        QStringList lines{QStringLiteral("14:3:27.125;")};
        for (int i = 0; i < 100; ++i)
            lines << QStringLiteral("-1.25,7.5,271.35,268.5;");

        WriteOutcome outcome;
        {
            // Held by pointer so that rows with limit 0 set none. The inner block ends its life
            // before the checks run.
            std::unique_ptr<FileSizeLimit> full;
            if (limit > 0)
                full = std::make_unique<FileSizeLimit>(rlim_t(limit));
            outcome = writeRecordFile(folder, When, When, lines);
        }
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.folderProblem, folderProblem);
        if (!folderProblem) {
            QVERIFY(!outcome.reason.isEmpty());
            QVERIFY(!QFileInfo::exists(outcome.path));
            // The listing also catches a leftover under some name other than the outcome's path.
            QCOMPARE(QDir(folder + "/2026-03-09").entryList(QDir::Files), QStringList());
        }
    }

    // Entries go to the log of their own day, as they are; on a failure what
    // was not written stays on the list and the log holds no half entry.
    void logEntries()
    {
        QTemporaryDir dir;
        const QDateTime nextDay = When.addDays(1);
        // The first two entries share a day and must land in one log in this order; the third
        // belongs to the next day's log.
        QList<LogEntry> entries{{When, RecordFormat::logEntry(When, "$UDWCR,1*00\r\n")},
                                {When.addSecs(60), RecordFormat::logEntry(When.addSecs(60), "B\n")},
                                {nextDay, RecordFormat::logEntry(nextDay, "C")}};
        QVERIFY(appendLogEntries(dir.path(), entries).ok);
        // The list is passed to be changed: entries that were written are taken off it, so the
        // caller can hand in what remains again.
        QVERIFY(entries.isEmpty());
        QCOMPARE(readAll(RecordFormat::logPath(dir.path(), When)),
                 QByteArray("2026-03-09_14-03-27$UDWCR,1*00\n2026-03-09_14-04-27B\n"));
        QCOMPARE(readAll(RecordFormat::logPath(dir.path(), nextDay)),
                 QByteArray("2026-03-10_14-03-27C"));

        // Appending again adds to the end.
        entries = {{When, RecordFormat::logEntry(When, "D")}};
        QVERIFY(appendLogEntries(dir.path(), entries).ok);
        const QByteArray before = readAll(RecordFormat::logPath(dir.path(), When));
        QVERIFY(before.endsWith("B\n2026-03-09_14-03-27D"));

        // A disk that fills up in the middle of an entry.
        const QString longText(400, QLatin1Char('x'));
        entries = {{When, RecordFormat::logEntry(When, longText)}};
        WriteOutcome outcome;
        {
            // The entry is 19 characters of stamp and 400 of text, so only 10 of its 419 bytes
            // fit. The writer has begun the entry by then and must bring the log back to its
            // former length.
            FileSizeLimit full(rlim_t(before.size() + 10));
            outcome = appendLogEntries(dir.path(), entries);
        }
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.reason.isEmpty());
        // The entry has to stay on the list, as the second call below writes it from there.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(readAll(RecordFormat::logPath(dir.path(), When)), before);
        // And once there is room again, it is written.
        QVERIFY(appendLogEntries(dir.path(), entries).ok);
        QCOMPARE(readAll(RecordFormat::logPath(dir.path(), When)),
                 before + "2026-03-09_14-03-27" + longText.toLatin1());
    }

    // A whole file replaced (what the operator saves, the journal's fresh
    // copy): the new content appears complete or an old file stays as it was,
    // and a cut-short write is told from one that could not start.
    void wholeFileReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("before"); // a file of that name is there already
        QTest::addColumn<int>("limit");   // file size limit, 0 for none
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("shortWrite");
        QTest::newRow("new file") << "saved.csv" << false << 0 << true << false;
        QTest::newRow("replaces the old one") << "saved.csv" << true << 0 << true << false;
        // The content is 1000 bytes, so a limit of 100 cuts the write after it has begun.
        QTest::newRow("disk full, old one kept") << "saved.csv" << true << 100 << false << true;
        QTest::newRow("disk full, none made") << "saved.csv" << false << 100 << false << true;
        // Nothing can be opened here, so the call fails with the short-write flag left false.
        QTest::newRow("no such folder") << "missing/saved.csv" << false << 0 << false << false;
    }

    void wholeFileReplaced()
    {
        QFETCH(QString, name);
        QFETCH(bool, before);
        QFETCH(int, limit);
        QFETCH(bool, ok);
        QFETCH(bool, shortWrite);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray old("old content\n");
        // The block closes the file, and so flushes the old content, before the replacement
        // starts.
        if (before) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        const QByteArray content(1000, 'x');
        QString reason;
        bool cut = false;
        bool written;
        {
            std::unique_ptr<FileSizeLimit> full;
            if (limit > 0)
                full = std::make_unique<FileSizeLimit>(rlim_t(limit));
            written = SafeWrite::replaceWhole(path, content, &reason, {}, &cut);
        }
        QCOMPARE(written, ok);
        QCOMPARE(cut, shortWrite);
        // A reason is given exactly when the write fails.
        QCOMPARE(reason.isEmpty(), ok);
        // Three outcomes: the new content on success, the old content after a failure where a file
        // existed, and no file after a failure where none did.
        QCOMPARE(readAll(path), ok ? content : before ? old : QByteArray("<missing>"));
        // No part-written copy is left beside it.
        const QStringList expected =
            ok || before ? QStringList{QStringLiteral("saved.csv")} : QStringList();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), expected);
    }

    void trouble_data()
    {
        // Attempts as target letter (R record, L log, J journal) and + or -;
        // the changes expected: B began, E ended, . none.
        QTest::addColumn<QStringList>("attempts");
        QTest::addColumn<QString>("changes");
        QTest::newRow("all fine") << QStringList{"R+", "L+", "J+"} << "...";
        QTest::newRow("one episode") << QStringList{"R-", "R-", "R-", "R+", "R+"} << "B..E.";
        // J- begins the episode and R- adds nothing new. J+ does not end it because R is still
        // failing, and L+ concerns a target that never failed, so only R+ gives E.
        QTest::newRow("two targets fail, both must recover")
            << QStringList{"J-", "R-", "J+", "L+", "R+"} << "B...E";
        QTest::newRow("a second episode is told again")
            << QStringList{"L-", "L+", "L-", "L+"} << "BEBE";
    }

    void trouble()
    {
        QFETCH(QStringList, attempts);
        QFETCH(QString, changes);
        // One object takes all attempts of a row, since each answer depends on which targets are
        // failing from earlier ones.
        WriteTrouble trouble;
        QString seen;
        for (const QString &attempt : attempts) {
            const WriteTrouble::Target target = attempt[0] == 'R'   ? WriteTrouble::Target::Record
                                                : attempt[0] == 'L' ? WriteTrouble::Target::Log
                                                                    : WriteTrouble::Target::Journal;
            switch (trouble.note(target, attempt[1] == '+')) {
            case WriteTrouble::Change::Began:
                seen += 'B';
                break;
            case WriteTrouble::Change::Ended:
                seen += 'E';
                break;
            case WriteTrouble::Change::None:
                seen += '.';
                break;
            }
        }
        QCOMPARE(seen, changes);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// after the class.
ODV_TEST_MAIN(RecordFormatTest)
#include "test_recordformat.moc"
