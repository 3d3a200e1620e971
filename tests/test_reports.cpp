// The sensor's answers as the settings page takes them: a scripted sensor at
// the far end of a real pseudo-terminal answers the page's commands, and the
// page's boxes, faces, fields and message boxes are checked in both languages.

#include "linkfixture.h"
#include "modal.h"
#include "ptypeer.h"
#include "senserdata.h"
#include "setting.h"
#include "testenv.h"
#include "ui_setting.h"

namespace
{

// The two faces must match the page's own style strings to the letter, since they are compared as
// text, spaces and semicolon included.
const QString OpenFace = QStringLiteral("border-image: url(:/open.png);");
const QString CloseFace = QStringLiteral("border-image: url(:/close.png);");
// Differs from both faces. A button set to it before a step that still reads it afterwards has had
// its face left alone.
const QString Marker = QStringLiteral("marker");

// body + "*", the XOR checksum of the characters after the "$", CR LF.
QByteArray framed(const QByteArray &body)
{
    // For "$U" the only character counted is "U", 0x55, so the sentence becomes "$U*55" plus CR
    // LF. "$UDWNO" gives 0x47 in the same way.
    quint8 x = 0;
    // Starts at 1 because the "$" is not part of the checksum.
    for (int i = 1; i < body.size(); ++i)
        x ^= quint8(body.at(i));
    // The padding matters for values below 0x10: an XOR of 5 must go out as "05", as the checksum
    // is two upper-case hex digits.
    return body + '*' + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Notes parent and icon of every message box the moment it is shown.
class BoxWatcher : public QObject
{
public:
    // Values are copied out while the box is on screen, because the box may be gone by the time a
    // test looks. The parent pointer is kept for comparison and is not owned.
    struct Box {
        QWidget *parent;
        QMessageBox::Icon icon;
        QString text;
    };
    QList<Box> boxes;

    // A filter on the application object sees the events of all objects in the main thread, so
    // boxes are caught without knowing who opens them. Only boxes shown during the watcher's
    // lifetime are noted, so a test creates it just before the step it wants to watch.
    BoxWatcher() { qApp->installEventFilter(this); }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Show comes after the box has been given its parent, icon and text, so they can be read
        // here. A box that is hidden and shown again is noted twice.
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(object))
                boxes.append({box->parentWidget(), box->icon(), box->text()});
        }
        // False passes the event on. Returning true would swallow the Show event and change the
        // behaviour under test.
        return false;
    }
};

} // namespace

// Each test presses a button on a real settings page, reads the command at the peer, writes an
// answer back and then compares the page's widgets, counters and shared globals with the expected
// row. Qt Test calls init() and cleanup() around every data row, so each row gets its own page,
// peer and box answerer. The helpers are meant to be used in order: answer() until the page shows
// the sentence, then boxesAfterAnswer() until the boxes are dealt with, and only then the
// comparisons.
class ReportsTest : public QObject
{
    Q_OBJECT

private:
    // These three are owned here, made in init() and deleted in cleanup(). They are null between
    // tests, and modal is also null for most of oneResultBoxAtATime().
    PtyPeer *peer = nullptr;
    Setting *page = nullptr;
    ModalAnswerer *modal = nullptr;

    // The name has to be the object name of an existing button. findChild gives null for others,
    // and callers use the result directly.
    QPushButton *button(const QString &name) { return page->findChild<QPushButton *>(name); }

    // The order is part of the contract: it matches the "shown" lists in results_data(). Index 0
    // is textEdit_mh, 7 is textEdit_ac, 8 the heading and 9 the number.
    QList<QTextEdit *> resultBoxes() const
    {
        return {page->ui->textEdit_mh,  page->ui->textEdit_mc, page->ui->textEdit_oth,
                page->ui->textEdit_otc, page->ui->textEdit_eh, page->ui->textEdit_ec,
                page->ui->textEdit_ah,  page->ui->textEdit_ac, page->ui->textEdit_heading,
                page->ui->textEdit_num};
    }

    // The sensor answers; returns once the page has shown the sentence.
    bool answer(const QByteArray &sentence)
    {
        // The received text is searched for the sentence in upper case and without its CR LF, so
        // "$SDODT,s*.." is looked for as "$SDODT,S*..". The same sentence already standing in the
        // box would end the wait at once, which is why a test that repeats a sentence counts
        // occurrences instead.
        const QString shown = QString::fromLatin1(sentence).toUpper().trimmed();
        peer->write(sentence);
        QElapsedTimer clock;
        clock.start();
        // Polls through qWait so that the page's port and timers keep running. A plain sleep would
        // block the page, which lives in this same thread.
        while (!page->ui->textEdit_datarecieve->toPlainText().contains(shown) &&
               clock.elapsed() < 3000)
            QTest::qWait(5);
        // Looks once more, so a timeout comes out as false and the caller's QVERIFY fails.
        return page->ui->textEdit_datarecieve->toPlainText().contains(shown);
    }

