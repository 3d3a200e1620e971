// Local data recording as the operator meets it on the observation page: the
// record switch and folder button with their boxes, the record lines of the
// live data steps, roll-over and the day log, write failures, a kill in the
// middle of a recording, and a record file opened again with File > Open.

#include "filesizelimit.h"
#include "testenv.h"

#include "datafolder.h"
#include "daylogresults.h"
#include "livefeed.h"
#include "liveframe.h"
#include "liveframes.h"
#include "logcapture.h"
#include "mainwindow.h"
#include "messagebox.h"
#include "modal.h"
#include "recordfilereader.h"
#include "recordjournal.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "setting.h"
#include "timescaledraw.h"
#include "ui_mainwindow.h"
#include "ui_view.h"
#include "view.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <qwt_plot.h>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <sys/resource.h>

namespace
{
const QString OpenFace = QStringLiteral("border-image: url(:/open.png);");
const QString CloseFace = QStringLiteral("border-image: url(:/close.png);");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Record files below `folder`, oldest name first (day logs and journals left out).
QStringList recordFiles(const QString &folder)
{
    QStringList files;
    const QStringList days = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &day : days) {
        const QDir dir(folder + '/' + day);
        for (const QString &name :
             dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            if (!name.endsWith(QLatin1String("log.txt")))
                files << dir.filePath(name);
    }
    return files;
}

// Answers the next file or folder dialog: picks `path`, or cancels when it is
// empty.
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(const QString &path) : path(path)
    {
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        timer.start(5);
    }
    bool answered = false;
    QString caption;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        answered = true;
        caption = dialog->windowTitle();
        timer.stop();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(QFileInfo(path).fileName());
        static_cast<QDialog *>(dialog)->accept();
    }
    QString path;
    QTimer timer;
};

// Live values whose record line tells which data step wrote it: the height
// field reads -n/1000.
void liveValuesFor(int n)
{
    senser_data.Realtime_Height = qint16(n);
    senser_data.Wave_Period = 7500;
    senser_data.Wave_Direction = 27135;
    senser_data.Realtime_Direction = 26850;
}

// The data lines of record files, as step numbers (see liveValuesFor), with
// -1 for a header line.
QList<int> stepsIn(const QStringList &files)
{
    QList<int> steps;
    for (const QString &file : files)
        for (const QByteArray &line : readAll(file).split('\n')) {
            if (line.isEmpty())
                continue;
            if (!line.contains(','))
                steps << -1;
            else
                steps << qRound(-line.split(',').first().toDouble() * 1000);
        }
    return steps;
}

// The child of killedWhileRecording: records through the real page with live
// data until it is killed, and says on standard output how many record lines
// it holds after every data step.
int recordingChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    MessageBox::setHook([](const MessageBox::Request &) { return QMessageBox::Yes; });
    record_folder = dataFolder();
    senser_data.DataRecord_Times = 200;
    View page;
    realtime_display_flag = 1;
    frame_valid_flag = 1;
    page.ui->pushButton_Start->click();

    int step = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&]() {
        if (frame_data_flowing == 0) {
            liveValuesFor(++step);
            queueLiveFrame();
        }
    });
    feed.start(20);
    int told = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        if (page.Record_Buffer.size() != told) {
            told = page.Record_Buffer.size();
            std::printf("lines %d\n", told);
            std::fflush(stdout);
        }
    });
    watch.start(5);
    return app.exec();
}
} // namespace

class RecordingTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *dir = nullptr;
    QPointer<View> page; // the page under test; a main window's page goes with it
    ModalAnswerer *modal = nullptr;
    QString folder;
    int stepNumber = 0;

    // One data step with the values of the next step number.
    void step()
    {
        liveValuesFor(++stepNumber);
        queueLiveFrame();
        QTRY_COMPARE_WITH_TIMEOUT(frame_data_flowing, quint8(0), 5000);
    }

    // Waits until at least one more status step has run.
    void statusStep()
    {
        const int target = page->Tick_Toggle + 2;
        QTRY_VERIFY_WITH_TIMEOUT(
            int(page->Tick_Toggle) >= target || int(page->Tick_Toggle) + 256 - target < 64, 5000);
    }

    // Starts recording with the live display on.
    void start()
    {
        realtime_display_flag = 1;
        frame_valid_flag = 1;
        const int boxes = modal->seen().size();
        page->ui->pushButton_Start->click();
        QVERIFY(modal->waitFor(boxes + 1));
        QCOMPARE(page->Record_Start_Flag, quint8(1));
    }

    void stop()
    {
        const int boxes = modal->seen().size();
        page->ui->pushButton_Start->click();
        QVERIFY(modal->waitFor(boxes + 1));
        QCOMPARE(page->Record_Start_Flag, quint8(0));
    }

    // A roll-over at the next status step.
    void rollOver()
    {
        senser_data.Record_Count = senser_data.DataRecord_Times;
        QTRY_COMPARE_WITH_TIMEOUT(senser_data.Record_Count, quint8(0), 5000);
    }

    QStringList journals() const { return JournalFormat::journalsIn(folder); }

