// The compass calibration window: its bar, message and ok button follow the
// calibration state once a second; the ok button asks before it closes.

#include "magcali.h"
#include "modal.h"
#include "senserdata.h"
#include "testenv.h"
#include "ui_magcali.h"

// Drives a Magcali window through its refresh slot and checks the widgets against the shared
// variables magcali_step, magcali_count and language_flag. The tests write those variables and
// call the slot themselves, so none of them waits for a timer. Step 1 is a running calibration, 2
// a success, 3 a failure and 0 idle. The last test clicks the button and answers the question box:
// Yes must hide the window and clear the calibration variables, No must leave both as they were.
class MagcaliTest : public QObject
{
    Q_OBJECT

private:
    // One refresh as the settings page's tick makes it.
    static void refresh(Magcali &window, quint8 step, quint8 count)
    {
        // Step and count must be in place before the call, because the slot takes no arguments and
        // works from the shared variables.
        magcali_step = step;
        magcali_count = count;
        window.Slot_FormCali_Function();
    }

private slots:
    // Runs before each data row as well, so a step, count or language left by one row cannot reach
    // the next.
    void init() { resetSharedState(); }
    void cleanup() { resetSharedState(); }

    void lookAfterConstruction()
    {
        Magcali window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Mag-Calibration"));
        QCOMPARE(window.ui->progressBar->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QVERIFY(!window.ui->progressBar->invertedAppearance());
        QVERIFY(window.ui->progressBar->styleSheet().contains("background-color: rgb( 80,255,60)"));
        QCOMPARE(window.ui->pushButton->text(), QStringLiteral("ok"));
    }

    void stepShowsState_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("okEnabled");

        // Before each row the calibration has run 30 s: the bar stands at 50.
        const QString rotateZh = QString::fromUtf8("开始校准，转动传感器");
        const QString rotateEn = QStringLiteral("Calibrate Start,Rotate ODV Device");
        QTest::newRow("running 1 s, Chinese") << 1 << 1 << 0 << 1 << rotateZh << false;
        // 3 * 1.67 is 5.01 and the fraction is dropped, giving 5. In the same way 59 gives 98.53
        // and shows 98, while 60 gives 100.2 and is held at 100.
        QTest::newRow("running 3 s, English") << 1 << 3 << 1 << 5 << rotateEn << false;
        QTest::newRow("running 59 s, English") << 1 << 59 << 1 << 98 << rotateEn << false;
        QTest::newRow("running 60 s, Chinese") << 1 << 60 << 0 << 100 << rotateZh << false;
        QTest::newRow("running 0 s after the wrap") << 1 << 0 << 1 << 0 << rotateEn << false;
        // A success fills the bar: it does not say "done" at a third.
        QTest::newRow("success, Chinese")
            << 2 << 75 << 0 << 100 << QString::fromUtf8("校准成功") << true;
        QTest::newRow("success, English")
            << 2 << 75 << 1 << 100 << QStringLiteral("Calibrate Successfully") << true;
        // A failure keeps the bar where the running step left it, at 50. Had it followed the count
        // of 40, it would stand at 66.
        QTest::newRow("failure, Chinese")
            << 3 << 40 << 0 << 50 << QString::fromUtf8("校准失败") << true;
        QTest::newRow("failure, English")
            << 3 << 40 << 1 << 50 << QStringLiteral("Calibrate Failed") << true;
    }

    void stepShowsState()
    {
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, language);
        QFETCH(int, bar);
        QFETCH(QString, message);
        QFETCH(bool, okEnabled);

        Magcali window;
        // Set after the window is built, so the message's language has to be picked by the refresh
        // and not by the constructor.
        language_flag = quint8(language);
        // 30 * 1.67 is 50.1, so the bar starts each row at 50, a value that success must raise and
        // failure must keep.
        refresh(window, 1, 30);
        QCOMPARE(window.ui->progressBar->value(), 50);
        // Puts the button in the opposite of the expected state, so the row passes only if the
        // refresh itself sets it.
        window.ui->pushButton->setEnabled(!okEnabled);