    // Runs the event loop until all it held when called has run. The page
    // opens its boxes while it takes a sentence (answer() returns once that
    // is done) or in work it queues for later; this marker queues behind that
    // work, and a box the work opens is answered in its own loop before the
    // marker's turn can end the wait.
    static bool settle()
    {
        bool reached = false;
        // The queued connection is what puts the marker at the end of the queue. A direct call
        // would set the flag at once and wait for nothing.
        QMetaObject::invokeMethod(
            qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        // The limit turns a loop that never gets to the marker into a failed test instead of a
        // hang.
        while (!reached && clock.elapsed() < 5000)
            QTest::qWait(5);
        return reached;
    }

    // Boxes the answer opened: waits for `expected` of them, then for all the
    // page left to do, so that one too many would be seen as well.
    QList<ModalAnswerer::Seen> boxesAfterAnswer(int expected)
    {
        // The result is not checked here: the caller compares the size of the returned list, which
        // also catches a missing box. The list covers everything since the answerer was made, so a
        // test that opens several boxes asks for 1, then 2, then 3.
        modal->waitFor(expected, 3000);
        if (!settle())
            return {};
        return modal->seen();
    }

private slots:
    void init()
    {
        // The language, the sensor data and other state live in globals that outlast a page, so
        // they are put back before the page is built and again in cleanup().
        resetSharedState();
        // Made before the page, so that a box opened while the link comes up would already find
        // someone to answer it. A modal box without an answer would stop the test.
        modal = new ModalAnswerer(QMessageBox::Ok);
        peer = new PtyPeer;
        QVERIFY(peer->isOpen());
        // The peer's end has to be published before the page can be told to open it. Once open,
        // the page is already waiting for a sync answer, which results() and
        // syncAnswerSetsTheLoggerGuard() rely on.
        const QString link = peer->publish();
        page = new Setting;
        const QString problem = openLinkToPeer(*page, *peer, link);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void cleanup()
    {
        // The page goes first, while the peer at the far end of its link still exists. Deleting
        // null does nothing, so this also holds when a test stopped while modal was null.
        delete page;
        page = nullptr;
        delete peer;
        peer = nullptr;
        delete modal;
        modal = nullptr;
        resetSharedState();
    }

    void commandAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        // 0 is Chinese and 1 is English. The value goes straight into language_flag.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("box");  // empty: no box
        // Marker here means that neither the press nor the answer may touch the button's face.
        QTest::addColumn<QString>("face"); // of the button that was pressed

        const QString time = QStringLiteral("pushButton_TimeAdj");
        const QString inte = QStringLiteral("pushButton_Inte");
        const QString logger = QStringLiteral("pushButton_OriData");
        const QString mode = QStringLiteral("pushButton_ModeSel");
        const QString analysis = QStringLiteral("pushButton_TridSamp");
        const auto zh = [](const char *text) { return QString::fromUtf8(text); };

        QTest::newRow("time OK, Chinese")
            << time << QByteArray("$UDSTA,OK") << 0 << zh("[时间校准] 成功") << Marker;
        QTest::newRow("time OK, English")
            << time << QByteArray("$UDSTA,OK") << 1 << "[Time Init.] Successfully" << Marker;
        QTest::newRow("time NG, Chinese")
            << time << QByteArray("$UDSTA,NG") << 0 << zh("[时间校准]失败,无GPS") << Marker;
        QTest::newRow("time NG, English")
            << time << QByteArray("$UDSTA,NG") << 1 << "[Time Init.] Failed,No GPS" << Marker;
        // An answer that is neither OK nor NG shows no box, yet commandAnswers() still expects it
        // to end the wait.
        QTest::newRow("time neither")
            << time << QByteArray("$UDSTA,XX") << 1 << QString() << Marker;

        QTest::newRow("interval, Chinese")
            << inte << QByteArray("$UDTSI,1") << 0 << zh("设置成功") << Marker;
        QTest::newRow("interval, English")
            << inte << QByteArray("$UDTSI,1") << 1 << "Setting Successfully" << Marker;
        // For the interval, success is the default: whatever does not carry NG counts as accepted,
        // even "$U" with no fields at all.
        QTest::newRow("interval, any sentence")
            << inte << QByteArray("$U") << 1 << "Setting Successfully" << Marker;
        QTest::newRow("interval refused, Chinese")
            << inte << QByteArray("$UDTSI,NG") << 0 << zh("设置失败") << Marker;
        QTest::newRow("interval refused, English")
            << inte << QByteArray("$UDTSI,NG") << 1 << "Setting Failed" << Marker;

        // The logger's face follows the sensor's answer, not the press: END gives the close face
        // and STAR the open face.
        QTest::newRow("logger off, Chinese")
            << logger << QByteArray("$SDODT,END") << 0 << zh("[SD卡记录器]关闭") << CloseFace;
        QTest::newRow("logger off, English")
            << logger << QByteArray("$SDODT,END") << 1 << "[Rew Data log In SD] Close" << CloseFace;
        QTest::newRow("logger on, Chinese")
            << logger << QByteArray("$SDODT,STAR") << 0 << zh("[SD卡记录器]打开") << OpenFace;
        QTest::newRow("logger on, English")
            << logger << QByteArray("$SDODT,STAR") << 1 << "[Rew Data log In SD] Open" << OpenFace;
        // A lone "s" is neither END nor STAR, so the face stays as it was and no box opens.
        QTest::newRow("logger neither")
            << logger << QByteArray("$SDODT,s") << 1 << QString() << Marker;
        // "$U" has no second field. The row checks that a missing field is taken quietly and still
        // ends the wait.
        QTest::newRow("logger, short answer")
            << logger << QByteArray("$U") << 1 << QString() << Marker;

        // The mode button has no open or close face, so its rows expect Marker whatever the answer
        // says.
        QTest::newRow("mode 100 waves, Chinese")
            << mode << QByteArray("$SDSMS,1") << 0 << zh("[100大波]模式") << Marker;
        QTest::newRow("mode 100 waves, English")
            << mode << QByteArray("$SDSMS,1") << 1 << "[100 Waves] Mode" << Marker;
        QTest::newRow("mode 1024 s, Chinese")
            << mode << QByteArray("$SDSMS,2") << 0 << zh("[1024S]模式") << Marker;
        QTest::newRow("mode 1024 s, English")
            << mode << QByteArray("$SDSMS,2") << 1 << "[1024S] Mode" << Marker;
        QTest::newRow("mode neither") << mode << QByteArray("$SDSMS,3") << 0 << QString() << Marker;
        QTest::newRow("mode, short answer") << mode << QByteArray("$U") << 0 << QString() << Marker;

        // Here the state is a digit, 0 for off and 1 for on. Any other digit, such as the 2
        // further down, leaves the face alone.
        QTest::newRow("analysis off, Chinese")
            << analysis << QByteArray("$UDTSS,0") << 0 << zh("[常规观测分析]关闭") << CloseFace;
        QTest::newRow("analysis off, English")
            << analysis << QByteArray("$UDTSS,0") << 1 << "[Obser. Analyze] Close" << CloseFace;
        QTest::newRow("analysis on, Chinese")
            << analysis << QByteArray("$UDTSS,1") << 0 << zh("[常规观测分析]开启") << OpenFace;
        QTest::newRow("analysis on, English")
            << analysis << QByteArray("$UDTSS,1") << 1 << "[Obser. Analyze] open" << OpenFace;
        QTest::newRow("analysis neither")
            << analysis << QByteArray("$UDTSS,2") << 1 << QString() << Marker;
        QTest::newRow("analysis, short answer")
            << analysis << QByteArray("$U") << 0 << QString() << Marker;
    }

    void commandAnswers()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        QFETCH(int, language);
        QFETCH(QString, box);
        QFETCH(QString, face);

        language_flag = quint8(language);
        // Gives the interval button a number to send. It is set for all rows to keep the steps the
        // same.
        page->ui->textEdit_Inte->setPlainText("600");
        // Set before the press, so the final comparison covers both the press and the answer.
        button(name)->setStyleSheet(Marker);
        button(name)->click();
        // The answer must not be written before the command has gone out, or the page could take
        // it while it waits for something else.
        QVERIFY(!peer->readUntil("\r\n", 2000).isEmpty());
        // The press has to leave the page waiting for an answer. Without this check, the later
        // comparison with NoAnswer could pass without proving anything.
        QVERIFY(page->Host_CMD_Package != Setting::NoAnswer);

        // The answers change neither the counters nor the mode: the press did.
        const quint8 trid = page->TridSamp_Count;
        // Taken after the press and before the answer, so that a change made by the answer alone
        // shows up below.
        const quint8 ori = page->OriData_Count;
        const quint8 real = page->RealDis_Count;
        const quint8 obsMode = senser_data.Obs_Mode;

        QVERIFY(answer(framed(body)));
        // Rows without a box still go through the wait, so a box opened late by queued work would
        // be counted.
        const QList<ModalAnswerer::Seen> seen = boxesAfterAnswer(box.isEmpty() ? 0 : 1);
        QCOMPARE(seen.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(seen.first().title, QStringLiteral("Message"));
            QCOMPARE(seen.first().text, box);
        }
        // Holds for every row, including the unknown and short answers: whatever came back, the
        // page stops waiting and marks the command as answered.
        QCOMPARE(int(page->Host_CMD_Package), int(Setting::NoAnswer));
        QCOMPARE(int(page->CMD_Answered), 1);
        QCOMPARE(button(name)->styleSheet(), face);
        QCOMPARE(page->TridSamp_Count, trid);
        QCOMPARE(page->OriData_Count, ori);
        QCOMPARE(page->RealDis_Count, real);
        QCOMPARE(senser_data.Obs_Mode, obsMode);
    }

