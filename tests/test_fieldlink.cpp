// The field-proof link against the simulated sensor over real
// pseudo-terminals: a captured session replays into a fresh page as it came,
// the capture ends with the link, the menu entries, and a lost port that
// comes back (answering, silent, or after the operator cancelled).

#include "testenv.h"

#include "simprocess.h"

#include "captureformat.h"
#include "fieldlink.h"
#include "fieldmenu.h"
#include "fieldsettings.h"
#include "languageconfig.h"
#include "logcapture.h"
#include "modal.h"
#include "openboxes.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "watchedpage.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace
{

const QString Reconnecting = QStringLiteral("重新连接…");
const QString OpenLabel = QStringLiteral("打开串口");
const QString CloseLabel = QStringLiteral("关闭串口");
const QString SyncDone = QStringLiteral("同步成功");
const QString SyncFailed = QStringLiteral("传感器同步失败，检查通信连接是否正常");

const QStringList Sensor = {"--seed", "11", "--delay-ms", "40", "--no-results"};

capture::Capture readCapture(const QString &path)
{
    capture::Capture result;
    capture::Error error;
    if (!capture::readFile(path.toStdString(), result, error))
        qWarning() << "capture" << path << error.text().c_str();
    return result;
}

QByteArray side(const capture::Capture &recording, capture::Direction direction)
{
    QByteArray bytes;
    for (const capture::Record &record : recording.records) {
        if (record.direction == direction)
            bytes += QByteArray::fromStdString(record.bytes);
    }
    return bytes;
}

} // namespace

class FieldLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("the simulator was not built");
    }

    void init()
    {
        resetSharedState();
        FieldSettings::setReconnect(true);
    }

    void capturedSessionReplaysAsItCame()
    {
        QTemporaryDir dir;
        const QString original = dir.filePath("session.odvcap");
        QByteArray shown;
        QString factory;
        {
            Sim sim;
            QVERIFY(sim.start("live", Sensor));
            ModalAnswerer boxes;
            WatchedPage page;
            // Armed before opening, so the capture starts with the opening.
            page.Field_Link->armCapture(original);
            QVERIFY(!page.Field_Link->capturing());
            page.openPort(sim.link);
            QCOMPARE(page.Port_Open, quint8(1));
            QVERIFY(page.Field_Link->capturing());
            QTRY_VERIFY(boxes.texts().contains(SyncDone));
            QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(frame_valid_flag == 1 && senser_data.Time_Month >= 1, 5000);
            QTest::mouseClick(page.ui->pushButton_Extract, Qt::LeftButton);
            QTRY_VERIFY(page.ui->textEdit_datarecieve->toPlainText().contains("$UDWNO"));
            QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
            QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
            QCOMPARE(page.Port_Open, quint8(0));
            QVERIFY(!page.Field_Link->capturing());
            shown = page.ui->textEdit_datarecieve->toPlainText().toLatin1();
            factory = page.ui->textEdit_FID->toPlainText();
        }

        const capture::Capture live = readCapture(original);
        QCOMPARE(int(live.ending), int(capture::Ending::Closed));
        QCOMPARE(live.header.baud, 115200L);
        QVERIFY(QString::fromStdString(live.header.port).endsWith("live"));
        QVERIFY(!live.records.empty());
        QCOMPARE(QByteArray::fromStdString(live.records.front().bytes),
                 QByteArray("$SDGSC,1*hh\r\n"));
        const QByteArray sent = side(live, capture::Direction::ToSensor);
        QVERIFY(sent.contains("$SDRTD,1,") && sent.contains("$UDWED,1*hh") &&
                sent.contains("$SDRTD,0,"));
        QVERIFY(side(live, capture::Direction::FromSensor).contains("\xB5\x5B\x1B"));

        // Replayed into a fresh page, pressed the same way, it shows the same.
        resetSharedState();
        const QString again = dir.filePath("again.odvcap");
        Sim replay;
        QVERIFY(replay.start("replay", {"--replay", original}));
        ModalAnswerer boxes;
        WatchedPage page;
        page.Field_Link->armCapture(again);
        page.openPort(replay.link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        QCOMPARE(page.ui->textEdit_FID->toPlainText(), factory);
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(frame_valid_flag == 1 && senser_data.Time_Month >= 1, 5000);
        QTest::mouseClick(page.ui->pushButton_Extract, Qt::LeftButton);
        QTRY_VERIFY(page.ui->textEdit_datarecieve->toPlainText().contains("$UDWNO"));
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        QByteArray report;
        QTRY_VERIFY_WITH_TIMEOUT(
            (report += replay.process.readAllStandardError()).contains("ended closed"), 10000);
        QVERIFY2(report.contains(" 0 mismatches"), report.constData());
        QTRY_COMPARE(page.ui->textEdit_datarecieve->toPlainText().toLatin1(), shown);
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        // What the replayed page read is what the live page read, byte for byte.
        QCOMPARE(side(readCapture(again), capture::Direction::FromSensor),
                 side(live, capture::Direction::FromSensor));
    }

    void captureEndsWithALostPort()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lost.odvcap");
        FieldSettings::setReconnect(false);
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("gone", Sensor));
        ModalAnswerer boxes;
        WatchedPage page;
        page.openPort(sim->link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        QSignalSpy changed(page.Field_Link, &FieldLink::captureChanged);
        page.Field_Link->armCapture(path); // started while the link is open
        QCOMPARE(changed.count(), 1);
        QVERIFY(page.Field_Link->capturing());
        sim.reset();
        QTRY_COMPARE(page.Port_Open, quint8(0));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!changed.last().first().toBool());
        const capture::Capture recording = readCapture(path);
        QCOMPARE(int(recording.ending), int(capture::Ending::Lost));
        QVERIFY(recording.records.empty() ||
                recording.records.front().direction == capture::Direction::FromSensor);
    }

    void unwritableCaptureSaysSoOnce()
    {
        // Armed while closed, the capture starts with the opening; a file
        // that cannot be written stops it with one warning, the link goes on.
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("full", Sensor));
        ModalAnswerer boxes;
        WatchedPage page;
        QSignalSpy changed(page.Field_Link, &FieldLink::captureChanged);
        page.Field_Link->armCapture("/dev/full");
        QVERIFY(page.Field_Link->captureArmed());
        page.openPort(sim->link);
        QCOMPARE(page.Port_Open, quint8(1));
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        QVERIFY(!page.Field_Link->captureArmed());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!changed.first().first().toBool());
        const QStringList said = boxes.texts().filter("/dev/full");
        QCOMPARE(said.size(), 1);
        QVERIFY(said.first().startsWith(QStringLiteral("线路捕获已停止")));
        QCOMPARE(page.Port_Open, quint8(1));
    }

    void menuEntries()
    {
        QTemporaryDir dir;
        QWidget window;
        QMenu file, option;
        WatchedPage page;
        FieldMenu menu(&file, &option, page.Field_Link, &window);
        QVERIFY(file.actions().contains(menu.captureAction));
        QVERIFY(option.actions().contains(menu.reconnectAction));
        QVERIFY(menu.captureAction->isCheckable() && menu.reconnectAction->isCheckable());
        QVERIFY(menu.reconnectAction->isChecked()); // on by default
        QCOMPARE(menu.captureAction->text(), QStringLiteral("捕获线路数据…"));
        QTranslator english;
        QVERIFY(english.load(":/widget_en.qm"));
        QCoreApplication::installTranslator(&english);
        menu.applyTexts(); // as a language switch runs it
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(menu.captureAction->text(), QStringLiteral("Capture Line…"));
        QCOMPARE(menu.reconnectAction->text(), QStringLiteral("Reconnect Automatically"));

        // Cancelled file choice: nothing armed, no check mark.
        QString proposed;
        FieldMenu::setChooser([&](QWidget *, const QString &offer) {
            proposed = offer;
            return QString();
        });
        menu.captureAction->trigger();
        QVERIFY(!menu.captureAction->isChecked());
        QVERIFY(!page.Field_Link->captureArmed());
        QVERIFY(proposed.endsWith(".odvcap"));
        QVERIFY(proposed.startsWith(TestEnvironment::home()));

        const QString path = dir.filePath("menu.odvcap");
        FieldMenu::setChooser([&](QWidget *, const QString &) { return path; });
        menu.captureAction->trigger();
        QVERIFY(menu.captureAction->isChecked());
        QVERIFY(page.Field_Link->captureArmed());
        menu.captureAction->trigger();
        QVERIFY(!page.Field_Link->captureArmed());
        FieldMenu::setChooser(nullptr);

        // Remembered in the program's own settings, under the test's home.
        menu.reconnectAction->trigger();
        QVERIFY(!page.Field_Link->reconnectEnabled());
        QVERIFY(!FieldSettings::reconnect());
        QMenu file2, option2;
        WatchedPage page2;
        QVERIFY(!page2.Field_Link->reconnectEnabled());
        FieldMenu menu2(&file2, &option2, page2.Field_Link, &window);
        QVERIFY(!menu2.reconnectAction->isChecked());
        QVERIFY(QDir(TestEnvironment::home() + "/.config").exists());
    }

    // Configuration files of a gigabyte (sparse, so the test stays small on
    // disk): the language file's first lines are read and nothing more, the
    // settings file is refused for its size, said once, its defaults hold and
    // a change holds for the run without touching the file.
    void hugeConfigurationFiles()
    {
        const qint64 Huge = qint64(1) << 30;
        QElapsedTimer took;

        const QString language = LanguageConfig::filePath();
        QDir().mkpath(QFileInfo(language).absolutePath());
        {
            QFile file(language);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("English\n7");
            if (!file.resize(Huge))
                QSKIP("no sparse file here");
        }
        took.start();
        const LanguageConfig::Content content = LanguageConfig::read(language);
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(content.line1, QByteArray("English\n"));
        QCOMPARE(content.count, quint8(7)); // NULs end the number
        QFile::remove(language);

        const QString settings = FieldSettings::filePath();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[link]\nreconnect=false\n");
            QVERIFY(file.resize(Huge));
        }
        took.restart();
        QVERIFY(FieldSettings::refused());
        QVERIFY(FieldSettings::reconnect()); // the default, not the file's "false"
        FieldSettings::setReconnect(false);
        QVERIFY(!FieldSettings::reconnect());
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(QFileInfo(settings).size(), Huge);
        language_flag = 1;
        const QString warning = FieldSettings::takeRefusalWarning();
        QVERIFY2(warning.startsWith("The settings file") && warning.contains("64 KiB"),
                 qPrintable(warning));
        QVERIFY(FieldSettings::takeRefusalWarning().isEmpty());

        // Shown in a box once the page is up.
        ModalAnswerer boxes;
        WatchedPage page;
        QTest::qWait(200);
        QVERIFY(boxes.texts().filter("The settings file").size() <= 1);
        QFile::remove(settings);
        FieldSettings::setReconnect(true);
        // An ordinary file is where QSettings keeps it.
        QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ondrel", "wave-viewer")
                     .fileName(),
                 settings);
    }

    void reconnectsWhenThePortComesBack()
    {
        LogCapture log;
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("unplug", Sensor));
        ModalAnswerer boxes;
        QMainWindow window;
        WatchedPage &page = *new WatchedPage(&window);
        window.setCentralWidget(&page);
        page.openPort(sim->link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(frame_valid_flag == 1 && senser_data.Time_Month >= 1, 5000);

        // Unplugged: one warning, the link closed, the page says it waits.
        boxes.clear();
        sim.reset();
        QVERIFY(boxes.waitFor(1, 5000));
        QTRY_COMPARE(page.Port_Open, quint8(0));
        QTRY_COMPARE(page.ui->pushButton_Switch->text(), Reconnecting);
        QVERIFY(page.Field_Link->reconnecting());

        // Plugged again under the same name: reopened, synchronised (said in
        // the status bar, not a box), and the dynamic wave display on again
        // with frames flowing.
        boxes.clear();
        frame_valid_flag = 0;
        sim = std::make_unique<Sim>();
        QVERIFY(sim->start("unplug", Sensor));
        QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().contains(SyncDone), 8000);
        QVERIFY(window.statusBar()->currentMessage().contains("unplug"));
        QTRY_COMPARE(page.ui->pushButton_Switch->text(), CloseLabel);
        QCOMPARE(page.Port_Open, quint8(1));
        QVERIFY(!page.Field_Link->reconnecting());
        QTRY_COMPARE(realtime_display_flag, 1);
        QTRY_VERIFY_WITH_TIMEOUT(frame_valid_flag == 1, 5000);
        QCOMPARE(boxes.seen().size(), 0);
        QCOMPARE(LogCapture::lines().filter("reconnect open").size(), 1);
    }

    // The "link was lost" warning left open while the link comes back: the
    // reconnection closes it, it does not go on saying the link is lost.
    void lostBoxClosesWhenTheLinkIsBack()
    {
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("unplug", Sensor));
        ModalAnswerer boxes;
        QMainWindow window;
        WatchedPage &page = *new WatchedPage(&window);
        window.setCentralWidget(&page);
        page.openPort(sim->link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));

        // Nobody answers the box; the sensor comes back while it is open (a
        // box runs the event loop of its own: the watch runs inside it).
        boxes.holdFor(60000);
        bool lostShown = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (lostShown || box == nullptr || box->text() != Setting::linkLostText())
                return;
            lostShown = true;
            icon = box->icon();
            sim = std::make_unique<Sim>();
            sim->start("unplug", Sensor);
        });
        watch.start(20);
        sim.reset();
        QTRY_VERIFY_WITH_TIMEOUT(lostShown && MessageBox::openBoxCount() == 0, 30000);
        watch.stop();
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(window.statusBar()->currentMessage().contains(SyncDone));
        // Closed by the reconnection, not answered by the test.
        QVERIFY(!boxes.texts().contains(Setting::linkLostText()));
        QCOMPARE(page.Port_Open, quint8(1));
    }

    // A sensor that comes and goes every second while nobody closes the
    // boxes: at no time is more than one box of a kind open, and the open
    // ones say how things stand last.
    void flappingLinkLeavesOneBoxPerKind()
    {
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("flap", Sensor));
        QMainWindow window;
        WatchedPage &page = *new WatchedPage(&window);
        window.setCentralWidget(&page);
        {
            ModalAnswerer first;
            page.openPort(sim->link);
            QTRY_VERIFY(first.texts().contains(SyncDone));
        }

        // Watches the open boxes without closing them.
        int worst = 0;
        QSet<QString> kindsSeen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&]() {
            QHash<QString, int> open;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box != nullptr && box->isVisible()) {
                    const QString kind = QString::number(int(box->icon())) + box->windowTitle();
                    kindsSeen << kind;
                    worst = qMax(worst, ++open[kind]);
                }
            }
        });
        watch.start(10);

        // Gone and back every second, from timers: the boxes' own event loops
        // run them while the boxes stay open. Then the boxes are closed.
        const int Rounds = 12;
        int rounds = 0;
        QTimer flap;
        connect(&flap, &QTimer::timeout, [&]() {
            if (rounds >= Rounds)
                return;
            if (sim) {
                sim.reset();
            } else {
                sim = std::make_unique<Sim>();
                sim->start("flap", Sensor);
            }
            ++rounds;
        });
        flap.start(1000);
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&]() {
            if (rounds < Rounds)
                return;
            watch.stop();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box != nullptr && box->isVisible())
                    box->accept();
            }
        });
        closer.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(rounds >= Rounds && MessageBox::openBoxCount() == 0, 90000);
        flap.stop();
        closer.stop();
        qInfo("box kinds seen: %s", qPrintable(QStringList(kindsSeen.values()).join(", ")));
        QVERIFY(!kindsSeen.isEmpty());
        QCOMPARE(worst, 1);
    }

    void silentPortGivesUpWithoutALoop()
    {
        LogCapture log;
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("mute", Sensor));
        ModalAnswerer boxes;
        WatchedPage page;
        page.openPort(sim->link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        sim.reset();
        QTRY_COMPARE(page.ui->pushButton_Switch->text(), Reconnecting);

        // Something comes back under the name but does not answer: the
        // usual synchronisation warning, once, then the page stays closed.
        boxes.clear();
        sim = std::make_unique<Sim>();
        QVERIFY(sim->start("mute", QStringList{"--silent"} + Sensor));
        QTRY_VERIFY_WITH_TIMEOUT(boxes.texts().contains(SyncFailed), 12000);
        QTRY_COMPARE(page.Port_Open, quint8(0));
        QTRY_COMPARE(page.ui->pushButton_Switch->text(), OpenLabel);
        QVERIFY(!page.Field_Link->reconnecting());
        QTest::qWait(3000); // no second try while it stays
        QCOMPARE(page.Port_Open, quint8(0));
        QCOMPARE(boxes.texts().filter(SyncFailed).size(), 1);
        QCOMPARE(LogCapture::lines().filter("reconnect open").size(), 1);
    }

    void cancelledByTheButton()
    {
        LogCapture log;
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("cancel", Sensor));
        ModalAnswerer boxes;
        WatchedPage page;
        page.openPort(sim->link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        sim.reset();
        QTRY_COMPARE(page.ui->pushButton_Switch->text(), Reconnecting);
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QCOMPARE(page.ui->pushButton_Switch->text(), OpenLabel);
        QVERIFY(!page.Field_Link->reconnecting());

        sim = std::make_unique<Sim>();
        QVERIFY(sim->start("cancel", Sensor));
        QTest::qWait(2500); // several ticks see it back
        QCOMPARE(page.Port_Open, quint8(0));
        QVERIFY(LogCapture::lines().filter("reconnect open").isEmpty());
    }

    void offMeansTheLinkJustCloses()
    {
        FieldSettings::setReconnect(false);
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("off", Sensor));
        ModalAnswerer boxes;
        WatchedPage page;
        QVERIFY(!page.Field_Link->reconnectEnabled());
        page.openPort(sim->link);
        QTRY_VERIFY(boxes.texts().contains(SyncDone));
        sim.reset();
        QTRY_COMPARE(page.Port_Open, quint8(0));
        QTRY_COMPARE(page.ui->pushButton_Switch->text(), OpenLabel);
        QVERIFY(!page.Field_Link->reconnecting());
    }
};

ODV_TEST_MAIN(FieldLinkTest)
#include "test_fieldlink.moc"
