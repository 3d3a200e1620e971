// The settings page's serial link over a real pseudo-terminal: opening and
// closing, the supervision tick, a lost port, chunk assembly as the port
// delivers it, and the routing of received sentences.

#include "testenv.h"

#include "linkfixture.h"
#include "linkwatch.h"
#include "portlist.h"
#include "logcapture.h"
#include "magcali.h"
#include "modal.h"
#include "ptypeer.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "watchedpage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <sys/resource.h>

namespace
{
// Adds the user and system time of the whole process, all threads included. The absolute value
// means little, so take one reading before and one after the stretch of interest and compare the
// difference.
double cpuSeconds()
{
    // Both times come as whole seconds plus microseconds: 1 s and 250000 us of user time with 0 s
    // and 500000 us of system time give 1 + 0.75 = 1.75.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The "*hh" is sent literally, with no checksum worked out for it. The tests compare against these
// bytes exactly, so a request repeated n times must read back as this text n times in a row.
const QByteArray SyncRequest("$SDGSC,1*hh\r\n");

// Counts the supervision ticks a page receives.
class TickCounter : public QObject
{
public:
    // The counter keeps a reference and takes its filter off again in the destructor, so it must
    // be destroyed before the page. Declaring it after the page in a test gives that order.
    explicit TickCounter(Setting &page) : page(page) { page.installEventFilter(this); }
    ~TickCounter() override { page.removeEventFilter(this); }
    int ticks = 0;

protected:
    // An event filter runs before the object's own handler, so a tick is counted before the page
    // acts on it. Returning false passes the event on; returning true would stop the supervision
    // being measured.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested first because the cast to QTimerEvent is valid only for timer events.
        // Comparing the id leaves out other timers that may run on the page.
        if (event->type() == QEvent::Timer &&
            static_cast<QTimerEvent *>(event)->timerId() == page.Timer_ID)
            ++ticks;
        return false;
    }

private:
    Setting &page;
};

// The simulated sensors the list offers (the machine's own ports come first).
QStringList listedNames(const Setting &page)
{
    // The names come back in the order of the list, so callers can check the sorting as well as
    // the contents.
    QStringList names;
    // An entry counts as simulated by its item data, the full path under the simulators' folder.
    // The shown text is just the short name and could not tell it from a port of the machine.
    for (int i = 0; i < page.ui->comboBox_Baud->count(); ++i)
        if (page.ui->comboBox_Baud->itemData(i).toString().startsWith(PortList::simulatorFolder()))
            names << page.ui->comboBox_Baud->itemText(i);
    return names;
}

// True only when the flag, the buttons, the two selectors, the switch label and the lamp all agree
// that the link is closed. Both the Chinese and the English label are accepted, so it serves
// either language, but a label worded by another translator makes it false even on a closed link.
bool closedLook(Setting &page)
{
    const Ui::Setting *ui = page.ui;
    bool commandsOff = true;
    for (QPushButton *button : {ui->pushButton_CompassAdj, ui->pushButton_Extract,
                                ui->pushButton_Inte, ui->pushButton_ModeSel, ui->pushButton_OriData,
                                ui->pushButton_RealDis, ui->pushButton_Reset, ui->pushButton_Syn,
                                ui->pushButton_TimeAdj, ui->pushButton_TridSamp})
        commandsOff = commandsOff && !button->isEnabled();
    return page.Port_Open == 0 && commandsOff && ui->pushButton_Clear->isEnabled() &&
           ui->comboBox_Baud->isEnabled() && ui->comboBox_Rate->isEnabled() &&
           (ui->pushButton_Switch->text() == QStringLiteral("打开串口") ||
            ui->pushButton_Switch->text() == QStringLiteral("Open")) &&
           ui->label_5->styleSheet().contains(QStringLiteral("LED_red"));
}

// Notes when each synchronisation request is written, on its own clock, and
// takes the reports so that no box comes.
class SyncWrites : public LinkWatch
{
public:
    // Times are milliseconds since this object was made. The tests work with differences between
    // entries, or between an entry and the clock, so the moment of construction does not matter.
    SyncWrites() { clock.start(); }
    QElapsedTimer clock;
    QVector<qint64> times;

    // Counts a write only if it is exactly one request. Other commands, or a request joined to
    // other bytes, leave the list unchanged.
    void bytesWritten(const QByteArray &bytes) override
    {
        if (bytes == SyncRequest)
            times << clock.elapsed();
    }
    // This does not cover the warning given when the retries run out: the mute sensor row of
    // syncRequestWaitsForItsAnswer still waits for a box.
    bool takeSyncReport(const QString &) override { return true; }
    // Answering false leaves the press to the page, which then opens or closes the link itself.
    // The tests using this watcher rely on that when they click the switch.
    bool switchPressed() override { return false; }
    void linkOpened() override {}
    void bytesRead(const QByteArray &) override {}
    void portLost(const QString &) override {}
    void linkClosed() override {}
    void tick() override {}
    void applyTexts() override {}
};

// Appends the checksum and line end to a sentence body. The body must start with '$' and carry no
// '*' yet.
QByteArray framed(const QByteArray &body)
{
    // The XOR starts at index 1 to leave out the '$'. For "$AB" it is 0x41 ^ 0x42 = 0x03, so the
    // result is "$AB*03" and the line end; without the padding the checksum would be the single
    // digit "3".
    quint8 x = 0;
    for (int i = 1; i < body.size(); ++i)
        x ^= quint8(body.at(i));
    return body + '*' + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
}
} // namespace

// Qt Test runs each private slot as a test of its own, once per row where a slot of the same name
// ending in _data supplies rows. Most tests publish a PtyPeer first, so that the page finds the
// link when it is built, then drive the page through its widgets or set its fields directly to
// reach a state quickly. The page works from its own timer, so results are awaited with the QTRY
// macros, which keep the event loop running.
class LinkTest : public QObject
{
    Q_OBJECT