    void messageBoxHasThePageAsParent()
    {
        // ModalAnswerer gives the title and text the other tests need; the watcher adds the parent
        // and icon. It starts after init(), so boxes from the opening are not counted.
        BoxWatcher watcher;
        page->ui->textEdit_Inte->setPlainText("600");
        button("pushButton_Inte")->click();
        QVERIFY(!peer->readUntil("\r\n", 2000).isEmpty());
        QVERIFY(answer(framed("$UDTSI,1")));
        QCOMPARE(boxesAfterAnswer(1).size(), 1);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().parent, static_cast<QWidget *>(page));
        QCOMPARE(watcher.boxes.first().icon, QMessageBox::Information);
    }

    void intervalTakenWhenAccepted_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("interval");
        // The cycle is the interval plus 1500: 900 gives 2400 when the new value is taken, and 600
        // gives 2100 when the old one stays.
        QTest::addColumn<int>("cycle");

        QTest::newRow("accepted") << QByteArray("$UDTSI,OK") << 900 << 2400;
        QTest::newRow("any other answer") << QByteArray("$UDTSI,1") << 900 << 2400;
        QTest::newRow("refused") << QByteArray("$UDTSI,NG") << 600 << 2100;
        // NG counts in any field, not just the one after the sentence word, so "1,NG" is a refusal
        // too.
        QTest::newRow("refused, NG later") << QByteArray("$UDTSI,1,NG") << 600 << 2100;
    }

    void intervalTakenWhenAccepted()
    {
        // The page keeps its interval until the sensor has accepted the new one.
        QFETCH(QByteArray, body);
        QFETCH(int, interval);
        QFETCH(int, cycle);

        // The old interval and its matching cycle are set by hand, so that a refused 900 has known
        // values to fall back on.
        senser_data.Obs_Interval = 600;
        cycle_length = 2100;
        page->ui->textEdit_Inte->setPlainText("900");
        button("pushButton_Inte")->click();
        QVERIFY(!peer->readUntil("\r\n", 2000).isEmpty());
        // Checked between the command and its answer: the press has sent 900, but the old pair
        // must still be in force.
        QCOMPARE(senser_data.Obs_Interval, 600);
        QCOMPARE(int(cycle_length), 2100);

        QVERIFY(answer(framed(body)));
        QCOMPARE(boxesAfterAnswer(1).size(), 1);
        QCOMPARE(senser_data.Obs_Interval, interval);
        QCOMPARE(int(cycle_length), cycle);
    }

    void oneResultBoxAtATime()
    {
        // Results come faster than the operator closes their box: the open box
        // is renewed, no second box opens inside it. The box's own event loop
        // runs the steps below until they close it.
        delete modal;
        // With no answerer the box stays open until the step timer presses Ok. Null keeps
        // cleanup() from deleting the answerer a second time.
        modal = nullptr;
        const QByteArray result = framed("$UDWCR,1.2,5.5,0.8,4.9,0.6,4.1,0.4,3.8,90,123");
        // Looks at all top-level windows rather than at Result_Box, so a second box opened some
        // other way is counted as well.
        const auto visibleBoxes = [] {
            int n = 0;
            for (QWidget *top : QApplication::topLevelWidgets())
                n += qobject_cast<QMessageBox *>(top) != nullptr && top->isVisible();
            return n;
        };
        // Each result leaves one "$UDWCR" in the received text. The sentences are identical, so
        // answer() could not tell the second from the first.
        const auto shownResults = [this] {
            return page->ui->textEdit_datarecieve->toPlainText().count("$UDWCR");
        };

        // Counts the results written by the timer, not the one that opens the box, so 40 here
        // means 41 in the received text.
        int sent = 0;
        int mostBoxes = 0;
        // Stays at -1 if the last step is not reached, which fails the check on the remaining
        // time.
        int remaining = -1;
        qint64 sinceLastMs = 0;
        QString renewedText;
        QMessageBox *first = nullptr;
        bool sameBox = true;
        bool done = false;
        QElapsedTimer opened;
        QElapsedTimer sinceLast;
        // Declared after everything its handler uses by reference, so it is destroyed first and
        // cannot fire into variables that are gone, even when a check leaves the function early.
        QTimer step;
        step.setInterval(10);
        QObject::connect(&step, &QTimer::timeout, [&] {
            // The timer already ticks before the first result has arrived, so the first ticks may
            // find no box and simply wait for the next one.
            QMessageBox *box = page->Result_Box.openBox();
            if (box == nullptr || !box->isVisible())
                return;
            mostBoxes = qMax(mostBoxes, visibleBoxes());
            // The first tick that sees the box remembers its address and starts the clock. The
            // language changes only now, so the English text expected at the end must come from a
            // renewal.
            if (first == nullptr) {
                first = box;
                opened.start();
                language_flag = 1; // the renewed box speaks the current language
            }
            // Once false it stays false, so a box replaced for just one tick is still noticed at
            // the end.
            sameBox = sameBox && box == first;
            // Lets one result through at a time. With sent at 0 one result must be shown before
            // the second is written; with sent at 40 all 41 must be shown before the box is read
            // and closed.
            if (opened.elapsed() < 1100 || shownResults() < sent + 1)
                return; // its auto-close time runs down a little; the last result is in
            if (sent < 40) {
                ++sent;
                peer->write(result);
                sinceLast.start();
                return;
            }
            // Read before the click, while the box is still open. If the last result arrived 30 ms
            // ago, at least 800000 - 30 - 200 = 799770 ms must be left. A countdown that was not
            // restarted would have lost 1100 ms or more and stand at 798900 at best.
            remaining = page->Result_Box.remainingMs();
            sinceLastMs = sinceLast.elapsed();
            renewedText = box->text();
            // Stopped before the click, so that no further tick works on a box that is closing.
            step.stop();
            box->button(QMessageBox::Ok)->click();
            done = true;
        });
        step.start();
        peer->write(result);
        // Waiting here runs the event loop, which takes the first result and opens the box. The
        // generous limit covers the 1.1 s pause and the 40 round trips.
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);

        QCOMPARE(sent, 40);
        QCOMPARE(shownResults(), 41);
        QCOMPARE(mostBoxes, 1);
        QVERIFY(sameBox);
        QCOMPARE(renewedText, QStringLiteral("Renew [Analyze Res.]"));
        // Its 800 s started again with the last result.
        QVERIFY2(remaining >= 800000 - sinceLastMs - 200, qPrintable(QString::number(remaining)));
        // The click only asks the box to close. Its event loop still has to return, hence the
        // retry rather than a single check.
        QTRY_VERIFY(!page->Result_Box.isOpen());
        QCOMPARE(visibleBoxes(), 0);

        // The next result opens a box again.
        modal = new ModalAnswerer(QMessageBox::Ok);
        // The answerer is back before this result is written, so the new box is closed again and
        // does not hold up the test.
        peer->write(result);
        QVERIFY(modal->waitFor(1));
        QCOMPARE(modal->seen().first().text, QStringLiteral("Renew [Analyze Res.]"));
    }

    void results_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fetched"); // else the sensor reports by itself
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("box");
        // True for the renewable box, which has no parent; false for the ordinary message box,
        // whose parent is the page.
        QTest::addColumn<bool>("resultBox");

        const QString renewZh = QString::fromUtf8("[常规观测结果]提取");
        const QString renewEn = QStringLiteral("Renew [Analyze Res.]");
        // The first eight fields appear as sent, while the heading becomes a compass point. The
        // points run against the usual rose: 90 reads W, 270 reads E and 12 reads NNW. The
        // expected letters follow that.
        QTest::newRow("UDWCR fetched, Chinese")
            << QByteArray("$UDWCR,1.2,5.5,0.8,4.9,0.6,4.1,0.4,3.8,90,123") << true << 0
            << QStringList{"1.2", "5.5", "0.8", "4.9", "0.6", "4.1", "0.4", "3.8", "W", "123"}
            << renewZh << true;
        QTest::newRow("UDWRS fetched, English")
            << QByteArray("$UDWRS,2.0,7.1,1.1,6.0,0.9,5.5,0.5,4.2,12,87") << true << 1
            << QStringList{"2.0", "7.1", "1.1", "6.0", "0.9", "5.5", "0.5", "4.2", "NNW", "87"}
            << renewEn << true;
        // 350 belongs to N from the other side, so the sector around 0 has to wrap.
        QTest::newRow("UDWCR reported, heading 350")
            << QByteArray("$UDWCR,1,2,3,4,5,6,7,8,350,9") << false << 1
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "N", "9"} << renewEn << true;
        // With sixteen points of 22.5 degrees, N would end at 11.25 and 11.7 would be NNW. The row
        // expects N: the fraction does not push the heading over, whereas 12 in the row above
        // already reads NNW.
        QTest::newRow("heading 11.7")
            << QByteArray("$UDWCR,1,2,3,4,5,6,7,8,11.7,9") << true << 0
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "N", "9"} << renewZh << true;
        QTest::newRow("heading 180")
            << QByteArray("$UDWRS,1,2,3,4,5,6,7,8,180,9") << true << 0
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "S", "9"} << renewZh << true;
        QTest::newRow("heading 270")
            << QByteArray("$UDWRS,1,2,3,4,5,6,7,8,270,9") << true << 1
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "E", "9"} << renewEn << true;
        // A heading without a number counts as 0 and so reads N; the other fields are still taken.
        QTest::newRow("heading not a number")
            << QByteArray("$UDWRS,1,2,3,4,5,6,7,8,NE,9") << true << 1
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "N", "9"} << renewEn << true;
        // The boxes start as "stale", so the empty strings show that old results are wiped. The
        // heading still reads N, as an empty one counts as 0.
        QTest::newRow("no results, Chinese") << QByteArray("$UDWNO") << true << 0
                                             << QStringList{"", "", "", "", "", "", "", "", "N", ""}
                                             << QString::fromUtf8("等待采样周期结束") << false;
        QTest::newRow("no results, English")
            << QByteArray("$UDWNO") << true << 1
            << QStringList{"", "", "", "", "", "", "", "", "N", ""}
            << QStringLiteral("No Results,Please Wait A Whole Obser Analyze Cycle") << false;
    }

    void results()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fetched);
        QFETCH(int, language);
        QFETCH(QStringList, shown);
        QFETCH(QString, box);
        QFETCH(bool, resultBox);

        language_flag = quint8(language);
        // Old text in all ten boxes, so that a box the page forgets to fill shows up in the
        // comparison.
        for (QTextEdit *edit : resultBoxes())
            edit->setPlainText("stale");
        if (fetched) {
            button("pushButton_Extract")->click();
            // The page's commands end in the literal letters "hh" where the sensor's sentences
            // carry a computed checksum.
            QCOMPARE(peer->readUntil("\r\n", 2000), QByteArray("$UDWED,1*hh\r\n"));
            QCOMPARE(int(page->Host_CMD_Package), int(Setting::ResultAnswer));
        }

        // For results the sensor sends unasked, these are the values that must come out unchanged.
        const int pendingBefore = page->Host_CMD_Package;
        const int answeredBefore = page->CMD_Answered;
        // Created after the press, so only boxes opened by the answer are noted.
        BoxWatcher watcher;
        QVERIFY(answer(framed(body)));
        const QList<ModalAnswerer::Seen> seen = boxesAfterAnswer(1);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().title, QStringLiteral("Message"));
        QCOMPARE(seen.first().text, box);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().icon, QMessageBox::Information);
        QCOMPARE(watcher.boxes.first().parent, resultBox ? nullptr : static_cast<QWidget *>(page));

        QStringList texts;
        for (QTextEdit *edit : resultBoxes())
            texts << edit->toPlainText();
        // Compares all ten boxes in one go, which works because both lists use the order of
        // resultBoxes().
        QCOMPARE(texts, shown);
        // Samples the first, eighth and tenth field, to show that the shared sensor data is filled
        // along with the boxes.
        QCOMPARE(senser_data.Res_Max_Height, shown.at(0));
        QCOMPARE(senser_data.Res_Mean_Cycle, shown.at(7));
        QCOMPARE(senser_data.Res_Wave_Num, shown.at(9));
        // A fetched result ends the wait; one the sensor sent by itself leaves
        // whatever was awaited before it (here the opening's sync) awaited.
        QCOMPARE(int(page->Host_CMD_Package), fetched ? int(Setting::NoAnswer) : pendingBefore);
        QCOMPARE(int(page->CMD_Answered), fetched ? 1 : answeredBefore);
    }

    void sync_data()
    {
        // The fields after the word are mode, interval, logger, analysis, real-time display,
        // factory number and user number. The last one can also carry a card state instead of a
        // user number.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("language");
        // The list index and Obs_Mode differ: mode 1 is index 1 and Obs_Mode 1, while mode 2 is
        // index 0 and Obs_Mode 2.
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<int>("obsMode");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("obsInterval");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("oriCount");
        QTest::addColumn<QString>("oriFace");
        QTest::addColumn<int>("tridCount");
        QTest::addColumn<QString>("tridFace");
        QTest::addColumn<int>("display");
        // Runs opposite to the display flag: display 1 gives count 0 and the open face, while
        // other values give count 1 and the close face.
        QTest::addColumn<int>("realCount");
        QTest::addColumn<QString>("realFace");
        QTest::addColumn<int>("plotReset");
        QTest::addColumn<int>("factoryId");
        QTest::addColumn<QString>("fid");
        QTest::addColumn<QString>("uid");
        // 0 for a normal report, 1 for NOSD, 2 for SDERR and 3 for NOCFG.
        QTest::addColumn<int>("sdState");
        QTest::addColumn<QString>("box");

        // Before each answer: mode list at index 1, Obs_Mode 9, counters 5,
        // faces "marker", plot_reset_request 0.
        const auto zh = [](const char *text) { return QString::fromUtf8(text); };
        QTest::newRow("all on, Chinese")
            << QByteArray("$UDGSC,1,600,1,1,1,30133001,ODV-7") << 0 << 1 << 1 << "600" << 600
            << 2100 << 1 << OpenFace << 1 << OpenFace << 1 << 0 << OpenFace << 1 << 30133001
            << "30133001"
            << "ODV-7" << 0 << zh("同步成功");
        // An interval of 0 stands for 1024, which also shows in the text box and gives a cycle of
        // 1024 + 1500 = 2524. A logger field of 2 means off.
        QTest::newRow("all off, interval 0, English")
            << QByteArray("$UDGSC,2,0,2,0,0,30133000,A12") << 1 << 0 << 2 << "1024" << 1024 << 2524
            << 2 << CloseFace << 0 << CloseFace << 0 << 1 << CloseFace << 0 << 30133000
            << "30133000"
            << "A12" << 0 << "Sync Successfully";
        // Mode 0 is treated like mode 2: list index 0 and Obs_Mode 2.
        QTest::newRow("mode 0 is 1024 s")
            << QByteArray("$UDGSC,0,300,1,0,0,17,U") << 1 << 0 << 2 << "300" << 300 << 1800 << 1
            << OpenFace << 0 << CloseFace << 0 << 1 << CloseFace << 0 << 17 << "17"
            << "U" << 0 << "Sync Successfully";
        // Mode 5 and logger state 3 are unknown, so index 1, Obs_Mode 9, count 5 and the marker
        // survive from the setup. A display value of 2 is stored as it is but counts as off for
        // the button.
        QTest::newRow("unknown mode and logger state leave them")
            << QByteArray("$UDGSC,5,300,3,0,2,17,U") << 1 << 1 << 9 << "300" << 300 << 1800 << 5
            << Marker << 0 << CloseFace << 2 << 1 << CloseFace << 0 << 17 << "17"
            << "U" << 0 << "Sync Successfully";
        QTest::newRow("user number trimmed")
            << QByteArray("$UDGSC,1,600,1,1,1,30133001,  U9") << 1 << 1 << 1 << "600" << 600 << 2100
            << 1 << OpenFace << 1 << OpenFace << 1 << 0 << OpenFace << 1 << 30133001 << "30133001"
            << "U9" << 0 << "Sync Successfully";
        // The state word is shown as the user number too, and the other fields are still taken.
        // Only the box differs, naming the card problem instead of success.
        QTest::newRow("no SD card, Chinese")
            << QByteArray("$UDGSC,1,600,1,1,0,30133001,NOSD") << 0 << 1 << 1 << "600" << 600 << 2100
            << 1 << OpenFace << 1 << OpenFace << 0 << 1 << CloseFace << 0 << 30133001 << "30133001"
            << "NOSD" << 1 << zh("无SD卡");
        QTest::newRow("no SD card, English")
            << QByteArray("$UDGSC,1,600,1,1,0,30133001,NOSD") << 1 << 1 << 1 << "600" << 600 << 2100
            << 1 << OpenFace << 1 << OpenFace << 0 << 1 << CloseFace << 0 << 30133001 << "30133001"
            << "NOSD" << 1 << "NO SD Card";
        QTest::newRow("SD card error, Chinese")
            << QByteArray("$UDGSC,1,600,1,1,0,30133001,SDERR") << 0 << 1 << 1 << "600" << 600
            << 2100 << 1 << OpenFace << 1 << OpenFace << 0 << 1 << CloseFace << 0 << 30133001
            << "30133001"
            << "SDERR" << 2 << zh("SD卡初始化失败");
        QTest::newRow("SD card error, English")
            << QByteArray("$UDGSC,1,600,1,1,0,30133001,SDERR") << 1 << 1 << 1 << "600" << 600
            << 2100 << 1 << OpenFace << 1 << OpenFace << 0 << 1 << CloseFace << 0 << 30133001
            << "30133001"
            << "SDERR" << 2 << "SD Card Err";
        QTest::newRow("no configuration file, Chinese")
            << QByteArray("$UDGSC,1,600,1,1,0,30133001,NOCFG") << 0 << 1 << 1 << "600" << 600
            << 2100 << 1 << OpenFace << 1 << OpenFace << 0 << 1 << CloseFace << 0 << 30133001
            << "30133001"
            << "NOCFG" << 3 << zh("无配置文件");
        QTest::newRow("no configuration file, English")
            << QByteArray("$UDGSC,1,600,1,1,0,30133001,NOCFG") << 1 << 1 << 1 << "600" << 600
            << 2100 << 1 << OpenFace << 1 << OpenFace << 0 << 1 << CloseFace << 0 << 30133001
            << "30133001"
            << "NOCFG" << 3 << "No cfg File";
        // Text that is not a number counts as 0: the mode becomes 1024 s, the interval 1024 and
        // the factory number 0. Logger state 0 is neither on nor off, so its count and face stay.
        // The factory text box still shows "id" as sent.
        QTest::newRow("fields that are not numbers")
            << QByteArray("$UDGSC,x,abc,y,z,w,id,U1") << 1 << 0 << 2 << "1024" << 1024 << 2524 << 5
            << Marker << 0 << CloseFace << 0 << 1 << CloseFace << 0 << 0 << "id"
            << "U1" << 0 << "Sync Successfully";
    }

    void sync()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, language);
        QFETCH(int, modeIndex);
        QFETCH(int, obsMode);
        QFETCH(QString, interval);
        QFETCH(int, obsInterval);
        QFETCH(int, cycle);
        QFETCH(int, oriCount);
        QFETCH(QString, oriFace);
        QFETCH(int, tridCount);
        QFETCH(QString, tridFace);
        QFETCH(int, display);
        QFETCH(int, realCount);
        QFETCH(QString, realFace);
        QFETCH(int, plotReset);
        QFETCH(int, factoryId);
        QFETCH(QString, fid);
        QFETCH(QString, uid);
        QFETCH(int, sdState);
        QFETCH(QString, box);

        language_flag = quint8(language);
        page->ui->comboBox_Mode->setCurrentIndex(1);
        // 9, 5 and 7 are values the sensor's answers do not lead to, so a field that was skipped
        // can be told from one that was set.
        senser_data.Obs_Mode = 9;
        senser_data.Factory_ID = 5;
        page->TridSamp_Count = 5;
        page->OriData_Count = 5;
        page->RealDis_Count = 5;
        page->SD_State = 7;
        realtime_display_flag = 5;
        for (QPushButton *b : {page->ui->pushButton_OriData, page->ui->pushButton_TridSamp,
                               page->ui->pushButton_RealDis})
            b->setStyleSheet(Marker);
        page->ui->textEdit_Inte->setPlainText("stale");
        page->ui->textEdit_FID->setPlainText("stale");
        page->ui->textEdit_UID->setPlainText("stale");
        page->ui->label_5->setStyleSheet(Marker);

        button("pushButton_Syn")->click();
        QCOMPARE(peer->readUntil("\r\n", 2000), QByteArray("$SDGSC,1*hh\r\n"));
        // Goes up with the press and must be back at 0 once the answer has been taken, as checked
        // at the end.
        QCOMPARE(int(page->Sync_Request), 1);
        QVERIFY(answer(framed(body)));

        const QList<ModalAnswerer::Seen> seen = boxesAfterAnswer(1);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().title, QStringLiteral("Message"));
        QCOMPARE(seen.first().text, box);

        QCOMPARE(page->ui->comboBox_Mode->currentIndex(), modeIndex);
        QCOMPARE(int(senser_data.Obs_Mode), obsMode);
        QCOMPARE(page->ui->textEdit_Inte->toPlainText(), interval);
        QCOMPARE(senser_data.Obs_Interval, obsInterval);
        QCOMPARE(int(cycle_length), cycle);
        QCOMPARE(int(page->OriData_Count), oriCount);
        QCOMPARE(page->ui->pushButton_OriData->styleSheet(), oriFace);
        QCOMPARE(int(page->TridSamp_Count), tridCount);
        QCOMPARE(page->ui->pushButton_TridSamp->styleSheet(), tridFace);
        QCOMPARE(realtime_display_flag, display);
        QCOMPARE(int(page->RealDis_Count), realCount);
        QCOMPARE(page->ui->pushButton_RealDis->styleSheet(), realFace);
        QCOMPARE(int(plot_reset_request), plotReset);
        QCOMPARE(senser_data.Factory_ID, factoryId);
        QCOMPARE(page->ui->textEdit_FID->toPlainText(), fid);
        QCOMPARE(page->ui->textEdit_UID->toPlainText(), uid);
        QCOMPARE(int(page->SD_State), sdState);
        // The green lamp stands for an answered sync, so it is expected for the card error rows as
        // well.
        QCOMPARE(page->ui->label_5->styleSheet(),
                 QStringLiteral("QLabel{image: url(:/LED_green.png);}"));
        QCOMPARE(int(page->Sync_Request), 0);
        QCOMPARE(int(page->Host_CMD_Package), int(Setting::NoAnswer));
    }

    void partialSyncReportLeavesTheRequestPending_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("word only") << QByteArray("$UDGSC");
        QTest::newRow("calibration report") << QByteArray("$UDMSC,SUCCE");
        // Everything but the seventh field, the user number. The sync rows above show that the
        // same sentence with it completes the request.
        QTest::newRow("six fields") << QByteArray("$UDGSC,1,600,1,1,0,30133001");
    }

    void partialSyncReportLeavesTheRequestPending()
    {
        // Nothing is reported as synchronised that did not send its identity.
        QFETCH(QByteArray, body);
        page->ui->textEdit_FID->setPlainText("30133001");
        button("pushButton_Syn")->click();
        QCOMPARE(peer->readUntil("\r\n", 2000), QByteArray("$SDGSC,1*hh\r\n"));
        QVERIFY(answer(framed(body)));
        // No box is expected, so there is nothing to wait for by count. This gives queued work its
        // chance to open one before the list is checked.
        QVERIFY(settle());
        QVERIFY(modal->seen().isEmpty());
        // The page must still be waiting for the sync, so a complete report that comes later can
        // finish it.
        QCOMPARE(int(page->Host_CMD_Package), int(Setting::SyncAnswer));
        QCOMPARE(int(page->Sync_Request), 1);
        QCOMPARE(page->ui->textEdit_FID->toPlainText(), QStringLiteral("30133001"));
        // The request has just been shown to be pending, so it is ended by hand before cleanup()
        // deletes the page.
        page->Sync_Request = 0;
        magcali_running = 0;
    }

    void syncAnswerSetsTheLoggerGuard()
    {
        // A card reported missing blocks the logger switch; a later report of a
        // normal card lets it send again.
        QVERIFY(answer(framed("$UDGSC,1,600,1,1,0,30133001,NOSD")));
        // No press was needed: the page still awaits the sync from opening the link, so the report
        // is taken as that answer.
        QCOMPARE(boxesAfterAnswer(1).size(), 1);
        button("pushButton_OriData")->click();
        QCOMPARE(boxesAfterAnswer(2).size(), 2);
        QCOMPARE(modal->seen().last().title, QStringLiteral("Warning"));
        // The warning alone would not prove that the switch was blocked. The line has to stay
        // silent as well.
        QVERIFY(peer->readFor(200).isEmpty());

        // Puts the page back into the waiting state without pressing the sync button, so no sync
        // command mixes with the logger command read below.
        page->Host_CMD_Package = Setting::SyncAnswer;
        QVERIFY(answer(framed("$UDGSC,1,600,2,1,0,30133001,ODV")));
        QCOMPARE(boxesAfterAnswer(3).size(), 3);
        // The second report gave the logger as 2, off, so this press asks for a start.
        button("pushButton_OriData")->click();
        // Compares just the first twelve characters, up to the comma after "star"; what follows
        // them is not this test's concern.
        QCOMPARE(peer->readUntil("\r\n", 2000).left(12), QByteArray("$SDODT,star,"));
        // This command gets no answer, so its mark is cleared by hand before the page goes away.
        page->CMD_Sent = 0;
    }
};

// The class uses Q_OBJECT inside a .cpp, so the moc include below has to stay. Without it the
// class's meta-object code would be missing at link time.
ODV_TEST_MAIN(ReportsTest)
#include "test_reports.moc"