private slots:
    void init()
    {
        resetSharedState();
        restartLiveFeed();
        dir = new QTemporaryDir;
        folder = dir->path() + QStringLiteral("/记录 données");
        record_folder = folder;
        senser_data.DataRecord_Times = 2;
        stepNumber = 0;
        modal = new ModalAnswerer(QMessageBox::Yes);
        page = new View;
    }

    void cleanup()
    {
        delete page;
        delete modal;
        delete dir;
        page = nullptr;
        resetSharedState();
    }

    void startRefusedWithoutLiveDisplay_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << 0 << "警告"
                                 << "打开“动态波形显示”功能";
        QTest::newRow("english") << 1 << "Warning"
                                 << "push'Dynamic Wave Display'button";
    }

    void startRefusedWithoutLiveDisplay()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        language_flag = quint8(language);
        LogCapture log;
        page->ui->pushButton_Start->click();
        QVERIFY(modal->waitFor(1));
        QCOMPARE(modal->seen().first().title, title);
        QCOMPARE(modal->seen().first().text, text);
        QVERIFY(LogCapture::has(QStringLiteral("^Record_Start_Flag 0$")));
        QCOMPARE(page->Record_Start_Flag, quint8(0));
        QCOMPARE(senser_data.Record_Enable, quint8(0));
        QCOMPARE(page->ui->pushButton_Start->styleSheet(), CloseFace);
        QVERIFY(!QFileInfo::exists(folder));
    }

    void startAndStop_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("seen"); // title and text of the two boxes
        QTest::newRow("chinese") << 0
                                 << QStringList{"信息", "启动数据记录", "信息", "关闭数据记录"};
        QTest::newRow("english") << 1
                                 << QStringList{"message", "start record data", "message",
                                                "Stop record data"};
    }

    // Stopping before any data step still writes a (empty) file.
    void startAndStop()
    {
        QFETCH(int, language);
        QFETCH(QStringList, seen);
        language_flag = quint8(language);
        realtime_display_flag = 1; // the gate stays closed: no data step
        senser_data.Record_Count = 1;
        LogCapture log;

        page->ui->pushButton_Start->click();
        QVERIFY(modal->waitFor(1));
        QCOMPARE(page->Record_Start_Flag, quint8(1));
        QCOMPARE(page->Record_Head_Flag, quint8(1));
        QCOMPARE(senser_data.Record_Enable, quint8(1));
        QCOMPARE(page->ui->pushButton_Start->styleSheet(), OpenFace);

        page->ui->pushButton_Start->click();
        QVERIFY(modal->waitFor(2));
        QCOMPARE(page->Record_Start_Flag, quint8(0));
        QCOMPARE(senser_data.Record_Enable, quint8(0));
        QCOMPARE(senser_data.Record_Count, quint8(0));
        QCOMPARE(page->ui->pushButton_Start->styleSheet(), CloseFace);
        QCOMPARE((QStringList{modal->seen().at(0).title, modal->seen().at(0).text,
                              modal->seen().at(1).title, modal->seen().at(1).text}),
                 seen);
        QVERIFY(LogCapture::has(QStringLiteral("^Record_Start_Flag 0$")));
        QVERIFY(LogCapture::has(QStringLiteral("^Record_Start_Flag 1$")));

        const QStringList files = recordFiles(folder);
        QCOMPARE(files.size(), 1);
        QCOMPARE(readAll(files.first()), QByteArray());
        QVERIFY(QFileInfo(files.first())
                    .fileName()
                    .contains(QRegularExpression(
                        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}\\.txt$"))));
        QVERIFY(LogCapture::has(QStringLiteral("^str file record \"") +
                                QRegularExpression::escape(files.first()) + "\"$"));
        QVERIFY(journals().isEmpty());
        QCOMPARE(modal->seen().size(), 2); // no warning
    }

    void chooseFolder_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << 0 << false << "保存路径"
                                 << "选择成功";
        QTest::newRow("english") << 1 << false << "FILE Dir"
                                 << "Selected Successfully";
        QTest::newRow("chinese, cancelled") << 0 << true << "警告"
                                            << "请选择路径";
        QTest::newRow("english, cancelled") << 1 << true << "Warning"
                                            << "You did not select any dir path.";
    }

    // A cancelled dialog keeps the folder the records go to.
    void chooseFolder()
    {
        QFETCH(int, language);
        QFETCH(bool, cancel);
        QFETCH(QString, title);
        QFETCH(QString, text);
        language_flag = quint8(language);
        const QString chosen = dir->path() + QStringLiteral("/chosen 选择");
        QVERIFY(QDir().mkpath(chosen));
        auto *before = page->ui->qwtPlot->axisScaleDraw(QwtPlot::xBottom);
        auto *lowerBefore = page->ui->qwtPlot_2->axisScaleDraw(QwtPlot::xBottom);
        LogCapture log;

        DialogAnswerer answer(cancel ? QString() : chosen);
        page->ui->pushButton_Save->click();
        QVERIFY(answer.answered);
        QCOMPARE(answer.caption, language == 1 ? QStringLiteral("Select Record Path")
                                               : QStringLiteral("选择记录路径"));
        QVERIFY(modal->waitFor(1));
        QCOMPARE(modal->seen().first().title, title);
        QCOMPARE(modal->seen().first().text, text);
        QCOMPARE(record_folder, cancel ? folder : chosen);
        QVERIFY(LogCapture::has(QStringLiteral("^save file path \"") +
                                QRegularExpression::escape(record_folder) + "\"$"));

        // Both plots keep their time origin: choosing a folder moves no label.
        QCOMPARE(page->ui->qwtPlot_2->axisScaleDraw(QwtPlot::xBottom), lowerBefore);
        QCOMPARE(page->ui->qwtPlot->axisScaleDraw(QwtPlot::xBottom), before);
    }

    void rollOverCount_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("rolls");
        QTest::newRow("2, one result") << 2 << 1 << false;
        QTest::newRow("2, two results") << 2 << 2 << true;
        QTest::newRow("2, three results") << 2 << 3 << true;
        QTest::newRow("1, one result") << 1 << 1 << true;
        QTest::newRow("1, none") << 1 << 0 << false;
        QTest::newRow("0 rolls at every check") << 0 << 0 << true;
        QTest::newRow("255, 254 results") << 255 << 254 << false;
    }

    void rollOverCount()
    {
        QFETCH(int, times);
        QFETCH(int, count);
        QFETCH(bool, rolls);
        senser_data.DataRecord_Times = 255;
        start();
        step();
        step();
        LogCapture log;
        senser_data.DataRecord_Times = quint8(times);
        senser_data.Record_Count = quint8(count);
        statusStep();
        const QStringList files = recordFiles(folder);
        // With 0 every status step writes a file, empty while no data comes.
        QCOMPARE(files.size() >= 1, rolls);
        QVERIFY(times == 0 || files.size() <= 1);
        QCOMPARE(int(senser_data.Record_Count), rolls ? 0 : count);
        QCOMPARE(page->Record_Head_Flag, quint8(rolls ? 1 : 0));
        QCOMPARE(page->Record_Buffer.isEmpty(), rolls);
        if (rolls) {
            QVERIFY(LogCapture::has(QStringLiteral("^record times %1 %2$").arg(count).arg(times)));
            QCOMPARE(stepsIn(files.mid(0, 1)), (QList<int>{-1, 1, 2}));
            QCOMPARE(stepsIn(files.mid(1)), QList<int>());
        }
    }

    // The lines of each file, the journal beside them, the files of a second
    // recording, and never a file replaced.
    void recordLinesAndFiles()
    {
        start();
        QTest::qWait(0);
        struct Live {
            qint16 height;
            quint16 period, direction;
            float rtDirection;
            const char *line;
        };
        const Live values[] = {{1250, 7500, 27135, 26850, "-1.25,7.5,271.35,268.5;"},
                               {-32768, 65535, 0, 65535, "32.768,65.535,0,655.35;"},
                               {1, 1, 1, 1, "-0.001,0.001,0.01,0.01;"}};
        LogCapture log;
        const QTime before = QTime::currentTime();
        for (const Live &v : values) {
            senser_data.Realtime_Height = v.height;
            senser_data.Wave_Period = v.period;
            senser_data.Wave_Direction = v.direction;
            senser_data.Realtime_Direction = v.rtDirection;
            queueLiveFrame();
            QTRY_COMPARE_WITH_TIMEOUT(frame_data_flowing, quint8(0), 5000);
        }
        const QTime after = QTime::currentTime();
        QCOMPARE(page->Record_Buffer.size(), 4);
        const QString header = page->Record_Buffer.first();
        QVERIFY(header.contains(
            QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{1,2}:\\d{1,2}\\.\\d{1,3};$"))));
        const QTime headerTime = QTime::fromString(header.chopped(1), QStringLiteral("h:m:s.z"));
        QVERIFY(headerTime.isValid());
        QVERIFY(before.msecsTo(headerTime) >= -1 && headerTime.msecsTo(after) >= -1);
        QVERIFY(LogCapture::has(QStringLiteral("^time QTime\\(")));
        QCOMPARE(page->Record_Buffer.mid(1),
                 (QStringList{values[0].line, values[1].line, values[2].line}));

        // The journal holds the same lines, after the date and time.
        QCOMPARE(journals().size(), 1);
        const QByteArray journal = readAll(journals().first());
        QVERIFY(journal.startsWith('@' + QDate::currentDate().toString("yyyy-MM-dd").toLatin1()));
        QCOMPARE(journal.mid(journal.indexOf('\n') + 1),
                 page->Record_Buffer.join('\n').toLatin1() + '\n');

        rollOver();
        QStringList files = recordFiles(folder);
        QCOMPARE(files.size(), 1);
        QCOMPARE(readAll(files.first()),
                 (header + '\n' + values[0].line + '\n' + values[1].line + '\n' + values[2].line)
                     .toLatin1());
        QCOMPARE(readAll(journals().first()), QByteArray());

        // The next file starts with a header of its own; a roll-over, a stop,
        // a start and a stop in quick succession give three more files.
        step();
        QCOMPARE(page->Record_Buffer.size(), 2);
        rollOver();
        step();
        stop();
        start();
        stop();
        files = recordFiles(folder);
        QCOMPARE(files.size(), 4);
        QCOMPARE(stepsIn(files.mid(1)), (QList<int>{-1, 1, -1, 2}));
        QCOMPARE(readAll(files.last()), QByteArray());
        QVERIFY(journals().isEmpty());
        QVERIFY(!QFileInfo::exists(folder + "/" + QDate::currentDate().toString("yyyy-MM-dd") +
                                   "/" + QDate::currentDate().toString("yyyy-MM-dd") + "log.txt"));
    }

    // A result that arrived before recording started is logged at the first
    // status step; each result adds one entry, line breaks as single LFs.
    void dayLog()
    {
        last_result_text = QStringLiteral("$UDWCR,1.1,2.2,3.3,4.4,5.5,6.6,7.7,8.8,90,100*3A\r\n");
        result_log_pending = 1;
        start();
        QTRY_COMPARE_WITH_TIMEOUT(result_log_pending, quint8(0), 5000);
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString log = folder + '/' + day + '/' + day + QStringLiteral("log.txt");
        const QRegularExpression entry(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}\\$UDWCR,1.1,2.2,3.3,4.4,5.5,"
                           "6.6,7.7,8.8,90,100\\*3A\n$"));
        QVERIFY2(entry.match(QString::fromLatin1(readAll(log))).hasMatch(), readAll(log));

        last_result_text = QStringLiteral("$UDWRS,1*00\r");
        result_log_pending = 1;
        QTRY_COMPARE_WITH_TIMEOUT(result_log_pending, quint8(0), 5000);
        const QByteArray both = readAll(log);
        QVERIFY(both.endsWith("$UDWRS,1*00\n"));
        QCOMPARE(both.count('\n'), 2);
        QCOMPARE(both.count('\r'), 0);
    }

    void writeFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("mended");
        QTest::newRow("folder replaced by a file")
            << "blocked" << 1 << "Cannot write %1: the folder cannot be created"
            << "Writing works again: ";
        QTest::newRow("disk full") << "full" << 0 << "无法写入 %1："
                                   << "数据又可以正常写入了：";
    }

    // A failing write keeps every line, says so once, tries again at each
    // roll-over and says when writing works again; in the end every line is
    // in a record file, in order, under a single header per file.
    void writeFailure()
    {
        QFETCH(QString, fault);
        QFETCH(int, language);
        QFETCH(QString, told);
        QFETCH(QString, mended);
        language_flag = quint8(language);
        start();
        step();
        const QString journal = journals().value(0);
        QVERIFY(!journal.isEmpty());

        std::unique_ptr<FileSizeLimit> full;
        if (fault == QLatin1String("blocked")) {
            QVERIFY(QDir(folder).removeRecursively());
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            full = std::make_unique<FileSizeLimit>(1);
        }
        const int boxes = modal->seen().size();
        step();
        rollOver();
        step();
        step();
        rollOver();
        step();
        full.reset();
        QVERIFY2(modal->seen().size() == boxes + 1,
                 qPrintable(modal->texts().join(" | ").replace('\n', ' ')));
        const ModalAnswerer::Seen warning = modal->seen().last();
        QCOMPARE(warning.title, QStringLiteral("Warning"));
        const QString failedPath = fault == QLatin1String("blocked") ? folder : journal;
        QVERIFY2(warning.text.startsWith(told.arg(QDir::toNativeSeparators(failedPath))),
                 qPrintable(warning.text));
        QCOMPARE(recordFiles(dir->path()).size(), 0);

        if (fault == QLatin1String("blocked"))
            QVERIFY(QFile::remove(folder));
        step();
        rollOver();
        QVERIFY(modal->waitFor(boxes + 2));
        QVERIFY2(modal->seen().last().text.startsWith(mended),
                 qPrintable(modal->seen().last().text));
        const QStringList files = recordFiles(folder);
        QCOMPARE(files.size(), 3);
        QCOMPARE(stepsIn(files), (QList<int>{-1, 1, 2, -1, 3, 4, -1, 5, 6}));
        QCOMPARE(readAll(journals().value(0)), QByteArray());
        stop();
        QCOMPARE(modal->seen().size(), boxes + 3);
        QVERIFY(journals().isEmpty());
    }

    // The write-trouble box is raised by the tick but opened after it: while
    // it stays open the page goes on taking samples and recording them.
    void troubleBoxDoesNotStopThePage()
    {
        start();
        step();
        auto full = std::make_unique<FileSizeLimit>(1);
        modal->holdFor(3000);
        const int boxes = modal->seen().size();

        // Samples keep coming while the box is open; note what the page took.
        qsizetype atOpen = -1, atClose = -1;
        QTimer feed;
        QObject::connect(&feed, &QTimer::timeout, [&]() {
            liveValuesFor(++stepNumber);
            queueLiveFrame();
            const bool open = QApplication::activeModalWidget() != nullptr;
            if (open && atOpen < 0)
                atOpen = page->Live_Series->Time_Series.size();
            if (open)
                atClose = page->Live_Series->Time_Series.size();
        });
        feed.start(500);
        QVERIFY(modal->waitFor(boxes + 1, 15000));
        feed.stop();
        modal->holdFor(0);
        QVERIFY2(atOpen >= 0 && atClose - atOpen >= 3,
                 qPrintable(QStringLiteral("%1 then %2").arg(atOpen).arg(atClose)));
        QTRY_COMPARE_WITH_TIMEOUT(frame_data_flowing, quint8(0), 5000);

        full.reset();
        rollOver();
        stop();
        // Every step is in the files, once, in order.
        QList<int> expected;
        for (int i = 1; i <= stepNumber; ++i)
            expected << i;
        QList<int> recorded = stepsIn(recordFiles(folder));
        recorded.removeAll(-1);
        QCOMPARE(recorded, expected);
    }

    // Closing the window while recording ends the recording as the stop
    // switch does: the file is written and the journal is gone.
    void closeWhileRecording()
    {
        delete page;
        MainWindow window;
        record_folder = folder;
        page = window.formview;
        start();
        step();
        step();
        QVERIFY(!journals().isEmpty());
        window.close();
        QCOMPARE(page->Record_Start_Flag, quint8(0));
        QCOMPARE(stepsIn(recordFiles(folder)), (QList<int>{-1, 1, 2}));
        QVERIFY(journals().isEmpty());
        page = nullptr;
    }

    // The record folder removed while recording: it comes back at the next
    // roll-over with everything, and the operator need not hear of it.
    void folderVanishes()
    {
        start();
        step();
        QVERIFY(QDir(folder).removeRecursively());
        step();
        QCOMPARE(journals().size(), 1);
        QVERIFY(QDir(folder).removeRecursively());
        rollOver();
        stop();
        QCOMPARE(stepsIn(recordFiles(folder)), (QList<int>{-1, 1, 2}));
        QCOMPARE(modal->seen().size(), 2);
    }

    // kill -9 while recording, then a new start: the recovered file holds
    // every line the killed program had recorded.
    void killedWhileRecording()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ODV_RECORD_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        int lines = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                while (child.canReadLine()) {
                    const QByteArray line = child.readLine().trimmed();
                    if (line.startsWith("lines "))
                        lines = line.mid(6).toInt();
                }
                return lines >= 7;
            }(),
            30000);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("lines "))
                lines = line.mid(6).toInt();
        }

        delete page;
        page = nullptr;
        MainWindow window;
        QVERIFY(modal->waitFor(1, 10000));
        QCOMPARE(modal->seen().first().title, QStringLiteral("信息"));
        const QStringList files = recordFiles(dataFolder());
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().endsWith(QLatin1String("_recovered.txt")));
        QVERIFY(modal->seen().first().text.endsWith(QDir::toNativeSeparators(files.first())));
        const QList<int> steps = stepsIn(files);
        QVERIFY2(steps.size() >= lines,
                 qPrintable(QStringLiteral("%1 of %2 lines").arg(steps.size()).arg(lines)));
        QCOMPARE(steps.first(), -1);
        for (int i = 1; i < steps.size(); ++i)
            QCOMPARE(steps.at(i), i);
        QVERIFY(JournalFormat::journalsIn(dataFolder()).isEmpty());
        QVERIFY(QDir(dataFolder()).entryList({QStringLiteral("*.lock")}).isEmpty());
    }

    // Recording across local midnight (the time zone set so that midnight
    // comes eight seconds into the test): the file written after midnight
    // is named for that moment, lies in the folder of the day before, the day
    // of its header, and opens on that day; the results logged on both days
    // are its results.
    void recordingAcrossMidnight()
    {
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        const auto restoreZone = qScopeGuard([&]() {
            if (hadZone)
                qputenv("TZ", zone);
            else
                qunsetenv("TZ");
            tzset();
        });
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 west = ((now % 86400 - (86400 - 8)) % 86400 + 86400) % 86400;
        qputenv("TZ", QStringLiteral("ODV+%1:%2:%3")
                          .arg(west / 3600)
                          .arg(west / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(west % 60, 2, 10, QLatin1Char('0'))
                          .toLatin1());
        tzset();
        const QDate dayBefore = QDateTime::fromSecsSinceEpoch(now).date();
        QCOMPARE(QDateTime::fromSecsSinceEpoch(now).time(), QTime(23, 59, 52));

        // The first line eight seconds before midnight, before the first
        // result is logged, however long the steps take.
        restartLiveFeed(QDateTime(dayBefore, QTime(23, 59, 52)).toMSecsSinceEpoch());
        start();
        last_result_text = QStringLiteral("$UDWCR,1.1,2.2,3.3,4.4,5.5,6.6,7.7,8.8,90,100*3A");
        result_log_pending = 1;
        step();
        QTRY_COMPARE_WITH_TIMEOUT(result_log_pending, quint8(0), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(QDate::currentDate() != dayBefore, 10000);
        last_result_text = QStringLiteral("$UDWCR,2.1,2.2,3.3,4.4,5.5,6.6,7.7,8.8,90,100*3A");
        result_log_pending = 1;
        step();
        QTRY_COMPARE_WITH_TIMEOUT(result_log_pending, quint8(0), 5000);
        stop();

        const QStringList files = recordFiles(folder);
        QCOMPARE(files.size(), 1);
        const QFileInfo file(files.first());
        const QDate dayAfter = dayBefore.addDays(1);
        QCOMPARE(file.dir().dirName(), dayBefore.toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY2(file.fileName().startsWith(dayAfter.toString(QStringLiteral("yyyy-MM-dd_"))),
                 qPrintable(file.fileName()));
        const QTime header = RecordFile::peekHeader(file.filePath());
        QCOMPARE(header, QTime(23, 59, 52));

        RecordFileSet set;
        set.load({file.filePath()}, dayAfter);
        QVERIFY(set.dated());
        QCOMPARE(set.origin, QDateTime(dayBefore, QTime(0, 0)));
        QCOMPARE(set.series->Time_Series[0], header.msecsSinceStartOfDay() / 1000.0);

        // Each result in the log of its day; both belong to the file.
        const QVector<DayLogResults::Entry> results = DayLogResults::forRecordFile(file.filePath());
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].written.date(), dayBefore);
        QCOMPARE(results[1].written.date(), dayAfter);
    }

    // The receive path under heavy load: frames sent every half second, three
    // of them read 0.86, 0.71 and 0.38 s late before the reads catch up, each
    // line once in one record file at its place on the cadence. Then the
    // sensor falls silent and goes on: the frames after the silence start a
    // file of their own. A last frame a second late, after which nothing
    // comes, still reaches the page and a file of its own. (The reads are
    // given arrival times in the past, so no wait is a real one.)
    void lateReadsKeepOneFile()
    {
        delete page;
        page = nullptr;
        MainWindow window;
        record_folder = folder;
        page = window.formview;
        Setting &settings = *window.formsetting;
        senser_data.Factory_ID = LiveFrameDecoder::LongFrameFactoryId + 1;
        start();
        const qint64 sent0 = QDateTime::currentMSecsSinceEpoch() - 20000;
        const qint64 late[] = {0, 0, 0, 860, 710, 380, 0, 0, 0, 0};
        const int frames = int(sizeof late / sizeof late[0]);
        for (int i = 0; i < frames; ++i) {
            LiveFrameFields fields;
            fields.realtimeHeight = qint16(i + 1);
            settings.processReceived(liveFrame(27, fields), sent0 + 500 * i + late[i]);
        }
        // Silent for 1.36 s, then frames at another phase.
        const qint64 resumed = sent0 + 500 * (frames - 1) + 1860;
        for (int i = 0; i < 6; ++i) {
            LiveFrameFields fields;
            fields.realtimeHeight = qint16(frames + 1 + i);
            settings.processReceived(liveFrame(27, fields), resumed + 500 * i);
        }
        LiveFrameFields lastFields;
        lastFields.realtimeHeight = qint16(frames + 7);
        settings.processReceived(liveFrame(27, lastFields), resumed + 500 * 6 + 1000);
        QTRY_COMPARE_WITH_TIMEOUT(page->Live_Series->Time_Series.size(), qsizetype(frames + 7),
                                  10000);
        stop();

        const QStringList files = recordFiles(folder);
        QCOMPARE(files.size(), 3);
        QList<int> first, second;
        for (int i = 1; i <= frames; ++i)
            first << i;
        for (int i = frames + 1; i <= frames + 6; ++i)
            second << i;
        QCOMPARE(stepsIn({files[0]}), QList<int>{-1} + first);
        QCOMPARE(stepsIn({files[1]}), QList<int>{-1} + second);
        QCOMPARE(stepsIn({files[2]}), (QList<int>{-1, frames + 7}));
        const auto headerMs = [](const QString &file) {
            return QDateTime(QDate::currentDate(), RecordFile::peekHeader(file))
                .toMSecsSinceEpoch();
        };
        QVERIFY(std::llabs(headerMs(files[0]) - sent0) <= 1);
        QVERIFY(std::llabs(headerMs(files[1]) - resumed) <= 1);
        page = nullptr;
    }

    // A record file opened with File > Open draws what the live view drew.
    void recordThenOpen()
    {
        delete page;
        page = nullptr;
        MainWindow window;
        record_folder = folder;
        page = window.formview;
        start();
        for (int i = 0; i < 5; ++i) {
            senser_data.Realtime_Height = qint16(-1234 + 617 * i);
            senser_data.Wave_Period = quint16(6000 + 523 * i);
            senser_data.Wave_Direction = quint16(35999 - 4321 * i);
            senser_data.Realtime_Direction = float(100 * i + 7);
            queueLiveFrame();
            QTRY_COMPARE_WITH_TIMEOUT(frame_data_flowing, quint8(0), 5000);
        }
        stop();
        const QStringList files = recordFiles(folder);
        QCOMPARE(files.size(), 1);

        DialogAnswerer answer(files.first());
        window.ui->actiondakai->trigger();
        QVERIFY(answer.answered);
        const LiveSeries &live = *page->Live_Series;

        QCOMPARE(page->file_point_count, quint32(5));
        const SampleColumn *columns[4] = {&live.Cycle_Series, &live.Height_Series,
                                          &live.RtDir_Series, &live.MainDir_Series};
        const LiveSeries &file = *page->File_Series;
        const SampleColumn *read[4] = {&file.Cycle_Series, &file.Height_Series, &file.RtDir_Series,
                                       &file.MainDir_Series};
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(read[k]->size(), 5);
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(file.Time_Series[i] - file.Time_Series[0], 0.5 * i);
                QCOMPARE((*read[k])[i], (*columns[k])[columns[k]->size() - 5 + i]);
            }
        }
        page = nullptr;
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ODV_RECORD_CHILD"))
        return recordingChild(argc, argv);
    TestEnvironment environment;
    QApplication app(argc, argv);
    initResources();
    RecordingTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_recording.moc"