    // Opens the page's link to the peer; the peer's first bytes are the
    // synchronisation request, which it leaves unanswered.
    void open(Setting &page, PtyPeer &peer, const QString &link)
    {
        const QString problem = openLinkToPeer(page, peer, link);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row. The tests
    // change globals such as language_flag, magcali_step and senser_data, and a test that stops at
    // a failed check does not get to tidy up after itself.
    void init() { resetSharedState(); }

    void openAndClose()
    {
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        QCOMPARE(page.Port_Avail_Flag, quint8(1));
        QCOMPARE(page.ui->comboBox_Rate->currentText(), QStringLiteral("115200"));

        {
            LogCapture log;
            open(page, peer, link);
            // The log holds the request in escaped form, so the line end appears there as the four
            // characters \r\n and not as control bytes. The capture is limited to this block.
            QVERIFY(LogCapture::lines().contains(QStringLiteral("srt \"$SDGSC,1*hh\\r\\n\"")));
        }
        // The answer code is still pending while Sync_Request is already 0. That is why the tests
        // below set Host_CMD_Package themselves before they feed in other sentences.
        QCOMPARE(page.Host_CMD_Package, quint8(Setting::SyncAnswer));
        QCOMPARE(page.Sync_Request, quint8(0));
        QCOMPARE(page.CMD_Sent, quint8(0));
        QCOMPARE(page.RealDis_Count, quint8(1));
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("关闭串口"));
        QVERIFY(!page.ui->comboBox_Baud->isEnabled());
        QVERIFY(page.ui->pushButton_Syn->isEnabled());
        QVERIFY(page.ui->label_5->styleSheet().contains(QStringLiteral("LED_green")));
        QCOMPARE(page.Serial_Port->baudRate(), 115200);

        // With the request's wait over (the fixture takes it off as an answer
        // would), nothing more goes out and nothing times out.
        QCOMPARE(peer.readFor(2300), QByteArray());
        QCOMPARE(page.Port_Open, quint8(1));

        // An answer with code 10 pending reaches the page and is shown in
        // upper case.
        ModalAnswerer boxes;
        page.Host_CMD_Package = Setting::NoAnswer;
        peer.write("$udabc,x1*7f\r\n");
        QTRY_VERIFY(page.ui->textEdit_datarecieve->toPlainText().contains("$UDABC,X1*7F"));

        // Set by hand so that the check after closing proves that closing clears it; left at 0 the
        // check would pass without any work done.
        frame_valid_flag = 1;
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QVERIFY(closedLook(page));
        QCOMPARE(frame_valid_flag, quint8(0));
        // Closing leaves no port object behind, so Serial_Port may be used only while the link is
        // open, as the baud rate check above does.
        QVERIFY(page.Serial_Port == nullptr);
        // The received text stays.
        QVERIFY(page.ui->textEdit_datarecieve->toPlainText().contains("$UDABC,X1*7F"));
    }

    void commandButtonsStartDisabled()
    {
        PtyPeer peer;
        peer.publish();
        Setting page;
        // A port is on offer here, so the disabled buttons come from the closed link and not from
        // an empty list.
        QVERIFY(closedLook(page));
    }

    void portsByShortName()
    {
        // Two simulated sensors are told apart by their names; what opens is
        // the full path, which the tool tip shows.
        PtyPeer beta;
        const QString betaLink = beta.publish("beta");
        PtyPeer alpha;
        const QString alphaLink = alpha.publish("alpha");
        Setting page;
        QComboBox *list = page.ui->comboBox_Baud;
        // Beta was published first, yet alpha is expected first: the order follows the names, not
        // the time of arrival.
        QCOMPARE(listedNames(page), (QStringList{"alpha", "beta"}));
        // The position is looked up because the machine's own ports come before the simulated
        // ones, so it differs between machines.
        const int index = list->findText("beta");
        QCOMPARE(list->itemData(index).toString(), betaLink);
        QCOMPARE(list->itemData(index, Qt::ToolTipRole).toString(), betaLink);

        list->setCurrentIndex(index);
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QCOMPARE(page.Serial_Port->portName(), betaLink);
        QCOMPARE(beta.readUntil("\r\n"), SyncRequest);
        // Silence on the other pseudo-terminal shows that the chosen path was opened, and not
        // merely a port that happened to be first.
        QVERIFY(alpha.readFor(100).isEmpty());
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
    }

    void selectionKeptAcrossRebuilds()
    {
        // Held by pointer so that the test can make the port vanish part way through, by
        // destroying the peer while the page lives on.
        auto beta = std::make_unique<PtyPeer>();
        beta->publish("beta");
        auto delta = std::make_unique<PtyPeer>();
        delta->publish("delta");
        Setting page;
        QComboBox *list = page.ui->comboBox_Baud;
        // Delta is chosen because its place shifts in both steps. Among the simulated entries,
        // counted from 0, it moves from 1 to 2 when alpha comes and back to 1 when beta goes, so a
        // selection kept by index would end up on another port.
        list->setCurrentIndex(list->findText("delta"));

        // A port comes before the chosen one: the list is rebuilt around it.
        PtyPeer alpha;
        alpha.publish("alpha");
        // The rebuild happens on a supervision tick, so the size is awaited first and the order
        // and selection are compared after it.
        QTRY_VERIFY_WITH_TIMEOUT(listedNames(page).size() == 3, 3000);
        QCOMPARE(listedNames(page), (QStringList{"alpha", "beta", "delta"}));
        QCOMPARE(list->currentText(), QStringLiteral("delta"));

        // Another one goes: still the chosen one.
        beta.reset();
        QTRY_VERIFY_WITH_TIMEOUT(listedNames(page).size() == 2, 3000);
        QCOMPARE(list->currentText(), QStringLiteral("delta"));

        // The chosen one goes: some other port is offered.
        delta.reset();
        QTRY_VERIFY_WITH_TIMEOUT(listedNames(page).size() == 1, 3000);
        QVERIFY(list->currentIndex() >= 0);
        // Which entry takes over is left open, because the machine may have ports of its own
        // beside alpha.
        QVERIFY(list->currentText() != QStringLiteral("delta"));
    }

    // One port goes and another comes between two listings: the list shows
    // the new one, not the one that went, though their number stayed.
    void portSwappedBetweenListings()
    {
        auto beta = std::make_unique<PtyPeer>();
        beta->publish("beta");
        Setting page;
        // Confirms that beta was in the first listing; otherwise finding gamma later would not
        // show that a swap was noticed.
        QCOMPARE(listedNames(page), QStringList{"beta"});
        // No tick between the two: the event loop does not run.
        beta.reset();
        PtyPeer gamma;
        const QString gammaLink = gamma.publish("gamma");
        QTRY_VERIFY_WITH_TIMEOUT(listedNames(page) == QStringList{"gamma"}, 5000);
        QCOMPARE(
            page.ui->comboBox_Baud->itemData(page.ui->comboBox_Baud->findText("gamma")).toString(),
            gammaLink);
    }

