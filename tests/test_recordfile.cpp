// Reading a record file back: the header's time, the four fields of each data
// line and where they go, lenient about line ends, odd bytes and odd numbers;
// and File > Open drawing a file on the observation page, or warning when the
// file cannot be opened.

#include "testenv.h"

#include "logcapture.h"
#include "mainwindow.h"
#include "modal.h"
#include "recordfileopen.h"
#include "recordfilereader.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "timescaledraw.h"
#include "ui_view.h"
#include "view.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_text.h>

#include <QElapsedTimer>
#include <QStatusBar>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Points = QVector<QPointF>;

// Returns the full path, or a null string when the file cannot be created. `name` may contain a
// subfolder, but that folder must exist already, because QFile does not create it. The file is
// closed on return, so a reader opened afterwards finds all the content.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content,
                  const QString &name = QStringLiteral("record.txt"))
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return file.fileName();
}

// Reads a whole file in small pieces, so lines and line ends are cut across
// reads as they are in a long file.
bool readAll(RecordFileReader &reader, const QString &path, qint64 piece = 7,
             LiveSeries *into = nullptr, qint64 limit = RecordFile::MaxLoadedLines)
{
    // The text is dropped here, since callers only need success or failure. cannotOpen() checks
    // the wording.
    QString reason;
    if (!reader.open(path, &reason))
        return false;
    // The target is set after open() and before the first readSome(), so no line is read before
    // there is a series to put it in. Without a target the reader runs through the file all the
    // same.
    if (into != nullptr)
        reader.setTarget(into, 0, limit);
    // readSome() does the work and returns false once there is nothing more to read, so the body
    // stays empty. A piece of 7 bytes is shorter than nearly all lines in the tables, which forces
    // a line to be put together from several reads.
    while (reader.readSome(piece)) {
    }
    return true;
}

// Series A to D as the live view draws them, x counted from the header's time.
QVector<QPointF> points(const LiveSeries &series, int k, double start)
{
    // The order matches the columns a to d of wholeFile_data(): period, height, real-time
    // direction, last wave's direction. It is not the order in the file, where height comes first
    // and the last wave's direction stands before the real-time one.
    const SampleColumn *columns[4] = {&series.Cycle_Series, &series.Height_Series,
                                      &series.RtDir_Series, &series.MainDir_Series};
    QVector<QPointF> out;
    // The time column sets the length, so the four value columns must hold one entry for each
    // time.
    for (qsizetype i = 0; i < series.Time_Series.size(); ++i)
        out.append(QPointF(series.Time_Series[i] - start, (*columns[k])[i]));
    return out;
}

// Picks `path` in the next file dialog that opens, or cancels it when empty.
class FileDialogAnswerer : public QObject
{
public:
    // With `thenRemove`, the file goes away the moment it was picked, before
    // the program opens it.
    explicit FileDialogAnswerer(const QString &path, bool thenRemove = false) : path(path)
    {
        // The call that opens the dialog does not return until the dialog is answered, so the
        // answer has to come from a timer that fires while it is open. An answerer must therefore
        // exist before the action is triggered. Ticks that find no file dialog do nothing and wait
        // for the next one.
        connect(&timer, &QTimer::timeout, this, [this, thenRemove]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // Stopped before answering, so one answerer deals with one dialog and no later tick
            // acts on it a second time.
            timer.stop();
            if (this->path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(this->path);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object. The call runs at once in this thread, which means the file is
                // removed after the dialog took it and before the triggering code regains control.
                QMetaObject::invokeMethod(dialog, "accept");
                if (thenRemove)
                    QFile::remove(this->path);
            }
        });
        timer.start(5);
    }

private:
    QString path;
    QTimer timer;
};

} // namespace

// Needed for addColumn<Points>() and for the qMetaTypeId<Points>() lookup in wholeFile(). The
// macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Points)

class RecordFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name before each test function and again before each data row,
    // so rows of one table do not inherit shared state from the row before.
    void init() { resetSharedState(); }

    // An invalid QTime stands for a refused line. The rows fix that hour and minute each end at a
    // colon, while the seconds may end at a point, an asterisk, a slash, a colon, a NUL or the
    // line end.
    void header_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QTime>("time");
        QTest::newRow("as written") << QByteArray("14:3:27.125;") << QTime(14, 3, 27, 125);
        // The digits after the point are a count of milliseconds and not a decimal fraction: ".42"
        // means 42 ms, not 420 ms.
        QTest::newRow("milliseconds without leading zeros")
            << QByteArray("9:5:7.42;") << QTime(9, 5, 7, 42);
        QTest::newRow("no digits after the point") << QByteArray("9:5:7.;") << QTime(9, 5, 7);
        QTest::newRow("two digits, then an asterisk")
            << QByteArray("14:03:27*rest") << QTime(14, 3, 27);
        QTest::newRow("ended by a slash") << QByteArray("9:5:7/") << QTime(9, 5, 7);
        QTest::newRow("ended by a colon") << QByteArray("9:5:7:12") << QTime(9, 5, 7);
        QTest::newRow("ended by the line end") << QByteArray("23:59:59") << QTime(23, 59, 59);
        // The length is given because the constructor would otherwise stop at the NUL: 5
        // characters, the NUL and 7 more make 13.
        QTest::newRow("NUL ends the line") << QByteArray("9:5:7\0garbage", 13) << QTime(9, 5, 7);
        // The literal is split so that the 7 is not taken into the octal escape before it. The NUL
        // ends the line right after the second colon, which leaves the seconds without a digit,
        // and the time is refused.
        QTest::newRow("seconds cut at a NUL") << QByteArray("9:5:\0"
                                                            "7",
                                                            6)
                                              << QTime();
        // A semicolon closes the line only after the milliseconds, as in "14:3:27.125;". Directly
        // after the seconds it makes the header invalid.
        QTest::newRow("a semicolon does not end the seconds") << QByteArray("9:5:7;") << QTime();
        QTest::newRow("not a time") << QByteArray("hello") << QTime();
        QTest::newRow("data line as header") << QByteArray("1.25,7.5,271.5,3.2;") << QTime();
        QTest::newRow("hour 25") << QByteArray("25:0:0.0;") << QTime();
        QTest::newRow("empty") << QByteArray() << QTime();
        QTest::newRow("binary") << QByteArray("\xff\xfe\x01:\x80:\x90") << QTime();
    }

    // Two invalid QTime values compare equal, so the same comparison serves accepted and refused
    // lines.
    void header()
    {
        QFETCH(QByteArray, line);
        QFETCH(QTime, time);
        QCOMPARE(RecordFile::headerTime(line), time);
    }

    // A field counts only if the whole text, apart from blanks and line breaks around it, is a
    // finite decimal number. Anything else becomes 0, with no partial result: "12abc" gives 0, not
    // 12.
    void field_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("plain") << QByteArray("271.35") << 271.35f;
        QTest::newRow("negative") << QByteArray("-0.125") << -0.125f;
        QTest::newRow("plus sign") << QByteArray("+2") << 2.0f;
        QTest::newRow("exponent") << QByteArray("1.5e-3") << 0.0015f;
        QTest::newRow("upper-case exponent") << QByteArray("2E2") << 200.0f;
        QTest::newRow("blanks and line breaks around") << QByteArray(" \t7.5\r\n ") << 7.5f;
        QTest::newRow("no leading digit") << QByteArray(".5") << 0.5f;
        QTest::newRow("no trailing digit") << QByteArray("5.") << 5.0f;
        QTest::newRow("decimal comma is not a number") << QByteArray("7,5") << 0.0f;
        QTest::newRow("empty") << QByteArray("") << 0.0f;
        QTest::newRow("blank") << QByteArray("   ") << 0.0f;
        QTest::newRow("text") << QByteArray("abc") << 0.0f;
        QTest::newRow("number then text") << QByteArray("12abc") << 0.0f;
        QTest::newRow("blank inside") << QByteArray("1 2") << 0.0f;
        QTest::newRow("nan") << QByteArray("nan") << 0.0f;
        QTest::newRow("inf") << QByteArray("inf") << 0.0f;
        QTest::newRow("-infinity") << QByteArray("-infinity") << 0.0f;
        QTest::newRow("beyond double") << QByteArray("1e999") << 0.0f;
        // 1e39 fits a double but exceeds the largest float, about 3.4e38. It has to become 0 and
        // not infinity, so the range is checked against the narrower type as well.
        QTest::newRow("beyond single") << QByteArray("1e39") << 0.0f;
        QTest::newRow("largest single") << QByteArray("3.4e38") << 3.4e38f;
        QTest::newRow("too small") << QByteArray("1e-999") << 0.0f;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << 0.0f;
        QTest::newRow("exponent without digits") << QByteArray("1e") << 0.0f;
        QTest::newRow("two points") << QByteArray("1.2.3") << 0.0f;
        QTest::newRow("sign alone") << QByteArray("-") << 0.0f;
    }

    void field()
    {
        QFETCH(QByteArray, text);
        QFETCH(float, value);
        // The field is passed as a begin and an end pointer, the end being one past the last byte.
        // This lets dataFields() style callers hand over a part of a line without copying or
        // ending it with a NUL.
        QCOMPARE(RecordFile::fieldValue(text.constData(), text.constData() + text.size()), value);
    }

    void dataLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QVector<float>>("fields");
        QTest::addColumn<bool>("record"); // fields 1 and 2 are numbers
        QTest::newRow("as written") << QByteArray("-0.125,7.5,271.35,268.5;")
                                    << QVector<float>{-0.125f, 7.5f, 271.35f, 268.5f} << true;
        QTest::newRow("1,2,3,4;") << QByteArray("1,2,3,4;") << QVector<float>{1, 2, 3, 4} << true;
        // Missing third and fourth fields become 0 and the line is still a record, because only
        // the first two fields decide that.
        QTest::newRow("two fields") << QByteArray("5,6") << QVector<float>{5, 6, 0, 0} << true;
        QTest::newRow("fourth ended by asterisk")
            << QByteArray("1,2,3,4*5") << QVector<float>{1, 2, 3, 4} << true;
        QTest::newRow("fourth ended by comma")
            << QByteArray("1,2,3,4,9") << QVector<float>{1, 2, 3, 4} << true;
        QTest::newRow("fourth ended by the line end")
            << QByteArray("1,2,3,4") << QVector<float>{1, 2, 3, 4} << true;
        // The first three fields are split at commas alone, so field 1 is "1/9", which is no
        // number and gives 0. For the fourth field the expected value fits a count in which the
        // slash separates too: 1, 9, 2, 3, whose fourth part is 3. The line is no record because
        // field 1 is not a number.
        QTest::newRow("a slash in field 1 moves field 4")
            << QByteArray("1/9,2,3,4;") << QVector<float>{0, 2, 3, 3} << false;
        QTest::newRow("empty line") << QByteArray() << QVector<float>{0, 0, 0, 0} << false;
        QTest::newRow("empty fields") << QByteArray(",,,;") << QVector<float>{0, 0, 0, 0} << false;
        QTest::newRow("words") << QByteArray("a,b,c,d;") << QVector<float>{0, 0, 0, 0} << false;
        QTest::newRow("blanks around")
            << QByteArray(" 1 , 2 ,3 , 4 ;") << QVector<float>{1, 2, 3, 4} << true;
        QTest::newRow("odd numbers")
            << QByteArray("nan,inf,1e999,-1e-999;") << QVector<float>{0, 0, 0, 0} << false;
    }

    void dataLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QVector<float>, fields);
        QFETCH(bool, record);
        // Filled with -1 so that an expected 0 proves the field was written. A field left
        // untouched would show up as -1.
        float read[4] = {-1, -1, -1, -1};
        QCOMPARE(RecordFile::dataFields(line.constData(), line.constData() + line.size(), read),
                 record);
        QCOMPARE(QVector<float>(read, read + 4), fields);
    }

    // Each data line gives one point per column, half a second apart, and the height changes its
    // sign: -1.25 in the file is expected as 1.25. Skipped lines give no point but still move the
    // time on.
    void wholeFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<Points>("a"); // period
        QTest::addColumn<Points>("b"); // height, own sign
        QTest::addColumn<Points>("c"); // real-time direction
        QTest::addColumn<Points>("d"); // last wave's direction

        // The directions are written as float constants widened to double because the reader keeps
        // single precision. 271.35f widened is not the double 271.35, and the comparison of y
        // would notice the difference.
        QTest::newRow("as written, live view's way up")
            << QByteArray("14:3:27.125;\n-1.25,7.5,271.35,268.5;\n0.5,8,90,45;")
            << QTime(14, 3, 27, 125) << 0 << Points{{0, 7.5}, {0.5, 8}}
            << Points{{0, 1.25}, {0.5, -0.5}} << Points{{0, double(268.5f)}, {0.5, 45}}
            << Points{{0, double(271.35f)}, {0.5, 90}};
        // CR LF has to count as one line end. Counted as two, it would add an empty line after
        // each record, so "5,6" would land at 1.0 instead of 0.5 and the skipped count would not
        // be 0.
        QTest::newRow("CR LF line ends")
            << QByteArray("9:5:7.42;\r\n1,2,3,4;\r\n5,6\r\n") << QTime(9, 5, 7, 42) << 0
            << Points{{0, 2}, {0.5, 6}} << Points{{0, -1}, {0.5, -5}} << Points{{0, 4}, {0.5, 0}}
            << Points{{0, 3}, {0.5, 0}};
        QTest::newRow("CR-only line ends")
            << QByteArray("9:5:7.42;\r1,2,3,4;\r5,6,7,8;\r") << QTime(9, 5, 7, 42) << 0
            << Points{{0, 2}, {0.5, 6}} << Points{{0, -1}, {0.5, -5}} << Points{{0, 4}, {0.5, 8}}
            << Points{{0, 3}, {0.5, 7}};
        QTest::newRow("an empty line is skipped and keeps its half second")
            << QByteArray("9:5:7.0;\n\n1,2,3,4;\n") << QTime(9, 5, 7) << 1 << Points{{0.5, 2}}
            << Points{{0.5, -1}} << Points{{0.5, 4}} << Points{{0.5, 3}};
        // The words take the slot at 0.5, so the next record is expected at 1.0 and one line
        // counts as skipped.
        QTest::newRow("a line of words is skipped")
            << QByteArray("9:5:7.0;\n1,2,3,4;\nhello, world\n5,6,7,8;\n") << QTime(9, 5, 7) << 1
            << Points{{0, 2}, {1.0, 6}} << Points{{0, -1}, {1.0, -5}} << Points{{0, 4}, {1.0, 8}}
            << Points{{0, 3}, {1.0, 7}};
        // The first line has 9 bytes and the second 10, hence 19. The NUL cuts the second line to
        // "1,2", which is still a record with zeros in its last two fields and so is not counted
        // as skipped.
        QTest::newRow("NUL ends a line early")
            << QByteArray("9:5:7.0;\n1,2\0,3,4;\n", 19) << QTime(9, 5, 7) << 0 << Points{{0, 2}}
            << Points{{0, -1}} << Points{{0, 0}} << Points{{0, 0}};
        QTest::newRow("empty file")
            << QByteArray() << QTime() << 0 << Points{} << Points{} << Points{} << Points{};
        QTest::newRow("header only") << QByteArray("9:5:7.0;") << QTime(9, 5, 7) << 0 << Points{}
                                     << Points{} << Points{} << Points{};
        // The first line is taken as the header even when it looks like data. Without a valid time
        // there is no place on the axis for the lines after it, so nothing is stored and nothing
        // counts as skipped.
        QTest::newRow("no header: nothing is placed")
            << QByteArray("1,2,3,4;\n5,6,7,8;") << QTime() << 0 << Points{} << Points{} << Points{}
            << Points{};
    }

    void wholeFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QTime, start);
        QFETCH(int, skipped);
        QTemporaryDir dir;
        RecordFileReader reader;
        LiveSeries series;
        QVERIFY(readAll(reader, writeFile(dir, content), 7, &series));
        QCOMPARE(reader.startTime(), start);
        QCOMPARE(int(reader.skippedCount()), skipped);
        const char *names[4] = {"a", "b", "c", "d"};
        // The series holds seconds since midnight, while the table counts from the header.
        // 14:3:27.125 gives an origin of 50607.125, so the second sample, stored as 50607.625,
        // becomes 0.5.
        const double origin = start.isValid() ? start.msecsSinceStartOfDay() / 1000.0 : 0;
        for (int k = 0; k < 4; ++k) {
            // QFETCH needs a column name fixed in the source. Looking the data up by name lets one
            // loop check all four columns.
            const Points expected =
                *static_cast<const Points *>(QTest::qData(names[k], qMetaTypeId<Points>()));
            const Points got = points(series, k, origin);
            QCOMPARE(got.size(), expected.size());
            for (int i = 0; i < got.size(); ++i) {
                // x is the difference of two numbers in the ten thousands, so a start such as
                // 9:5:7.042 leaves a tiny rounding error. The bound is far below the half second
                // between lines.
                QVERIFY2(qAbs(got[i].x() - expected[i].x()) < 1e-9, qPrintable(QString::number(i)));
                QCOMPARE(got[i].y(), expected[i].y());
            }
        }
        // Without a valid header nothing reaches the target, so the reader's own count is compared
        // with the series only when there is a start time.
        if (start.isValid())
            QCOMPARE(int(reader.sampleCount()), series.Time_Series.size());
    }

    // Every line after the header takes half a second, whatever it holds: a
    // line beyond the bound and a binary line are skipped, and the line beyond
    // the bound is never held (the reader's memory stays small).
    void oddContentKeepsTheSpacing()
    {
        // The six lines after the header are a record at 0, a 1 MiB number, a binary line, a
        // record at 1.5, a line of too many blanks and a last record at 2.5. With the start at
        // 12:00:00, which is 43200 s, the three kept samples belong at 43200.0, 43201.5 and
        // 43202.5.
        QByteArray content("12:0:0.0;\n");
        content += "1,1,2,3;\n";
        content += QByteArray(1 << 20, '7') + ",1,2,3;\n";
        QByteArray binary(4096, '\0');
        // 37 is odd, so 256 steps run through every byte value once, and 4096 bytes do so 16
        // times. The replacement below takes out LF and CR, since either would split this into
        // several lines and upset the count of six.
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 37 + 11) & 0xff);
        content += binary.replace('\n', 'x').replace('\r', 'y') + "\n";
        content += "1,2,3,4;\n";
        // The blanks alone use up the bound, so the fields come after it. Without the bound this
        // would be a valid record, because blanks around a number are allowed.
        content += QByteArray(RecordFile::MaxLineBytes, ' ') + "5,6,7,8;\n";
        // The last line has no line end and must still be read when the file is finished.
        content += "9,10";
        QTemporaryDir dir;
        // The results must not depend on how the file is cut. The smallest piece splits nearly
        // every line, and even the largest is shorter than this file, so there is more than one
        // read in each case.
        for (qint64 piece : {qint64(7), qint64(65536), qint64(1) << 20}) {
            RecordFileReader reader;
            LiveSeries series;
            QVERIFY(readAll(reader, writeFile(dir, content), piece, &series));
            QCOMPARE(reader.lineCount(), 6u);
            QCOMPARE(reader.skippedCount(), 3u);
            QCOMPARE(series.Time_Series.size(), 3);
            QCOMPARE(series.Time_Series[0], 43200.0);
            QCOMPARE(series.Time_Series[1], 43201.5);
            QCOMPARE(series.Time_Series[2], 43202.5);
            QCOMPARE(series.Cycle_Series[2], 10.0);
            // Three of six lines are bad, which is half and not yet most of them. The "text" row
            // of hostileFiles() has three bad lines out of four and is refused.
            QVERIFY(!reader.looksInvalid());
        }
    }

    void lineSpacing()
    {
        QByteArray content("0:0:0.0;\n");
        for (int i = 0; i < 1000; ++i)
            content += QByteArray::number(i) + ",0,0,0;\n";
        QTemporaryDir dir;
        RecordFileReader reader;
        LiveSeries series;
        QVERIFY(readAll(reader, writeFile(dir, content), 1 << 20, &series));
        QCOMPARE(reader.lineCount(), 1000u);
        QCOMPARE(points(series, 1, 0).at(2), QPointF(1.0, -2));
        QCOMPARE(points(series, 1, 0).at(999), QPointF(499.5, -999));
    }

    // Reading stops at the bound on loaded samples and says so when the file
    // had more.
    void stopsAtTheLimit_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("cut");
        QTest::newRow("more than the limit") << 100 << 40 << true;
        // Reaching the limit is not enough to report a cut. With 40 lines and a limit of 40 the
        // whole file was loaded, so the reader has to find a further line before it says so.
        QTest::newRow("exactly the limit") << 40 << 40 << false;
        QTest::newRow("below the limit") << 39 << 40 << false;
    }

    void stopsAtTheLimit()
    {
        QFETCH(int, lines);
        QFETCH(int, limit);
        QFETCH(bool, cut);
        QByteArray content("0:0:0.0;\n");
        for (int i = 0; i < lines; ++i)
            content += QByteArray::number(i) + ",1,2,3;\n";
        QTemporaryDir dir;
        RecordFileReader reader;
        LiveSeries series;
        QVERIFY(readAll(reader, writeFile(dir, content), 64, &series, limit));
        QCOMPARE(series.Time_Series.size(), qMin(lines, limit));
        QCOMPARE(reader.cutShort(), cut);
    }

    // Several files: one time axis from local midnight of the earliest file's
    // day (its day folder's name, else today), each file at its header time,
    // in time order whatever the order given; a file that is not a record file
    // adds nothing.
    void severalFiles()
    {
        QTemporaryDir dir;
        // The day folders come first because writeFile() does not create them.
        QDir().mkpath(dir.filePath("2026-12-17"));
        QDir().mkpath(dir.filePath("2026-12-18"));
        const QString late = writeFile(dir, "0:0:1.500;\n1,2,3,4;\n5,6,7,8;\n",
                                       "2026-12-18/2026-12-18_00-00-01.txt");
        const QString early =
            writeFile(dir, "23:59:59.0;\n-1,7,3,4;\n", "2026-12-17/2026-12-17_23-59-59.txt");
        // The literal is split because E is a hexadecimal digit and would be read as part of the
        // escape before it. The length is given because the ten bytes include NULs.
        const QString junk = writeFile(dir,
                                       QByteArray("\x7f"
                                                  "ELF\x02\x01\x01\0\0\0",
                                                  10) +
                                           QByteArray(300, '\x90'),
                                       "2026-12-17/binary.txt");
        RecordFileSet set;
        // The files are passed neither in time order nor all valid, so the order in the series
        // must come from their times. The date passed along is far from both folders, so using it
        // by mistake would show in the origin.
        set.load({late, junk, early}, QDate(2030, 1, 1));
        QCOMPARE(set.origin, QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        QVERIFY(set.series);
        const SampleColumn &time = set.series->Time_Series;
        QCOMPARE(time.size(), 3);
        // 23:59:59 on the first day is 86399 s after its midnight. The later file starts at 86400
        // + 1.5, since one day passes before its own 0:0:1.500.
        QCOMPARE(time[0], 86399.0);
        QCOMPARE(time[1], 86400.0 + 1.5);
        QCOMPARE(time[2], 86400.0 + 2.0);
        QCOMPARE(set.series->Cycle_Series[0], 7.0);
        QCOMPARE(set.samples(), 3u);
        // The refused file keeps its entry in `files`, with the reason in `refused`, although it
        // adds no sample. The count is therefore 3 while one entry is refused.
        QCOMPARE(set.files.size(), 3);
        int refused = 0;
        for (const RecordFileSet::File &file : set.files)
            refused += file.refused.isEmpty() ? 0 : 1;
        QCOMPARE(refused, 1);

        // Outside a day folder the day is the one given (today).
        RecordFileSet loose;
        loose.load({writeFile(dir, "10:0:0.0;\n1,2,3,4;\n", "loose.txt")}, QDate(2030, 1, 1));
        QCOMPARE(loose.origin, QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        QCOMPARE(loose.series->Time_Series[0], 36000.0);
    }

    // The day of a file's first sample, from its folder, its name (when it was
    // written) and its header's time.
    void firstSampleDay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QTime>("header");
        QTest::addColumn<QDate>("day");
        const QDate day(2026, 12, 18);
        // Later in the day than the 00-03-29 in the file names below. A header later than the time
        // of writing can only belong to an earlier day.
        const QTime beforeMidnight(23, 58, 29, 332);
        QTest::newRow("written the same day")
            << "/r/2026-12-18/2026-12-18_10-20-00.txt" << QTime(10, 0) << day;
        // Folder and name both say the 19th, but 23:58:29 cannot come before 00:03:29 on the same
        // day, so the first sample is placed on the 18th.
        QTest::newRow("written after midnight into the new day's folder")
            << "/r/2026-12-19/2026-12-19_00-03-29.txt" << beforeMidnight << day;
        // The folder is already a day earlier than the name, so it is the first sample's day as it
        // stands. Going back another day would give the 17th.
        QTest::newRow("written after midnight into its first sample's folder")
            << "/r/2026-12-18/2026-12-19_00-03-29.txt" << beforeMidnight << day;
        QTest::newRow("written days later into its first sample's folder")
            << "/r/2026-12-18/2026-12-21_00-10-00_2.txt" << beforeMidnight << day;
        QTest::newRow("outside a day folder, written after midnight")
            << "/r/2026-12-19_00-03-29_2.txt" << beforeMidnight << day;
        // The name has whole seconds, so the header's 23:58:29.332 is 0.332 s later than the
        // name's time. That must not be taken for a crossing of midnight.
        QTest::newRow("named for its first sample (recovered)")
            << "/r/2026-12-18/2026-12-18_23-58-29_recovered.txt" << beforeMidnight << day;
        QTest::newRow("a day folder, another name")
            << "/r/2026-12-18/record.txt" << beforeMidnight << day;
        // Without a header time there is nothing to compare with the name, so the folder's day is
        // used unchanged.
        QTest::newRow("no header")
            << "/r/2026-12-19/2026-12-19_00-03-29.txt" << QTime() << QDate(2026, 12, 19);
        QTest::newRow("neither folder nor name") << "/r/record.txt" << beforeMidnight << QDate();
    }

    void firstSampleDay()
    {
        QFETCH(QString, path);
        QFETCH(QTime, header);
        QFETCH(QDate, day);
        QCOMPARE(RecordFile::firstSampleDay(path, header), day);
    }

    // A file written after midnight whose first sample was before it is drawn
    // on the day before, after the file that ended before midnight.
    void fileAcrossMidnight()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("2026-12-18"));
        QDir().mkpath(dir.filePath("2026-12-19"));
        const QString across = writeFile(dir, "23:58:29.332;\n1,2,3,4;\n5,6,7,8;\n",
                                         "2026-12-19/2026-12-19_00-03-29.txt");
        const QString before =
            writeFile(dir, "23:50:0.0;\n-1,7,3,4;\n", "2026-12-18/2026-12-18_23-55-00.txt");
        RecordFileSet set;
        // The file from the 19th's folder is given first, so both the day and the order have to be
        // worked out by the set.
        set.load({across, before}, QDate(2030, 1, 1));
        QVERIFY(set.dated());
        QCOMPARE(set.origin, QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
        QCOMPARE(set.files.first().path, before);
        const SampleColumn &time = set.series->Time_Series;
        QCOMPARE(time.size(), 3);
        QCOMPARE(time[0], 23 * 3600.0 + 50 * 60);
        // Counted from midnight of the 18th, 23:58:29.332 is 86309.332 s. Taken as the 19th, as
        // its folder says, the file would stand a whole day later, at 172709.332 s.
        QCOMPARE(time[1], 23 * 3600.0 + 58 * 60 + 29.332);
        QCOMPARE(time[2], 23 * 3600.0 + 58 * 60 + 29.832);
    }

    void cannotOpen_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing, Chinese") << "missing" << 0 << QString::fromUtf8("文件不存在");
        QTest::newRow("missing, English") << "missing" << 1 << "the file does not exist";
        QTest::newRow("a folder") << "folder" << 1 << "it is a folder";
        QTest::newRow("no permission") << "locked" << 1 << "no permission to read it";
    }

    void cannotOpen()
    {
        QFETCH(QString, what);
        QFETCH(int, language);
        QFETCH(QString, reason);
        // Set before open(), because the reason is worded in the chosen language at the moment of
        // the failure.
        language_flag = quint8(language);
        QTemporaryDir dir;
        QString path = dir.filePath("missing.txt");
        if (what == "folder") {
            path = dir.filePath("folder.txt");
            QDir().mkpath(path);
        } else if (what == "locked") {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            path = writeFile(dir, "1:2:3;\n");
            // Takes away all permission bits after the file was written. The temporary folder can
            // still delete it, since deleting depends on the rights of the folder.
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        RecordFileReader reader;
        QString why;
        QVERIFY(!reader.open(path, &why));
        QCOMPARE(why, reason);
    }

    // File > Open draws the file: period and height on the upper plot, the
    // directions on their own curves of the lower one, labels from the header.
    void openDrawsTheFile()
    {
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, "14:3:27.125;\r\n-1.25,7.5,271.35,268.5;\r\n0.5,8,90,45;\r\n");
        LogCapture log;
        ModalAnswerer boxes;
        MainWindow window;
        View &view = *window.formview;
        // Has to exist before the action is triggered, as the action waits in the dialog until
        // this object answers it.
        FileDialogAnswerer picker(path);
        window.on_actiondakai_triggered();

        QCOMPARE(view.file_point_count, 2u);
        QVERIFY(LogCapture::has("^Record_i 2$"));
        // The live series are kept for "Back to live", not restarted.
        QCOMPARE(plot_reset_request, quint8(0));
        QVERIFY(view.showingFile());
        QCOMPARE(view.Tick_Count, 0u);
        QCOMPARE(view.Cycle_Curve->plot(), view.ui->qwtPlot);
        QCOMPARE(view.RtDir_Curve->plot(), view.ui->qwtPlot_2);
        // The curves use seconds since midnight for x, here 50607.125, the same scale as the time
        // column of the series.
        const double start = 14 * 3600 + 3 * 60 + 27.125;
        QCOMPARE(view.Cycle_Curve->sample(1), QPointF(start + 0.5, 8));
        QCOMPARE(view.Height_Curve->sample(0), QPointF(start, 1.25));
        // The real-time direction comes from the fourth field of the line and the last wave's
        // direction from the third, so 268.5 and 90 are expected on these two curves.
        QCOMPARE(view.RtDir_Curve->sample(0), QPointF(start, double(268.5f)));
        QCOMPARE(view.MainDir_Curve->sample(1), QPointF(start + 0.5, 90));
        for (QwtPlot *plot : {view.ui->qwtPlot, view.ui->qwtPlot_2}) {
            // The cast gives null if a plot has another kind of scale. Both plots are checked,
            // since each has its own axis.
            const auto *draw =
                dynamic_cast<const TimeScaleDraw *>(plot->axisScaleDraw(QwtPlot::xBottom));
            QVERIFY(draw != nullptr);
            // 14:03:27.125 plus 61.5 s is 14:04:28.625, so the sum crosses a minute and keeps its
            // milliseconds.
            QCOMPARE(draw->at(start + 61.5).time(), QTime(14, 4, 28, 625));
        }
        QVERIFY(boxes.seen().isEmpty());
    }

    // A file that cannot be opened is named in a warning; the plots keep the
    // previous file. (Folders and locked files are in the reader's table: the
    // dialog does not let them through.)
    void openWarnsWhenUnreadable()
    {
        QTemporaryDir dir;
        const QString good = writeFile(dir, "1:2:3.0;\n1,2,3,4;\n");
        ModalAnswerer boxes;
        MainWindow window;
        View &view = *window.formview;
        {
            // The inner block ends this picker before the second one is made, so two answerers
            // never wait for the same dialog.
            FileDialogAnswerer picker(good);
            window.on_actiondakai_triggered();
        }
        QCOMPARE(view.file_point_count, 1u);
        // Cleared after the good file was opened, so the check at the end looks at the failed
        // opening alone.
        plot_reset_request = 0;

        language_flag = 1;
        const QString gone = writeFile(dir, "1:2:3.0;\n5,6,7,8;\n", "gone.txt");
        FileDialogAnswerer picker(gone, true);
        window.on_actiondakai_triggered();
        QVERIFY(boxes.waitFor(1));
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QVERIFY(boxes.seen().first().text.contains(gone));
        QVERIFY(boxes.seen().first().text.contains("the file does not exist"));
        QCOMPARE(view.file_point_count, 1u);
        QCOMPARE(view.File_Series->Time_Series.size(), 1);
        QCOMPARE(view.Cycle_Curve->dataSize(), size_t(1));
        QCOMPARE(plot_reset_request, quint8(0));
    }

    // Files that are no record files, each given to File > Open: a box says so,
    // the plots keep the file shown before, and the window keeps answering
    // all along (its timers run at least every half second).
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("said");
        QTest::newRow("a line of 2.2 GB (sparse)") << "long"
                                                   << "is not a record file";
        QTest::newRow("/dev/zero") << "zero"
                                   << "not a regular file";
        QTest::newRow("a device") << "device"
                                  << "not a regular file";
        QTest::newRow("a FIFO nobody writes to") << "fifo"
                                                 << "not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder";
        QTest::newRow("a binary renamed .txt") << "binary"
                                               << "no valid header line";
        QTest::newRow("text that is no record") << "text"
                                                << "most lines are not record lines";
    }

    void hostileFiles()
    {
        QFETCH(QString, what);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QString path;
        if (what == "long") {
            path = writeFile(dir, "12:0:0.0;\n");
            // ReadWrite keeps the header written before, while WriteOnly alone would empty the
            // file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // resize() lengthens the file with zeros without writing them, so on a file system
            // with sparse files it takes hardly any space. No line end follows the header's, which
            // makes all the rest one line. The size passes 2 GiB and so does not fit a signed
            // 32-bit number.
            if (!file.resize(file.size() + (qint64(22) << 27) + 1234567))
                QSKIP("no sparse file here");
            QVERIFY(file.size() > (qint64(2) << 30));
        } else if (what == "zero") {
            path = "/dev/zero";
        } else if (what == "device") {
            path = "/dev/null";
        } else if (what == "fifo") {
            path = dir.filePath("pipe.txt");
            // Opening a FIFO for reading normally blocks until somebody opens it for writing. The
            // kind of file must therefore be found out before an ordinary open, or the window
            // would hang here.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (what == "folder") {
            path = dir.filePath("folder.txt");
            QVERIFY(QDir().mkpath(path));
        } else if (what == "binary") {
            QByteArray junk("\x7f"
                            "ELF\x02\x01\x01\0\0\0",
                            10);
            for (int i = 0; i < 200; ++i)
                junk += char((i * 73 + 5) & 0xff);
            path = writeFile(dir, junk.replace('\n', 'x').replace('\r', 'y') + "\n" + junk);
        } else {
            // One record and three lines of words: the header is valid, so only the share of bad
            // lines can give the file away.
            path = writeFile(dir, "9:0:0.0;\n1,2,3,4;\nsome words\nmore words\nand more\n");
        }
        const QString good = writeFile(dir, "1:2:3.0;\n1,2,3,4;\n", "good.txt");

        ModalAnswerer boxes;
        MainWindow window;
        language_flag = 1;
        View &view = *window.formview;
        // Called directly instead of through the dialog, so any path can be handed over. This
        // first file gives the plots something that the refused one must leave in place.
        openRecordFiles(&window, {good});
        QCOMPARE(view.file_point_count, 1u);
        QVERIFY(boxes.seen().isEmpty());
        plot_reset_request = 0;

        QElapsedTimer sinceTick;
        qint64 longestWait = 0;
        QTimer ticker;
        sinceTick.start();
        // Each tick records the time since the one before and starts the clock again. Ticks arrive
        // only while events are being handled, so a long gap means the window was not answering.
        connect(&ticker, &QTimer::timeout,
                [&]() { longestWait = qMax(longestWait, sinceTick.restart()); });
        ticker.start(20);
        QElapsedTimer took;
        took.start();
        openRecordFiles(&window, {path});
        ticker.stop();
        // Adds the stretch after the last tick. If the call blocked from start to end, no tick
        // would come at all, and without this line the longest wait would stay 0.
        longestWait = qMax(longestWait, sinceTick.elapsed());
        qInfo("%s: %lld ms, longest wait between ticks %lld ms", qPrintable(what), took.elapsed(),
              longestWait);

        QVERIFY(boxes.waitFor(1));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QVERIFY2(boxes.seen().first().text.contains(said), qPrintable(boxes.seen().first().text));
        // One sample in the view, in the file series and on the curve: the earlier file is still
        // shown in full, with nothing of the refused file mixed in.
        QCOMPARE(view.file_point_count, 1u);
        QCOMPARE(view.File_Series->Time_Series.size(), 1);
        QCOMPARE(view.Cycle_Curve->dataSize(), size_t(1));
        QCOMPARE(plot_reset_request, quint8(0));
        // Generous for a loaded machine; the reads themselves take a few ms each.
        QVERIFY2(longestWait < 1500, qPrintable(QString::number(longestWait)));
    }

    // A record file with a few bad lines is drawn; the status bar says how
    // many lines were skipped, and no box opens.
    void fewBadLinesAreCounted()
    {
        QTemporaryDir dir;
        QByteArray content("10:0:0.0;\n");
        // i % 7 == 3 holds for 3, 10 and 17, so 3 of the 20 lines are bad and 17 samples remain.
        for (int i = 0; i < 20; ++i)
            content += i % 7 == 3 ? QByteArray("#garbled#\n") : QByteArray("1,2,3,4;\n");
        const QString path = writeFile(dir, content);
        ModalAnswerer boxes;
        MainWindow window;
        language_flag = 1;
        openRecordFiles(&window, {path});
        QCOMPARE(window.formview->file_point_count, 17u);
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("3 lines skipped (not record lines)"));
        QVERIFY(boxes.seen().isEmpty());
    }

    // File > Open offers the record folder first, then the folder of the last
    // file opened; it takes several files at once.
    void dialogStartsInTheRecordFolder()
    {
        QTemporaryDir dir;
        record_folder = dir.filePath("records");
        QVERIFY(QDir().mkpath(record_folder + "/2026-12-18"));
        const QString one =
            writeFile(dir, "10:0:0.0;\n1,2,3,4;\n", "records/2026-12-18/2026-12-18_10-00-00.txt");
        const QString two =
            writeFile(dir, "10:0:1.0;\n5,6,7,8;\n", "records/2026-12-18/2026-12-18_10-00-01.txt");
        ModalAnswerer boxes;
        MainWindow window;
        // Set again after the window was built, so the dialog is offered the test's folder
        // whatever the construction left in the variable.
        record_folder = dir.filePath("records");
        QString offered;
        QStringList picked{one, two};
        QTimer timer;
        // One handler answers both dialogs, because its timer keeps running: the first gets the
        // two files, and the second is cancelled since `picked` is empty by then.
        connect(&timer, &QTimer::timeout, [&]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // Noted before setDirectory() below, so it holds the folder the program offered and
            // not the one chosen here.
            offered = dialog->directory().absolutePath();
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
            if (picked.isEmpty()) {
                dialog->reject();
                return;
            }
            // Several names in one selection are passed in quotes with blanks between them. They
            // are names without a folder, so they are given again once the dialog has moved to the
            // folder that holds both files.
            dialog->selectFile(
                QStringLiteral("\"%1\" \"%2\"")
                    .arg(QFileInfo(picked[0]).fileName(), QFileInfo(picked[1]).fileName()));
            dialog->setDirectory(QFileInfo(picked[0]).absolutePath());
            dialog->selectFile(
                QStringLiteral("\"%1\" \"%2\"")
                    .arg(QFileInfo(picked[0]).fileName(), QFileInfo(picked[1]).fileName()));
            QMetaObject::invokeMethod(dialog, "accept");
            picked.clear();
        });
        timer.start(5);
        window.on_actiondakai_triggered();
        QCOMPARE(offered, QDir(record_folder).absolutePath());
        QCOMPARE(window.formview->file_point_count, 2u);
        const LiveSeries &series = *window.formview->File_Series;
        QCOMPARE(series.Time_Series[0], 36000.0);
        QCOMPARE(series.Time_Series[1], 36001.0); // one missing sample between the files
        window.on_actiondakai_triggered();
        // The second dialog starts in the day folder of the files just opened and no longer in the
        // record folder above it.
        QCOMPARE(offered, QFileInfo(one).absolutePath());
    }

    void cancelChangesNothing()
    {
        LogCapture log;
        MainWindow window;
        // Braces are needed: with round brackets the line would declare a function instead of an
        // object. The empty path makes the answerer cancel the dialog.
        FileDialogAnswerer picker{QString()};
        window.on_actiondakai_triggered();
        // A file that is drawn leaves a "Record_i" line in the log, as openDrawsTheFile() checks,
        // so its absence shows that the cancelled dialog led to no drawing.
        QVERIFY(!LogCapture::has("Record_i"));
        QCOMPARE(plot_reset_request, quint8(0));
    }
};

ODV_TEST_MAIN(RecordFileTest)
#include "test_recordfile.moc"
