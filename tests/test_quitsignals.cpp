// SIGTERM, SIGINT and SIGHUP end the viewer as closing its window does: a
// viewer started as a process on a simulated sensor's port, recording its
// live waves, gets each signal; it ends with status 0, its record file holds
// every line it had recorded, no journal or lock file stays behind, and the
// port opens again at once for the next viewer.

#include "testenv.h"

#include "commandline.h"
#include "datafolder.h"
#include "recordjournal.h"
#include "messagebox.h"
#include "modal.h"
#include "quitsignals.h"
#include "senserdata.h"
#include "setting.h"
#include "simprocess.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"
#include "viewerrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

// The viewer as its main() starts it (with --port), driven to record: the
// link synchronised, the live waves on, the start switch pressed. Says on
// standard output how many record lines it holds, each time that changes.
int viewerChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    MessageBox::setHook([](const MessageBox::Request &) { return QMessageBox::Yes; });
    ViewerRun run(parseCommandLine(QCoreApplication::arguments()));
    MainWindow &window = run.window();
    Setting *link = window.formsetting;
    if (!QTest::qWaitFor([link] { return link->linkOpen() && !link->syncPending(); }, 60000))
        return 3;
    link->switchDisplayOn();
    if (!QTest::qWaitFor([] { return frame_valid_flag == 1; }, 60000))
        return 4;
    window.formview->ui->pushButton_Start->click();
    if (window.formview->Record_Start_Flag != 1)
        return 5;
    int told = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        if (window.formview->Record_Buffer.size() != told) {
            told = window.formview->Record_Buffer.size();
            std::printf("lines %d\n", told);
            std::fflush(stdout);
        }
    });
    watch.start(5);
    return app.exec();
}

// The data lines of the record files in `folder` (in its day folders).
int recordedLines(const QString &folder)
{
    int lines = 0;
    QDirIterator files(folder, {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        if (f.fileName().endsWith("log.txt") || !f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            lines += line.contains(',') ? 1 : 0;
    }
    return lines;
}

// Whether the pseudo-terminal at `path` is still held for one user alone
// (what a port closed by its program is not). Root opens it all the same.
bool heldExclusive(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return true;
    int exclusive = 0;
    const bool asked = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    ::close(fd);
    return asked && exclusive != 0;
}

} // namespace

class QuitSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void endsAsTheWindowCloses_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endsAsTheWindowCloses()
    {
        QFETCH(int, signal);
        if (!QuitSignals::supported())
            QSKIP("no signals here");
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("the simulator was not built");
        const QString folder = dataFolder();
        QDir(folder).removeRecursively();

        Sim sim;
        QVERIFY(sim.start(QStringLiteral("quit-%1").arg(signal), {"--seed", "5"}));
        const QString device = QString::fromLocal8Bit(sim.process.readLine().trimmed());
        QVERIFY2(device.startsWith("/dev/"), qPrintable(device));

        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ODV_VIEWER_CHILD"), QStringLiteral("1"));
        viewer.setProcessEnvironment(environment);
        viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        viewer.start(QCoreApplication::applicationFilePath(), {"--port", sim.link});
        QVERIFY(viewer.waitForStarted());
        int lines = 0;
        const auto readTold = [&]() {
            while (viewer.canReadLine()) {
                const QByteArray line = viewer.readLine().trimmed();
                if (line.startsWith("lines "))
                    lines = line.mid(6).toInt();
            }
        };
        // A header and a few data lines.
        QTRY_VERIFY_WITH_TIMEOUT((readTold(), lines >= 5 || viewer.state() != QProcess::Running),
                                 120000);
        QCOMPARE(viewer.state(), QProcess::Running);
        QVERIFY(!JournalFormat::journalsIn(folder).isEmpty());

        ::kill(pid_t(viewer.processId()), signal);
        QVERIFY(viewer.waitForFinished(60000));
        readTold();
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);

        // Every line it had recorded is in a record file; nothing is left to
        // recover at the next start.
        QVERIFY2(
            recordedLines(folder) >= lines - 1,
            qPrintable(
                QStringLiteral("%1 data lines of %2 lines").arg(recordedLines(folder)).arg(lines)));
        QVERIFY(JournalFormat::journalsIn(folder).isEmpty());
        QVERIFY(QDir(folder).entryList({"*.lock"}, QDir::Files).isEmpty());

        // The port is let go: no lock file, no exclusive hold, and the next
        // viewer opens it and synchronises.
        const QString lockName = "LCK.." + device.mid(5).replace('/', '_');
        for (const QString &lockFolder : {"/run/lock", "/var/lock"})
            QVERIFY2(!QFileInfo::exists(lockFolder + '/' + lockName), qPrintable(lockName));
        QVERIFY(!heldExclusive(device));
        ModalAnswerer boxes;
        Setting next;
        next.openPort(sim.link);
        QCOMPARE(next.Port_Open, quint8(1));
        QTRY_VERIFY_WITH_TIMEOUT(!next.syncPending(), 30000);
        QCOMPARE(next.ui->textEdit_FID->toPlainText(), QStringLiteral("30133001"));
        QVERIFY2(!boxes.texts().join('\n').contains("Cannot open"),
                 qPrintable(boxes.texts().join('\n')));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ODV_VIEWER_CHILD")) {
        qunsetenv("ODV_VIEWER_CHILD");
        return viewerChild(argc, argv);
    }
    TestEnvironment environment;
    QApplication app(argc, argv);
    initResources();
    QuitSignalsTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_quitsignals.moc"