    void idleListsOnlyWhenPortsChange()
    {
        PtyPeer peer;
        peer.publish("first");
        Setting page;
        TickCounter ticks(page);
        // Started after the page is built, so the listing done during construction is not among
        // the lines counted.
        LogCapture log;
        QTRY_VERIFY_WITH_TIMEOUT(ticks.ticks >= 4, 6000);
        // The first tick lists; the quiet ones after it do not.
        QVERIFY2(LogCapture::lines().filter(QRegularExpression("^count port ")).size() <= 1,
                 qPrintable(LogCapture::lines().join('\n')));

        // A new simulator shows up at the next tick.
        PtyPeer second;
        second.publish("second");
        QTRY_VERIFY_WITH_TIMEOUT(page.ui->comboBox_Baud->findText("second") >= 0, 2500);
    }

    void runtimeFolderWithoutWarning()
    {
        // Without XDG_RUNTIME_DIR the simulators' folder is the one odv-sim
        // uses, found without a warning every second.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        LogCapture log;
        const QString folder = PortList::simulatorFolder();
        // The returned list is not needed. The call is made for any warning that looking up the
        // folder might log.
        PortList::availablePorts();
        // Put back before the first check, because a failing QVERIFY returns from the function at
        // once and would leave the following tests without the variable.
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY2(!LogCapture::has("XDG_RUNTIME_DIR"), qPrintable(LogCapture::lines().join('\n')));
        QVERIFY2(folder.startsWith(QDir::tempPath() + "/runtime-") && folder.endsWith("/odv-sim"),
                 qPrintable(folder));
        // With the variable restored the folder is back under the test's own runtime directory, so
        // the path was not remembered from the call without it.
        QCOMPARE(PortList::simulatorFolder(), TestEnvironment::runtimeDir() + "/odv-sim");
    }