        refresh(window, quint8(step), quint8(count));
        QCOMPARE(window.ui->progressBar->value(), bar);
        QCOMPARE(window.ui->label_5->text(), message);
        QCOMPARE(window.ui->pushButton->isEnabled(), okEnabled);
        // Title and button text are the same in both languages; only the message is translated.
        QCOMPARE(window.windowTitle(), QStringLiteral("Mag-Calibration"));
        QCOMPARE(window.ui->pushButton->text(), QStringLiteral("ok"));
    }

    void barOverAWholeCount()
    {
        // Second by second through the full 8-bit count: the bar grows by 1.67
        // a second, stays full from the 60th second on and starts again at 0
        // when the count wraps.
        Magcali window;
        for (int second = 1; second <= 256; ++second) {
            // The cast turns 256 into 0, which is the wrap that the expected value below allows
            // for.
            refresh(window, 1, quint8(second));
            const int expected = second == 256 ? 0 : qMin(100, int(second * 1.67));
            QVERIFY2(window.ui->progressBar->value() == expected,
                     qPrintable(QStringLiteral("second %1: bar %2, expected %3")
                                    .arg(second)
                                    .arg(window.ui->progressBar->value())
                                    .arg(expected)));
        }
    }

    void idleChangesNothing()
    {
        Magcali window;
        language_flag = 1;
        refresh(window, 3, 20);
        const QString before = window.ui->label_5->text();
        const int bar = window.ui->progressBar->value();
        // Count 45 would move the bar to 75 if the idle step followed it. The message and the
        // enabled button must also stay as the failure step left them.
        refresh(window, 0, 45);
        QCOMPARE(window.ui->label_5->text(), before);
        QCOMPARE(window.ui->progressBar->value(), bar);
        QVERIFY(window.ui->pushButton->isEnabled());
    }

    void languageSwitchChangesMessageAtNextRefresh()
    {
        Magcali window;
        language_flag = 0;
        refresh(window, 2, 10);
        QCOMPARE(window.ui->label_5->text(), QString::fromUtf8("校准成功"));
        language_flag = 1;
        // Changing the flag alone touches no widget, so the old text stands until the slot runs
        // again.
        QCOMPARE(window.ui->label_5->text(), QString::fromUtf8("校准成功"));
        refresh(window, 2, 11);
        QCOMPARE(window.ui->label_5->text(), QStringLiteral("Calibrate Successfully"));
    }

    void okAsksBeforeClosing_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closes");

        const QString zh = QString::fromUtf8("是否关闭当前页面?");
        const QString en = QStringLiteral("Close the Mag-Calibration window?");
        QTest::newRow("Yes, Chinese") << 0 << int(QMessageBox::Yes) << zh << true;
        QTest::newRow("Yes, English") << 1 << int(QMessageBox::Yes) << en << true;
        QTest::newRow("No, Chinese") << 0 << int(QMessageBox::No) << zh << false;
        QTest::newRow("No, English") << 1 << int(QMessageBox::No) << en << false;
    }

    void okAsksBeforeClosing()
    {
        QFETCH(int, language);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, closes);

        Magcali window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        language_flag = quint8(language);
        magcali_running = 1;
        // Step 2 enables the button. Without it click() could do nothing, since Qt ignores clicks
        // on a disabled button, and no question would appear.
        refresh(window, 2, 42);

        // Created before the click, so that it is already there when the question box opens.
        ModalAnswerer modal{QMessageBox::StandardButton(answer)};
        window.ui->pushButton->click();
        QVERIFY(modal.waitFor(1));
        QCOMPARE(modal.seen().size(), 1);
        QCOMPARE(modal.seen().first().title, QStringLiteral("Warning"));
        QCOMPARE(modal.seen().first().text, question);

        QCOMPARE(window.isVisible(), !closes);
        // The values 2, 42 and 1 set above are all nonzero, so a variable that Yes fails to clear,
        // or that No clears by mistake, shows up here.
        QCOMPARE(int(magcali_step), closes ? 0 : 2);
        QCOMPARE(int(magcali_count), closes ? 0 : 42);
        QCOMPARE(int(magcali_running), closes ? 0 : 1);
    }
};

ODV_TEST_MAIN(MagcaliTest)
#include "test_magcali.moc"