    void openPortByName_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("shown name") << "name";
        QTest::newRow("link path") << "link";
        QTest::newRow("device path") << "device";
    }

    void openPortByName()
    {
        // What the command line asks for: pick the port, then Open.
        QFETCH(QString, how);
        // The name sorts before "sensor", so the right port cannot be chosen merely by being the
        // first simulated one.
        PtyPeer other;
        other.publish("a-other");
        PtyPeer peer;
        const QString link = peer.publish("sensor");
        Setting page;
        // The device path is the hard case: the list stores the link, so the page has to recognise
        // that both lead to the same port. All three spellings must end on the same entry.
        const QString name = how == "name"   ? QStringLiteral("sensor")
                             : how == "link" ? link
                                             : peer.slavePath();
        page.openPort(name);
        QCOMPARE(page.Port_Open, quint8(1));
        QCOMPARE(page.ui->comboBox_Baud->currentText(), QStringLiteral("sensor"));
        QCOMPARE(peer.readUntil("\r\n"), SyncRequest);
        QVERIFY(other.readFor(100).isEmpty());
    }

    void openPortThatIsNotThere()
    {
        Setting page;
        // Created before openPort, so that it is already watching when the warning appears.
        ModalAnswerer boxes;
        const QString missing = TestEnvironment::home() + "/no-such-port";
        page.openPort(missing);
        QVERIFY(boxes.waitFor(1));
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QVERIFY(boxes.seen().first().text.contains(missing));
        QVERIFY(closedLook(page));
    }

    void closingEndsEveryWait_data()
    {
        QTest::addColumn<bool>("syncPending");
        QTest::newRow("synchronisation retried") << true;
        QTest::newRow("command unanswered") << false;
    }

    void closingEndsEveryWait()
    {
        // The operator closes the link while an answer is awaited: no warning
        // about that link comes afterwards, and a new opening starts clean.
        QFETCH(bool, syncPending);
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        ModalAnswerer boxes;
        TickCounter ticks(page);
        if (syncPending) {
            page.ui->pushButton_Syn->click();
            // Waiting for a real repeat shows that the retry cycle is running before its count is
            // moved to the end.
            QTRY_VERIFY(page.Sync_Retry >= 1);
            page.Sync_Retry = 4; // the next tick would give up and warn
        } else {
            page.ui->comboBox_Mode->setCurrentIndex(0);
            // Goes through the button instead of setting the fields, so that the wait being
            // cancelled is one the page started itself.
            page.ui->pushButton_ModeSel->click();
            QCOMPARE(page.CMD_Sent, quint8(1));
        }
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QVERIFY(closedLook(page));
        QCOMPARE(page.Sync_Request, quint8(0));
        QCOMPARE(page.CMD_Sent, quint8(0));
        QCOMPARE(page.Host_CMD_Package, quint8(Setting::NoAnswer));
        // Three more ticks are awaited from here. That leaves either kind of wait time to run out
        // and warn if closing had not cancelled it.
        const int now = ticks.ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks.ticks >= now + 3, 5000);
        QVERIFY2(boxes.seen().isEmpty(), qPrintable(boxes.texts().join('\n')));
        // Closing by hand does not take the port off the list, so it can be opened again.
        QVERIFY(page.ui->comboBox_Baud->findData(link) >= 0);
    }

    void tickBoxesLetTheTickGoOn_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::newRow("synchronisation failed") << true;
        QTest::newRow("command unanswered") << false;
    }

    // The link is brought to the point just before a time-out by setting fields. A timer then
    // looks at the page from inside the modal box's own event loop, since the code after the wait
    // cannot run until the box is gone.
    void tickBoxesLetTheTickGoOn()
    {
        // While the warning waits for the operator the supervision goes on: it
        // closes the link and lists the ports again under the open box.
        QFETCH(bool, sync);
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        TickCounter ticks(page);
        if (sync) {
            page.Sync_Request = 1;
            page.Sync_Retry = 4;
        } else {
            // These fields describe a command that was sent and not answered. CMD_Wait starts at 1
            // here, where unansweredCommand starts it at 0, so the time-out is nearer.
            page.Host_CMD_Package = Setting::IntervalAnswer;
            page.CMD_Sent = 1;
            page.CMD_Answered = 0;
            page.CMD_Wait = 1;
        }
        int ticksWhileOpen = -1;
        bool closedWhileOpen = false;
        QString text;
        QTimer watch;
        QElapsedTimer shown;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Taken at the first sighting of the box only. QElapsedTimer is invalid until started,
            // which makes it serve as the "seen already" flag too.
            if (!shown.isValid()) {
                shown.start();
                ticksWhileOpen = ticks.ticks;
                text = box->text();
            }
            // Both conditions are needed: the link was closed and the tick kept coming. If the box
            // is first seen at count 5, the count must reach 7. The tick that brought the box is
            // already in the 5, because the filter counts before the page handles the event.
            if (closedLook(page) && ticks.ticks >= ticksWhileOpen + 2) {
                closedWhileOpen = true;
                box->button(QMessageBox::Ok)->click();
            } else if (shown.elapsed() > 6000) {
                // Closes the box even when the supervision stood still, so that the test ends with
                // a failed check instead of hanging in the box.
                box->button(QMessageBox::Ok)->click();
            }
        });
        watch.start(10);
        // The limit lies well above the 6000 ms after which the watcher gives up, so the fallback
        // has time to act first.
        QTRY_VERIFY_WITH_TIMEOUT(shown.isValid() && !QApplication::activeModalWidget(), 12000);
        QVERIFY2(closedWhileOpen, "the supervision stood still while its box was open");
        QCOMPARE(text, sync ? QStringLiteral("传感器同步失败，检查通信连接是否正常")
                            : QStringLiteral("通信失败，检查传感器是否连接"));
    }

    void englishLabels()
    {
        PtyPeer peer;
        const QString link = peer.publish();
        // Set before the page is built; 1 selects English. The call to Slot_Formset_Function then
        // puts the texts on the widgets.
        language_flag = 1;
        Setting page;
        page.Slot_Formset_Function();
        open(page, peer, link);
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Close"));
        page.Slot_Formset_Function(); // a language pass keeps the open label
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Close"));
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Open"));
    }

    void switchFollowsTheLinkNotItsLabel()
    {
        // A catalogue words the switch its own way: pressed, it still opens a
        // closed link and closes an open one.
        class Wording : public QTranslator
        {
        public:
            QString translate(const char *context, const char *source, const char *,
                              int) const override
            {
                const QString text = QString::fromUtf8(source);
                // A null string tells Qt that this translator has no text, so the lookup goes on
                // and ends at the source text. An empty but non-null string would count as a
                // translation.
                if (qstrcmp(context, "Setting") != 0)
                    return QString();
                if (text == QStringLiteral("打开串口"))
                    return QStringLiteral("Connect");
                if (text == QStringLiteral("关闭串口"))
                    return QStringLiteral("Disconnect");
                return QString();
            }
        } wording;
        // Installed before the page is built, because the first check expects the translated label
        // straight after construction.
        QCoreApplication::installTranslator(&wording);
        // The translator is a local object, so the guard takes it out on every way out of the
        // test, a failed check included.
        const auto removal = qScopeGuard([&] { QCoreApplication::removeTranslator(&wording); });
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Connect"));
        open(page, peer, link);
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Disconnect"));
        page.Slot_Formset_Function();
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Disconnect"));
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        // Looks at Port_Open directly, because closedLook knows only the two built-in labels and
        // would reject "Connect".
        QCOMPARE(page.Port_Open, quint8(0));
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Connect"));
    }

    void watcherGoneBeforeThePage()
    {
        // The page forgets a watcher deleted before it, and goes on alone.
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        {
            // Making the watcher attaches it to the page, and the end of this block deletes it
            // while the page is still alive.
            FieldLink watch(&page);
            QCOMPARE(page.linkWatch(), static_cast<LinkWatch *>(&watch));
        }
        // The pointer must be null by now; the opening that follows would otherwise call into a
        // deleted object.
        QVERIFY(page.linkWatch() == nullptr);
        open(page, peer, link);
        ModalAnswerer boxes;
        page.Host_CMD_Package = Setting::NoAnswer;
        peer.write("$UDABC,X1*7F\r\n");
        QTRY_VERIFY(page.ui->textEdit_datarecieve->toPlainText().contains("$UDABC,X1*7F"));
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QVERIFY(closedLook(page));
    }

    void portThatFailsToOpen()
    {
        Setting page;
        // A link to something that is no serial port: listed by the next tick
        // (which does not try ports), refused when opened.
        QFile notAPort(TestEnvironment::home() + "/not-a-port");
        QVERIFY(notAPort.open(QIODevice::WriteOnly));
        notAPort.close();
        // No peer is published in this test, so the folder is made here if it is not there yet.
        // mkpath also succeeds when it already exists.
        QDir().mkpath(TestEnvironment::runtimeDir() + "/odv-sim");
        const QString link = TestEnvironment::runtimeDir() + "/odv-sim/broken";
        QVERIFY(QFile::link(notAPort.fileName(), link));
        QTRY_VERIFY_WITH_TIMEOUT(page.ui->comboBox_Baud->findData(link) >= 0, 3000);

        page.ui->comboBox_Baud->setCurrentIndex(page.ui->comboBox_Baud->findData(link));
        ModalAnswerer boxes;
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QVERIFY(boxes.waitFor(1));
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QVERIFY(boxes.seen().first().text.contains(link));
        QCOMPARE(page.Port_Open, quint8(0));
        // A refused opening must leave no half-made port object, and the selectors must stay
        // usable for another choice.
        QVERIFY(page.Serial_Port == nullptr);
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("打开串口"));
        QVERIFY(page.ui->comboBox_Baud->isEnabled());
        QVERIFY(page.ui->label_5->styleSheet().contains(QStringLiteral("LED_red")));
    }

    void muteSensorAtOpening_data()
    {
        QTest::addColumn<bool>("simulator"); // odv-sim --silent, else a pty nobody reads
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("openLabel");
        const QString zh = QStringLiteral("传感器同步失败，检查通信连接是否正常");
        const QString en = QStringLiteral("Sync Failed,Check is Serial Port Connected ?");
        QTest::newRow("silent simulator, chinese") << true << 0 << zh << QStringLiteral("打开串口");
        QTest::newRow("silent simulator, english") << true << 1 << en << QStringLiteral("Open");
        QTest::newRow("mute pty, english") << false << 1 << en << QStringLiteral("Open");
    }

    void muteSensorAtOpening()
    {
        // A sensor that never answers the opening's request is not shown as
        // connected: the request is repeated on four ticks, then "Sync Failed"
        // and the link closes. The numbers of the sensor synchronised before
        // are not left on the page as this one's.
        QFETCH(bool, simulator);
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(QString, openLabel);
        QProcess sim;
        PtyPeer peer;
        QString link;
        if (simulator) {
            // The path of the simulator program comes from the environment. When it is not set the
            // simulator rows are skipped, not failed, and the plain pseudo-terminal row still
            // runs.
            const QString program = qEnvironmentVariable("ODV_SIM");
            if (program.isEmpty())
                QSKIP("the simulator was not built");
            sim.start(program, {"--name", "mute", "--silent", "--no-results", "--seed", "3"});
            QVERIFY(sim.waitForStarted());
            link = TestEnvironment::runtimeDir() + "/odv-sim/mute";
            // The simulator is a separate process and makes its link in its own time. The link has
            // to exist before the page is built, because the index is looked up right afterwards
            // without waiting for a tick.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link).isSymLink(), 10000);
        } else {
            link = peer.publish("mute");
        }
        language_flag = quint8(language);
        Setting page;
        // Sample numbers of an earlier sensor. They must be gone directly after the click, before
        // any answer or time-out.
        page.ui->textEdit_FID->setPlainText(QStringLiteral("30133001"));
        page.ui->textEdit_UID->setPlainText(QStringLiteral("ODV-0001"));
        ModalAnswerer boxes;
        const int index = page.ui->comboBox_Baud->findData(link);
        QVERIFY2(index >= 0, qPrintable(link));
        page.ui->comboBox_Baud->setCurrentIndex(index);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QCOMPARE(page.Port_Open, quint8(1));
        QVERIFY(page.ui->textEdit_FID->toPlainText().isEmpty());
        QVERIFY(page.ui->textEdit_UID->toPlainText().isEmpty());

        QByteArray requests;
        // In both branches the loop waits in short steps until the warning comes, while the page
        // goes on retrying. With the plain pseudo-terminal the same call also gathers what was
        // sent.
        while (boxes.seen().isEmpty() && clock.elapsed() < 15000) {
            if (simulator)
                QTest::qWait(50);
            else
                requests += peer.readFor(50);
        }
        QCOMPARE(boxes.seen().size(), 1);
        // Four repeats one tick apart come first.
        QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QCOMPARE(boxes.seen().first().text, text);
        // Five in all: the one sent at opening and four repeats. With the simulator the bytes go
        // to the other process, so they cannot be counted here.
        if (!simulator)
            QCOMPARE(requests, SyncRequest.repeated(5));
        QTRY_VERIFY_WITH_TIMEOUT(closedLook(page), 3000);
        QCOMPARE(page.ui->pushButton_Switch->text(), openLabel);
        QVERIFY(page.ui->label_5->styleSheet().contains(QStringLiteral("LED_red")));
        QVERIFY(page.ui->textEdit_FID->toPlainText().isEmpty());
        QCOMPARE(page.Sync_Request, quint8(0));
        // The port stays offered for another try, and only one box came.
        QTRY_VERIFY(page.ui->comboBox_Baud->findData(link) >= 0);
        QCOMPARE(boxes.seen().size(), 1);
        if (simulator) {
            sim.terminate();
            QVERIFY(sim.waitForFinished(5000));
        }
    }

    void syncRequestWaitsForItsAnswer_data()
    {
        QTest::addColumn<bool>("button"); // the sync button, else the opening
        QTest::addColumn<bool>("answered");
        QTest::newRow("opening, late answer") << false << true;
        QTest::newRow("opening, mute sensor") << false << false;
        QTest::newRow("sync button, late answer") << true << true;
    }

    void syncRequestWaitsForItsAnswer()
    {
        // A tick that comes right after a synchronisation request leaves the
        // sensor its time: the request goes out again only once its answer is
        // overdue, and every one sent is in the debug lines.
        QFETCH(bool, button);
        QFETCH(bool, answered);
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        ModalAnswerer boxes;
        SyncWrites writes;
        if (button) {
            open(page, peer, link);
            // The opening's own request is finished with, so that the button's request is the one
            // this test measures.
            page.Host_CMD_Package = Setting::NoAnswer;
        }
        // Attached after the opening in the button case and before it in the others, so in every
        // row the first write noted is the request under test.
        page.setLinkWatch(&writes);
        // The watcher is declared after the page and therefore destroyed before it. Detaching it
        // first keeps the page from holding a dead pointer.
        auto unwatch = qScopeGuard([&] { page.setLinkWatch(nullptr); });
        // Started at the same point as the watcher, because the number of log lines is compared
        // with the number of writes at the end.
        LogCapture log;
        if (button) {
            page.ui->pushButton_Syn->click();
        } else {
            page.ui->comboBox_Baud->setCurrentIndex(page.ui->comboBox_Baud->findData(link));
            QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
            QCOMPARE(page.Port_Open, quint8(1));
        }
        // The request is already noted when the click returns, without the event loop having run.
        QCOMPARE(writes.times.size(), 1);
        // The supervision's tick, right after the request.
        QTimerEvent tick(page.Timer_ID);
        // sendEvent calls the handler directly, so the tick comes now and not when the real timer
        // is next due.
        QCoreApplication::sendEvent(&page, &tick);
        // On a slow machine the answer time may be over already, and then a repeat is allowed. The
        // count is therefore checked only while the time is certainly still running.
        if (writes.clock.elapsed() - writes.times.first() < Setting::SyncAnswerMs)
            QCOMPARE(writes.times.size(), 1);

        QByteArray received = peer.readUntil("\r\n", 10000);
        if (answered) {
            // The sensor answers after that tick, later than it usually does.
            peer.write(framed("$UDGSC,1,600,1,1,1,30133001,ODV-7"));
            QTRY_COMPARE_WITH_TIMEOUT(page.Sync_Request, quint8(0), 10000);
            // Measured after the answer was handled, so it is never shorter than the real delay.
            // If even this is below the limit, no repeat can have been due.
            const qint64 handled = writes.clock.elapsed() - writes.times.first();
            if (handled < Setting::SyncAnswerMs)
                QCOMPARE(writes.times.size(), 1);
            // Nothing more on the next ticks.
            const int sent = writes.times.size();
            // The count at this point may be above 1 on a slow machine. What matters is that two
            // further ticks add nothing to it.
            TickCounter ticks(page);
            QTRY_VERIFY_WITH_TIMEOUT(ticks.ticks >= 2, 10000);
            QCOMPARE(writes.times.size(), sent);
            QCOMPARE(page.Port_Open, quint8(1));
        } else {
            // Four repeats, then "Sync Failed".
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.seen().isEmpty(), 20000);
            // The opening's request and four repeats; the tick after the last unanswered one gives
            // up.
            QCOMPARE(writes.times.size(), 5);
            QCOMPARE(page.Sync_Request, quint8(0));
        }
        // Applies to all rows. With a single request the loop body does not run, as there is no
        // gap to measure.
        for (int i = 1; i < writes.times.size(); ++i)
            QVERIFY2(writes.times.at(i) - writes.times.at(i - 1) >= Setting::SyncAnswerMs,
                     qPrintable(QStringLiteral("request %1 sent %2 ms after the one before")
                                    .arg(i + 1)
                                    .arg(writes.times.at(i) - writes.times.at(i - 1))));
        const QStringList logged =
            LogCapture::lines().filter(QRegularExpression(QStringLiteral("^srt \"\\$SDGSC")));
        QCOMPARE(logged.size(), writes.times.size());
        // The first request is already in the buffer. The rest may still be on its way through the
        // pseudo-terminal, so reading goes on until the expected length is there or 10 s have
        // passed. The comparison fails on surplus bytes as well as on missing ones.
        QElapsedTimer reading;
        reading.start();
        while (received.size() < SyncRequest.size() * writes.times.size() &&
               reading.elapsed() < 10000)
            received += peer.readFor(50);
        QCOMPARE(received, SyncRequest.repeated(writes.times.size()));
    }

    void answerWaitingWhenTheTickComes()
    {
        // The program was busy past the answer's time-out (a slow start, a
        // loaded machine) while the answer lay unread: the tick that comes
        // first reads it before it counts as missing, and sends nothing.
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        ModalAnswerer boxes;
        SyncWrites writes;
        page.setLinkWatch(&writes);
        auto unwatch = qScopeGuard([&] { page.setLinkWatch(nullptr); });
        LogCapture log;
        page.ui->comboBox_Baud->setCurrentIndex(page.ui->comboBox_Baud->findData(link));
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QCOMPARE(page.Port_Open, quint8(1));
        // The request has gone at once, not when the event loop runs next.
        QCOMPARE(peer.readNow(), SyncRequest);
        // Written while no event is being handled, so the answer lies in the pseudo-terminal and
        // the page does not know of it yet.
        peer.write(framed("$UDGSC,1,600,1,1,1,30133001,ODV-7"));
        // Busy: no event is handled until the answer is overdue.
        while (page.Sync_Sent.elapsed() < Setting::SyncAnswerMs)
            QThread::msleep(10);
        QTimerEvent tick(page.Timer_ID);
        QCoreApplication::sendEvent(&page, &tick);
        // Checked directly after the tick: the overdue time alone must not have caused a second
        // request.
        QCOMPARE(writes.times.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(page.Sync_Request, quint8(0), 10000);
        QCOMPARE(writes.times.size(), 1);
        // Taken from the seventh comma-separated item of the answer, which shows that the sentence
        // was really used and not just read away.
        QCOMPARE(page.ui->textEdit_FID->toPlainText(), QStringLiteral("30133001"));
        QCOMPARE(peer.readFor(100), QByteArray());
    }

    void syncRetriesThenWarning_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << 0 << QStringLiteral("传感器同步失败，检查通信连接是否正常");
        QTest::newRow("english") << 1
                                 << QStringLiteral("Sync Failed,Check is Serial Port Connected ?");
    }

    void syncRetriesThenWarning()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        // Changed after the page was built and opened, so the wording of the warning has to follow
        // the flag at the time it is shown.
        language_flag = quint8(language);

        // What the sync button does: ask, then retry on every tick.
        page.Sync_Request = 1;
        // Counting from 0, four ticks repeat the request and the next one gives up.
        page.Sync_Retry = 0;
        ModalAnswerer boxes;
        QByteArray repeats;
        QElapsedTimer clock;
        clock.start();
        while (boxes.seen().isEmpty() && clock.elapsed() < 8000)
            repeats += peer.readFor(50);
        // Four and not five: the fields were set directly, so no first request went out, and the
        // opening's own was read before.
        QCOMPARE(repeats, SyncRequest.repeated(4));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QCOMPARE(boxes.seen().first().text, text);
        QCOMPARE(page.Sync_Request, quint8(0));
        // The next tick closes the link and lists the ports again.
        QTRY_VERIFY_WITH_TIMEOUT(closedLook(page), 2500);
        QVERIFY(page.ui->comboBox_Baud->findData(link) >= 0);
    }

    void unansweredCommand_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("realDisCount");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("closes");
        // A plain command left unanswered both warns and closes the link. The two display rows
        // differ only in RealDis_Count: with 2 the page warns, with 3 it stays silent, and in both
        // the link stays open.
        QTest::newRow("interval command") << 3 << 1 << true << true;
        QTest::newRow("display switched on") << 9 << 2 << true << false;
        QTest::newRow("display switched off") << 9 << 3 << false << false;
    }

    void unansweredCommand()
    {
        QFETCH(int, code);
        QFETCH(int, realDisCount);
        QFETCH(bool, warned);
        QFETCH(bool, closes);
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);

        ModalAnswerer boxes;
        page.Host_CMD_Package = quint8(code);
        page.RealDis_Count = quint8(realDisCount);
        page.CMD_Sent = 1;
        page.CMD_Answered = 0;
        page.CMD_Wait = 0;
        // Starts from the opposite picture, so that finding close.png later proves that the
        // time-out changed it.
        page.ui->pushButton_RealDis->setStyleSheet(
            QStringLiteral("border-image: url(:/open.png);"));
        QTRY_VERIFY_WITH_TIMEOUT(page.CMD_Sent == 0, 3500);
        // The box may come slightly after CMD_Sent is cleared, so the count is taken a little
        // later.
        QTest::qWait(100);
        QCOMPARE(boxes.seen().size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
            QCOMPARE(boxes.seen().first().text, QStringLiteral("通信失败，检查传感器是否连接"));
        }
        if (closes) {
            QTRY_VERIFY_WITH_TIMEOUT(closedLook(page), 2500);
        } else {
            QVERIFY(page.ui->pushButton_RealDis->styleSheet().contains("close.png"));
            // The display button's state goes back to 1, the value it has right after an opening.
            QCOMPARE(page.RealDis_Count, quint8(1));
            // Long enough for a late closing or a second box to show itself if the time-out had
            // left something running.
            QTest::qWait(1200);
            QCOMPARE(page.Port_Open, quint8(1));
            QCOMPARE(boxes.seen().size(), warned ? 1 : 0);
        }
    }

    void answeredCommandIsQuiet()
    {
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        ModalAnswerer boxes;
        page.Host_CMD_Package = Setting::CalibrationAnswer; // waits for "START"
        page.CMD_Sent = 1;
        page.CMD_Answered = 0;
        page.CMD_Wait = 0;
        peer.write("$UDMSC,START*00\r\n");
        QTRY_VERIFY(page.magcali->isVisible());
        // With CMD_Wait started at 0, an unanswered command would be expected to warn in about
        // this time, so silence here means that the answer ended the wait.
        QTest::qWait(2300);
        QVERIFY(boxes.seen().isEmpty());
        QCOMPARE(page.Port_Open, quint8(1));
        page.magcali->hide();
    }

    void lostPortWarnsOnceWithoutSpinning()
    {
        // Held by pointer so that the far end can be closed while the page still has the port
        // open.
        auto peer = std::make_unique<PtyPeer>();
        const QString link = peer->publish();
        WatchedPage page;
        page.Field_Link->setReconnectEnabled(false); // the plain loss, without reconnecting
        open(page, *peer, link);

        ModalAnswerer boxes;
        // Read before the port is lost. A notifier firing without pause on the dead port would use
        // nearly as much CPU as time passes, and the wait below alone takes 1.5 s.
        const double before = cpuSeconds();
        peer.reset(); // the sensor goes away
        QVERIFY(boxes.waitFor(1, 3000));
        QTRY_VERIFY_WITH_TIMEOUT(closedLook(page), 2500);
        // Leaves time for a second warning, so that the count of one means once and not once so
        // far.
        QTest::qWait(1500);
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        // Its link is gone, so the list no longer holds it.
        QCOMPARE(page.ui->comboBox_Baud->findData(link), -1);
        // A few seconds of waiting must not have cost seconds of CPU.
        QVERIFY2(cpuSeconds() - before < 1.5, "the lost port kept the program busy");
    }

    void chunksSplitAtEveryPosition()
    {
        // The calibration report works whatever answer is pending, so it shows
        // that the sentence was completed, wherever the port split it.
        const QByteArray sentence("$UDMSC,SUCCE*23\r\n");
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        // The sentence is 17 bytes, so the split runs from 0 to 16. At 0 it arrives whole; at 16
        // the second piece is just the final line feed.
        for (int split = 0; split < sentence.size(); ++split) {
            page.Host_CMD_Package = Setting::NoAnswer;
            // Cleared in each round; otherwise the 2 left by the round before would satisfy the
            // check.
            magcali_step = 0;
            page.ui->textEdit_datarecieve->clear();
            if (split > 0) {
                peer.write(sentence.left(split));
                // Rx_Bytes holds the latest read. Waiting for the first piece makes sure that it
                // was read alone; written back to back the two could arrive as one and nothing
                // would be split.
                QTRY_COMPARE(page.Rx_Bytes, sentence.left(split));
            }
            peer.write(sentence.mid(split));
            QTRY_COMPARE(page.Rx_Bytes, sentence.mid(split));
            QCOMPARE(magcali_step, quint8(2));
            QCOMPARE(page.ui->textEdit_datarecieve->toPlainText(),
                     QStringLiteral("$UDMSC,SUCCE*23\n"));
        }
        magcali_running = 0;
    }

    // Each row gives the pending code and the recording flag, the sentence that arrives, and what
    // must follow: the code left pending, whether it counts as a new result, whether it is shown,
    // and the calibration step.
    void dispatchRouting_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("recordEnable");
        QTest::addColumn<QByteArray>("sentence");
        QTest::addColumn<int>("codeAfter");
        QTest::addColumn<bool>("newResult");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("calibrationStep");

        const QByteArray result("$UDWCR,1.2,6.1,0.8,5.5,1.0,5.9,0.5,4.8,225.0,87*3A\r\n");
        QTest::newRow("result report, recording") << 0 << 1 << result << 0 << true << true << 0;
        QTest::newRow("result report, not recording") << 0 << 0 << result << 0 << true << true << 0;
        // The same sentence as in the rows above, but asked for: it clears the pending code and is
        // not treated as a new result, so the record count stays as it was.
        QTest::newRow("result sentence after fetch") << 4 << 1 << result << 0 << false << true << 0;
        QTest::newRow("second word of results")
            << 0 << 1 << QByteArray("$UDWRS,1,2,3,4,5,6,7,8,9,10*00\r\n") << 0 << true << true << 0;
        QTest::newRow("no results, nothing pending")
            << 0 << 0 << QByteArray("$UDWNO*00\r\n") << 0 << false << true << 0;
        QTest::newRow("calibration success, nothing pending")
            << 0 << 0 << QByteArray("$UDMSC,SUCCE*23\r\n") << 0 << false << true << 2;
        QTest::newRow("calibration failure")
            << 6 << 0 << QByteArray("$UDMSC,FAILE*00\r\n") << 6 << false << true << 3;
        QTest::newRow("start opens the calibration")
            << 1 << 0 << QByteArray("$UDMSC,START*00\r\n") << 0 << false << true << 1;
        QTest::newRow("no start keeps waiting")
            << 1 << 0 << QByteArray("$UDMSC,OTHER*00\r\n") << 1 << false << true << 0;
        QTest::newRow("restart pending: nothing")
            << 6 << 0 << QByteArray("$UDXXX,1*00\r\n") << 6 << false << true << 0;
        QTest::newRow("display pending: nothing")
            << 9 << 0 << QByteArray("$UDXXX,1*00\r\n") << 9 << false << true << 0;
        // The line end counts towards the length: 7 for "$UDWCR,", 55 for five groups of ten
        // digits with their commas, 3 for "666", 3 for "*00" and 2 for the line end make 70. The
        // next row has one digit less and comes to exactly 69.
        QTest::newRow("longer than 69 ignored")
            << 0 << 1
            << QByteArray(
                   "$UDWCR,1111111111,2222222222,3333333333,4444444444,5555555555,666*00\r\n")
            << 0 << false << false << 0;
        QTest::newRow("69 characters still count")
            << 0 << 1
            << QByteArray("$UDWCR,1111111111,2222222222,3333333333,4444444444,5555555555,66*00\r\n")
            << 0 << true << true << 0;
    }

    void twoSentencesInOneRead()
    {
        // Each is a result of its own: both shown, counted and kept in order.
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        ModalAnswerer boxes;
        page.Host_CMD_Package = Setting::NoAnswer;
        senser_data.Record_Enable = 1;
        senser_data.Record_Count = 5;
        const QByteArray second("$UDWCR,1.25,2.5,3,4,5,6,7,8,9,100*00\r\n");
        // One write for both sentences, so that the page can meet a second sentence behind the
        // first in the same read.
        peer.write("$UDWCR,1,2,3,4,5,6,7,8,9,10*00\r\n" + second);
        QTRY_COMPARE(int(senser_data.Record_Count), 7);
        QCOMPARE(page.ui->textEdit_datarecieve->toPlainText(),
                 QStringLiteral("$UDWCR,1,2,3,4,5,6,7,8,9,10*00\n"
                                "$UDWCR,1.25,2.5,3,4,5,6,7,8,9,100*00\n"));
        // The stored text keeps its carriage return and line feed, whereas the display drops the
        // carriage return. The later sentence is the one that stays.
        QCOMPARE(last_result_text, QString::fromLatin1(second));
        // How many boxes two results bring is left open; at least one must come.
        QTRY_VERIFY(boxes.seen().size() >= 1);
    }

    void dispatchRouting()
    {
        QFETCH(int, code);
        QFETCH(int, recordEnable);
        QFETCH(QByteArray, sentence);
        QFETCH(int, codeAfter);
        QFETCH(bool, newResult);
        QFETCH(bool, shown);
        QFETCH(int, calibrationStep);

        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        ModalAnswerer boxes;
        page.Host_CMD_Package = quint8(code);
        senser_data.Record_Enable = quint8(recordEnable);
        senser_data.Record_Count = 5;

        LogCapture log;
        peer.write(sentence);
        // Waits for the sentence to have arrived in one read. This also works for the ignored
        // sentence, which leaves no other trace on the page.
        QTRY_COMPARE(page.Rx_Bytes, sentence);
        QTest::qWait(50);

        // The display shows capitals and keeps the line feed, but not the carriage return.
        const QString upper = QString::fromLatin1(sentence).toUpper().remove('\r');
        QCOMPARE(page.ui->textEdit_datarecieve->toPlainText(), shown ? upper : QString());
        QCOMPARE(int(page.Host_CMD_Package), codeAfter);
        QCOMPARE(LogCapture::lines().contains(QStringLiteral("get new data")), newResult);
        QCOMPARE(int(result_log_pending), newResult ? 1 : 0);
        QCOMPARE(int(obs_data_flag), newResult ? 1 : 0);
        QCOMPARE(last_result_text, newResult ? QString::fromLatin1(sentence) : QString());
        // The count starts at 5 and goes up only when the sentence is a new result and recording
        // is on; the two result rows at the top differ in nothing but this.
        QCOMPARE(int(senser_data.Record_Count), newResult && recordEnable ? 6 : 5);
        QCOMPARE(int(magcali_step), calibrationStep);
        QCOMPARE(page.magcali->isVisible(), calibrationStep == 1);
        if (calibrationStep == 1) {
            QCOMPARE(magcali_running, quint8(1));
            QCOMPARE(page.CMD_Answered, quint8(1));
        }
        // The window and the flag are put back by hand, since the next row runs in the same
        // process.
        page.magcali->hide();
        magcali_running = 0;
    }

    void readsGoOnWhileABoxIsOpen()
    {
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        page.Host_CMD_Package = Setting::NoAnswer;

        // A result report opens the result box, which stays up until the
        // operator closes it. Meanwhile the calibration report arrives.
        int stepWhileOpen = -1;
        bool boxWasOpen = false;
        // Both timers fire inside the event loop of the open box. The report goes out at 300 ms
        // and the look at 1200 ms, which leaves it 900 ms to be read.
        QTimer::singleShot(300, [&] { peer.write("$UDMSC,SUCCE*23\r\n"); });
        QTimer::singleShot(1200, [&] {
            // Read before the box is closed. A step of 2 at this moment shows that the sentence
            // was handled under the box and not after it.
            stepWhileOpen = magcali_step;
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            boxWasOpen = box != nullptr;
            if (box != nullptr)
                box->button(QMessageBox::Ok)->click();
        });
        // No ModalAnswerer is used in this test, because it would answer the box before the second
        // report arrives; the timer above presses OK instead.
        peer.write("$UDWCR,1.2,6.1,0.8,5.5,1.0,5.9,0.5,4.8,225.0,87*3A\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(stepWhileOpen >= 0, 3000);
        QVERIFY(boxWasOpen);
        QCOMPARE(stepWhileOpen, 2);
        QVERIFY(page.ui->textEdit_datarecieve->toPlainText().contains("$UDMSC,SUCCE*23"));
        magcali_running = 0;
    }

    void garbageNeverCrashes()
    {
        PtyPeer peer;
        const QString link = peer.publish();
        Setting page;
        open(page, peer, link);
        ModalAnswerer boxes;
        page.Host_CMD_Package = Setting::NoAnswer;
        realtime_display_flag = 1;
        QByteArray noise;
        // A fixed start value gives the same noise on each run, so a failure can be repeated. The
        // unsigned arithmetic wraps around by definition.
        quint32 x = 12345;
        for (int i = 0; i < 200000; ++i) {
            x = x * 1103515245u + 12345u;
            // Uses bits 16 to 23, because the low bits of such a generator repeat after a short
            // cycle.
            const char c = char(x >> 16);
            noise += c == '$' ? 'x' : c; // no sentence ever starts
        }
        peer.write(noise);
        QTRY_VERIFY_WITH_TIMEOUT(page.Rx_Bytes.size() > 0, 3000);
        QTest::qWait(300);
        // Input without any sentence must not make the buffer grow with it: 200000 bytes went in,
        // and what is kept stays within the cap.
        QVERIFY(page.Rx.Rx_Buffer.size() <= RxAssembly::BufferCap);
        // A proper sentence still gets through afterwards.
        magcali_step = 0;
        // The leading line end finishes whatever noise is still waiting for one, so that the
        // sentence starts on a line of its own.
        peer.write("\r\n$UDMSC,SUCCE*23\r\n");
        QTRY_COMPARE(magcali_step, quint8(2));
        magcali_running = 0;
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header; without it the class's meta-object code would be missing at link time.
ODV_TEST_MAIN(LinkTest)
#include "test_link.moc"
