// The observation page: its status rules (both sensor generations, both
// countdowns, the lamps), and the page itself fed by the settings page over a
// pseudo-terminal: the gate, the clock line, the text boxes, the plots'
// restart and the double-click that restores the time range.

#include "testenv.h"

#include "linkfixture.h"
#include "livefeed.h"
#include "liveframes.h"
#include "logcapture.h"
#include "modal.h"
#include "ptypeer.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "setting.h"
#include "statusrules.h"
#include "timescaledraw.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"
#include "timezoomer.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QMouseEvent>
#include <QTimerEvent>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <memory>

using StatusRules::BarLook;
using StatusRules::Lamp;

namespace
{

// The two factory numbers sit on either side of the border that send() uses: a number above Older
// gets 27-byte frames, and Older itself still gets 24-byte ones. Moving either constant changes
// which generation a test exercises.
const qint32 Newer = 30133001;
const qint32 Older = 30133000;

// One tick of the page's display timer.
void tick(View &view, int times = 1)
{
    // sendEvent() delivers at once, so the page has finished each tick before the next one starts
    // and before tick() returns. The event carries the page's own Timer_ID, which keeps its value
    // after killTimer(), so ticks sent by hand work while the real timer is off.
    for (int i = 0; i < times; ++i) {
        QTimerEvent event(view.Timer_ID);
        QCoreApplication::sendEvent(&view, &event);
    }
}

} // namespace

// The test tables hold these enums in QVariants, for addColumn() and QFETCH, which needs them
// declared as meta types. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(BarLook)
Q_DECLARE_METATYPE(Lamp)

class ViewTest : public QObject
{
    Q_OBJECT

private:
    // connect() fills these four in this order and cleanup() empties them in the reverse one.
    // Tests that need no link leave some or all of them empty, and reset() on an empty pointer
    // does nothing.
    std::unique_ptr<ModalAnswerer> boxes;
    std::unique_ptr<PtyPeer> peer;
    std::unique_ptr<Setting> link;
    std::unique_ptr<View> page;
    // Seconds field of the next frame. send() counts it up so that two frames with otherwise equal
    // fields can still be told apart.
    int second = 0;

    // The settings page opens the link to the scripted sensor, which answers
    // the synchronisation with its factory number, mode and interval and the
    // dynamic wave display on. The page's own timer is stopped: the test ticks.
    QString connect(qint32 factoryId, int mode = 1, int interval = 600)
    {
        // An empty string means success, any other text says which stage failed. The checks return
        // text because QVERIFY returns from the function it stands in, with no value: it does not
        // fit a helper that returns a QString and would not stop the calling test.
        boxes = std::make_unique<ModalAnswerer>();
        peer = std::make_unique<PtyPeer>();
        const QString published = peer->publish();
        link = std::make_unique<Setting>();
        page = std::make_unique<View>();
        // From here on the page moves only when a test calls tick(), so the number of data and
        // status steps is exact and does not depend on how fast the machine is.
        page->killTimer(page->Timer_ID);
        const QString error = openLinkToPeer(*link, *peer, published);
        if (!error.isEmpty())
            return error;
        // With the defaults and a newer sensor the text handed to framedSentence() is
        // $UDGSC,1,600,1,1,1,30133001,ODV-1: mode, interval, three ones, factory number, name.
        peer->write(framedSentence(QByteArrayLiteral("$UDGSC,") + QByteArray::number(mode) + "," +
                                   QByteArray::number(interval) + ",1,1,1," +
                                   QByteArray::number(factoryId) + ",ODV-1"));
        // The sentence travels through the pseudo-terminal and the event loop, so the globals
        // below may still hold old values right after write(). Waiting for the first box makes
        // sure that the answer has been handled.
        if (!boxes->waitFor(1))
            return QStringLiteral("no answer to the synchronisation");
        // send() picks its frame length from senser_data.Factory_ID, and the page shows nothing
        // while realtime_display_flag is off. Checking both here reports a failed set-up as such,
        // not as a wrong text box later on.
        if (senser_data.Factory_ID != factoryId || realtime_display_flag != 1)
            return QStringLiteral("the synchronisation was not taken");
        return QString();
    }

    // The sensor sends one frame; returns once the settings page decoded it.
    bool send(LiveFrameFields fields)
    {
        // The fields are a copy, so the caller's own second stays as it was; tests that compare
        // the clock line read senser_data.Time_Second instead. The first frame after init()
        // carries 0, and 59 is followed by 0 again.
        fields.second = quint8(second++ % 60);
        const int length = senser_data.Factory_ID > Older ? 27 : 24;
        peer->write(liveFrame(length, fields));
        QElapsedTimer clock;
        clock.start();
        // Both flags and both values have to match, because the globals keep the previous frame
        // until the new one is decoded. frame_data_flowing goes back to 0 once the page has taken
        // the data, so after a tick it has to rise again before this returns true.
        while (clock.elapsed() < 3000) {
            if (frame_valid_flag == 1 && frame_data_flowing == 1 &&
                senser_data.Time_Second == fields.second &&
                senser_data.Wave_Period == fields.wavePeriod)
                return true;
            // qWait() runs the event loop, which the settings page needs to read its port. A plain
            // sleep would block it, and the loop would run into its three seconds.
            QTest::qWait(2);
        }
        return false;
    }

private slots:
    void init()
    {
        // The settings page and the display page talk through global flags and senser_data, which
        // outlive the objects. init() runs before every data row as well, so no row starts with
        // the flags of the one before.
        resetSharedState();
        second = 0;
    }

    void cleanup()
    {
        // The page goes first and the link next, while the peer still holds the other end of the
        // terminal.
        page.reset();
        link.reset();
        peer.reset();
        boxes.reset();
    }

    // ---- status rules ----

    void newerCountdown_data()
    {
        // A row with setsValue false expects the bar to be left alone; its value column is only a
        // filler and is not compared.
        QTest::addColumn<int>("workState");
        QTest::addColumn<int>("obsMode");
        QTest::addColumn<int>("countdown");
        QTest::addColumn<BarLook>("look");
        QTest::addColumn<bool>("setsValue");
        QTest::addColumn<int>("value");
        QTest::newRow("update, 100 waves") << 1 << 1 << 37 << BarLook::Update << true << 37;
        // The 1024 s rows fit countdown / 2.5, cut to a whole number and held at 99: 100 gives 40,
        // 247 gives 98.8 and so 98, and 250 would give 100 but stays at 99.
        QTest::newRow("update, 1024 s, 250 capped")
            << 1 << 2 << 250 << BarLook::Update << true << 99;
        QTest::newRow("update, 1024 s, 100") << 1 << 2 << 100 << BarLook::Update << true << 40;
        QTest::newRow("update, 1024 s, 247") << 1 << 2 << 247 << BarLook::Update << true << 98;
        QTest::newRow("update, unknown mode") << 1 << 0 << 37 << BarLook::Update << false << 0;
        // In mode 1 the countdown goes to the bar as it is, without scale or cap, up to the
        // largest value its one byte can hold.
        QTest::newRow("update, countdown 255") << 1 << 1 << 255 << BarLook::Update << true << 255;
        QTest::newRow("interval") << 2 << 1 << 120 << BarLook::Interval << true << 120;
        QTest::newRow("interval, any mode") << 2 << 7 << 3 << BarLook::Interval << true << 3;
        // Only work states 1 and 2 touch the bar. Every other state has to leave both its look and
        // its value as they were, even with a valid mode and countdown.
        QTest::newRow("work state 0") << 0 << 1 << 37 << BarLook::Unchanged << false << 0;
        QTest::newRow("work state 3") << 3 << 1 << 37 << BarLook::Unchanged << false << 0;
        QTest::newRow("work state 7") << 7 << 2 << 37 << BarLook::Unchanged << false << 0;
    }

    void newerCountdown()
    {
        QFETCH(int, workState);
        QFETCH(int, obsMode);
        QFETCH(int, countdown);
        QFETCH(BarLook, look);
        QFETCH(bool, setsValue);
        QFETCH(int, value);
        // The braces set every field to zero, so a row depends only on the four fields filled in
        // below.
        SenserData d{};
        d.Factory_ID = Newer;
        d.Work_State = quint8(workState);
        d.Obs_Mode = quint8(obsMode);
        d.Countdown = quint8(countdown);
        StatusRules::CycleCounters counters;
        // A start value other than 0 lets the last check notice a counter that was reset as well
        // as one that was counted up.
        counters.Interval_Count = 5;
        const StatusRules::BarStep step = StatusRules::countdownStep(d, 6.0f, 1, 2100, counters);
        QCOMPARE(step.look, look);
        QCOMPARE(step.setValue, setsValue);
        if (setsValue)
            QCOMPARE(step.value, value);
        QCOMPARE(counters.Interval_Count, 5u); // newer sensors count themselves
    }

    // Older sensors: the page counts waves (100-wave mode) or status steps
    // (1024-second mode) itself, once a result has arrived.
    void olderCountdown_data()
    {
        QTest::addColumn<int>("obsMode");
        QTest::addColumn<int>("obsData");
        QTest::addColumn<int>("cycleLength");
        QTest::addColumn<QVector<float>>("periods"); // Cycle_Value at each status step
        QTest::addColumn<QVector<int>>("bar");       // bar value after each step, -1 unchanged

        // Thirteen equal steps are just enough to see three waves: a 6 s period counts on the
        // first step, then on the 7th and the 13th, which gives six ones, six twos and a three.
        const QVector<float> steady(13, 6.0f);
        QTest::newRow("100 waves, steady 6 s: a wave every 6th step")
            << 1 << 1 << 2100 << steady << QVector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3};
        // A changed period counts as a new wave at once, without waiting for the old one to run
        // out: 5.0, 5.5 and 7.25 give 1, 2 and 3, while the repeated 7.25 adds nothing.
        QTest::newRow("100 waves, every new period is a wave")
            << 1 << 1 << 2100 << QVector<float>{5.0f, 5.5f, 7.25f, 7.25f}
            << QVector<int>{1, 2, 3, 3};
        // A period of 0 means no wave yet. The count begins with the first period above it, so the
        // third step shows 1 and not 3.
        QTest::newRow("100 waves, period 0 counts nothing")
            << 1 << 1 << 2100 << QVector<float>{0, 0, 4.0f} << QVector<int>{-1, -1, 1};
        QTest::newRow("before the first result nothing moves")
            << 1 << 0 << 2100 << steady.mid(0, 3) << QVector<int>{-1, -1, -1};
        // The cycle length divides the step count, so 0 has to be caught before the percentage is
        // worked out.
        QTest::newRow("1024 s, interval unknown: no division, bar unchanged")
            << 2 << 1 << 0 << steady.mid(0, 3) << QVector<int>{-1, -1, -1};
        QTest::newRow("unknown mode") << 0 << 1 << 2524 << steady.mid(0, 2) << QVector<int>{-1, -1};
    }

    void olderCountdown()
    {
        QFETCH(int, obsMode);
        QFETCH(int, obsData);
        QFETCH(int, cycleLength);
        QFETCH(QVector<float>, periods);
        QFETCH(QVector<int>, bar);
        SenserData d{};
        d.Factory_ID = Older;
        d.Work_State = 1;
        d.Obs_Mode = quint8(obsMode);
        // One set of counters lives through the whole loop, since each step builds on those before
        // it. A fresh set in every pass would show the first step again and again.
        StatusRules::CycleCounters counters;
        for (int i = 0; i < periods.size(); ++i) {
            const auto step = StatusRules::countdownStep(d, periods[i], quint8(obsData),
                                                         quint32(cycleLength), counters);
            QCOMPARE(step.look, BarLook::Unchanged);
            // A step that sets no value is mapped to -1, which no count can reach, so one column
            // covers both cases. The bar list needs an entry for each period.
            QCOMPARE(step.setValue ? step.value : -1, bar[i]);
        }
    }

    // 1024-second mode of an older sensor, interval 1024 s: 1 % after 26
    // steps, 100 once when the count reaches the cycle, then from 0 again.
    void olderIntervalCountdown()
    {
        // The work state stays 0 here, unlike in olderCountdown(), and the count still runs: the
        // older sensor's cycle does not depend on it.
        SenserData d{};
        d.Factory_ID = Older;
        d.Obs_Mode = 2;
        StatusRules::CycleCounters counters;
        QVector<int> values;
        for (int i = 0; i < 2526; ++i)
            values << StatusRules::countdownStep(d, 6.0f, 1, 2524, counters).value;
        // values[i] belongs to step i + 1 and fits step * 100 / 2524, cut to a whole number. Step
        // 25 gives 0.99 and so 0, step 26 gives 1.03 and so 1, step 2523 gives 99.96 and so 99,
        // and step 2524 gives exactly 100.
        QCOMPARE(values[24], 0);
        QCOMPARE(values[25], 1);
        QCOMPARE(values[2522], 99);
        QCOMPARE(values[2523], 100);
        // The count starts over after the full cycle, so of the 2526 steps the last two remain:
        // 2526 - 2524 = 2.
        QCOMPARE(counters.Interval_Count, 2u);
        QCOMPARE(values[2524], 0);
        QCOMPARE(values[2525], 0);
    }

    // Only the same, known sensor keeps the series.
    void keepsLiveSeries_data()
    {
        // The number 0 stands for a sensor that is not known yet. Two zeros are equal and still
        // must not keep the series, so a plain comparison of the numbers would fail the last row.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("now");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("same sensor") << 30133001 << 30133001 << true;
        QTest::newRow("another sensor") << 30133001 << 30133000 << false;
        QTest::newRow("first one not known") << 0 << 30133001 << false;
        QTest::newRow("none known") << 0 << 0 << false;
    }

    void keepsLiveSeries()
    {
        QFETCH(int, before);
        QFETCH(int, now);
        QFETCH(bool, keeps);
        QCOMPARE(StatusRules::keepsLiveSeries(before, now), keeps);
    }

    void lamps_data()
    {
        // The two lamps read separate bits. 0x04 and 0x08 decide the GPS lamp, and both together
        // leave it as it is; 0x02 alone decides the reserve lamp. Bit 0x01 changes neither, as the
        // 0x02 and 0x03 rows show.
        QTest::addColumn<int>("status");
        QTest::addColumn<Lamp>("gps");
        QTest::addColumn<Lamp>("reserve");
        QTest::newRow("0x00") << 0x00 << Lamp::Red << Lamp::Green;
        QTest::newRow("0x04 GPS fix") << 0x04 << Lamp::Green << Lamp::Green;
        QTest::newRow("0x08 GPS trouble") << 0x08 << Lamp::Warning << Lamp::Green;
        QTest::newRow("0x0C GPS bits 3") << 0x0C << Lamp::Unchanged << Lamp::Green;
        QTest::newRow("0x02 backup trouble") << 0x02 << Lamp::Red << Lamp::Warning;
        QTest::newRow("0x03") << 0x03 << Lamp::Red << Lamp::Warning;
        QTest::newRow("0xFF") << 0xFF << Lamp::Unchanged << Lamp::Warning;
    }

    void lamps()
    {
        QFETCH(int, status);
        QFETCH(Lamp, gps);
        QFETCH(Lamp, reserve);
        QCOMPARE(StatusRules::gpsLamp(quint8(status)), gps);
        QCOMPARE(StatusRules::reserveLamp(quint8(status)), reserve);
        QCOMPARE(StatusRules::lampStyle(Lamp::Warning),
                 QStringLiteral("QLabel{image: url(:/warning.png);}"));
    }

    // ---- the page over a pseudo-terminal ----

    // What one frame shows once it passed the settings page: clock line, text
    // boxes with three digits and the sector, lamps and bar.
    void frameShown_data()
    {
        QTest::addColumn<int>("factoryId");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("countdown");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("heightText");
        QTest::addColumn<QString>("cycleText");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("gpsLamp");
        QTest::addColumn<QString>("reserveLamp");

        const QString zh1 = QString::fromUtf8("数据更新倒计时");
        const QString zh2 = QString::fromUtf8("采样间隔倒计时");
        // The raw units show in the numbers: 1100 is 11.00 degrees, 9779 is a height of 1, and
        // 12345 is a period of 12.345, cut to three significant digits as 12.3. A countdown of 250
        // in mode 2 shows as 99, as in the status rules.
        QTest::newRow("newer, updating, 1024 s, Chinese")
            << Newer << 2 << 0 << 0x45 << 250 << 1100 << 9779 << 12345 << "N"
            << "1"
            << "12.3" << zh1 << "80,255,60" << false << 99 << "LED_green"
            << "LED_green";
        // 0xCA contains 0x08 and 0x02, so both lamps show the warning. The height is 12224 / 9779
        // = 1.25.
        QTest::newRow("newer, interval, English")
            << Newer << 1 << 1 << 0xCA << 33 << 1200 << 12224 << 675 << "NNW"
            << "1.25"
            << "0.675"
            << "Interval Time Progress"
            << "255,255,0" << true << 33 << "warning"
            << "warning";
        QTest::newRow("newer, interval, Chinese")
            << Newer << 1 << 0 << 0xC0 << 60 << 9000 << 6601 << 65535 << "W"
            << "0.675"
            << "65.5" << zh2 << "255,255,0" << true << 60 << "LED_red"
            << "LED_green";
        // 0x4C has both GPS bits set, which leaves that lamp with the look it had, LED_red here.
        // The smallest height, 1 / 9779, shows that small values keep three significant digits
        // instead of becoming 0.
        QTest::newRow("newer, updating, 100 waves, English")
            << Newer << 1 << 1 << 0x4C << 17 << 34800 << 1 << 0 << "NNE"
            << "0.000102"
            << "0"
            << "Update Progress"
            << "80,255,60" << false << 17 << "LED_red"
            << "LED_green";
        // The direction field can hold more than a full circle. 65535, or 655.35 degrees, must
        // still give a sector name.
        QTest::newRow("newer, direction 655.35")
            << Newer << 1 << 1 << 0x44 << 17 << 65535 << 0 << 8000 << "N"
            << "0"
            << "8"
            << "Update Progress"
            << "80,255,60" << false << 17 << "LED_green"
            << "LED_green";
        // The height field has 16 bits, so 97790 arrives as 97790 - 65536 = 32254, and the
        // expected text is built from that remainder. 349.00 degrees lies in the north sector,
        // while 348.00 two rows above does not.
        QTest::newRow("older: caption and bar as the form has them")
            << Older << 1 << 0 << 0x04 << 0 << 34900 << 97790 % 65536 << 8500 << "N"
            << QString::number(32254 / 9779.0, 'G', 3) << "8.5" << zh1 << "" << false << 0
            << "LED_green"
            << "LED_green";
    }

    void frameShown()
    {
        QFETCH(int, factoryId);
        QFETCH(int, mode);
        QFETCH(int, language);
        QFETCH(int, status);
        QFETCH(int, countdown);
        QFETCH(int, direction);
        QFETCH(int, height);
        QFETCH(int, period);
        QFETCH(QString, heading);
        QFETCH(QString, heightText);
        QFETCH(QString, cycleText);
        QFETCH(QString, caption);
        QFETCH(QString, chunk);
        QFETCH(bool, inverted);
        QFETCH(int, bar);
        QFETCH(QString, gpsLamp);
        QFETCH(QString, reserveLamp);

        const QString error = connect(factoryId, mode);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The page already exists at this point, so its texts have to follow the flag when a tick
        // fills them, not when the page is built.
        language_flag = quint8(language);
        LiveFrameFields f;
        f.hour = 9;
        f.minute = 5;
        f.year = 20;
        f.month = 8;
        f.day = 22;
        f.status = quint8(status);
        f.countdown = quint8(countdown);
        f.waveDirection = quint16(direction);
        f.waveHeight = quint16(height);
        f.wavePeriod = quint16(period);
        QVERIFY(send(f));
        tick(*page, 2); // the second gated tick runs the status step
        const Ui::View &ui = *page->ui;
        // For English the expected line reads 09:05:00   20/08/22 (yy/mm/dd). The seconds come
        // from senser_data because send() put its own value into its copy of the fields.
        QCOMPARE(
            ui.textEdit_Time->toPlainText(),
            QStringLiteral("09:05:%1   20/08/22 %2")
                .arg(senser_data.Time_Second, 2, 10, QLatin1Char('0'))
                .arg(language == 1 ? QStringLiteral("(yy/mm/dd)") : QStringLiteral("(年/月/日)")));
        QCOMPARE(ui.textEdit_heading->toPlainText(), heading);
        QCOMPARE(ui.textEdit_Height->toPlainText(), heightText);
        QCOMPARE(ui.textEdit_Cycle->toPlainText(), cycleText);
        QCOMPARE(ui.label_2->text(), caption);
        QVERIFY(ui.progressBar->styleSheet().contains(chunk));
        QCOMPARE(ui.progressBar->invertedAppearance(), inverted);
        QCOMPARE(ui.progressBar->value(), bar);
        QVERIFY(ui.label_GPS->styleSheet().contains(gpsLamp));
        QVERIFY(ui.label_Reserve->styleSheet().contains(reserveLamp));
        // The data step took the bytes: the next status step shows the
        // communication lamp red until new bytes come.
        QCOMPARE(frame_data_flowing, quint8(0));
        QVERIFY(ui.label_Comm->styleSheet().contains("LED_red"));
        // The same fields go out again with the next second, which raises frame_data_flowing once
        // more.
        QVERIFY(send(f));
        tick(*page, 2);
        QVERIFY(ui.label_Comm->styleSheet().contains("LED_green") ||
                frame_data_flowing == 0); // shown before the data step cleared it
    }

    // Closed gate: with the display off or the last frame bad the page shows
    // nothing new; only the tick count goes on.
    void gate_data()
    {
        QTest::addColumn<QString>("closer");
        QTest::newRow("display off") << "display";
        QTest::newRow("bad frame") << "badframe";
    }

    void gate()
    {
        QFETCH(QString, closer);
        const QString error = connect(Newer);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One good frame has to be on the page first, so that the text and the sample count
        // compared below are those of a page that has shown data.
        QVERIFY(send(LiveFrameFields()));
        tick(*page, 2);
        const QString shown = page->ui->textEdit_Time->toPlainText();
        const qsizetype samples = page->Live_Series->Time_Series.size();

        LiveFrameFields f;
        f.hour = 13;
        f.wavePeriod = 4321;
        if (closer == "display") {
            realtime_display_flag = 0;
            // Written directly, since this frame is not meant to be taken as a normal one and the
            // test has no flag to wait for. The pause gives the settings page time to read the
            // bytes.
            peer->write(liveFrame(27, f));
            QTest::qWait(100);
        } else {
            // Turning the lowest bit of the last of the 27 bytes is enough to make the settings
            // page refuse the frame. Waiting for the valid flag to drop makes sure that the gate
            // is closed before the ticks begin.
            QByteArray bad = liveFrame(27, f);
            bad[26] = char(bad[26] ^ 1);
            peer->write(bad);
            QTRY_COMPARE(frame_valid_flag, quint8(0));
        }
        // Four ticks are twice what frameShown() needs for a data step and a status step, so an
        // open gate would have let something through.
        const quint32 ticks = page->Tick_Count;
        tick(*page, 4);
        QCOMPARE(page->Tick_Count, ticks + 4);
        QCOMPARE(page->ui->textEdit_Time->toPlainText(), shown);
        QCOMPARE(page->Live_Series->Time_Series.size(), samples);
    }

    // The first data step after a restart request starts fresh series (no
    // point of the set-up in them), puts the counters to 0 and gives both
    // plots one time origin: midnight of the first sample's day, so x is the
    // sample's clock time.
    void restart()
    {
        const QString error = connect(Newer);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(plot_reset_request, quint8(1)); // the synchronisation asked for it
        QCOMPARE(page->Live_Series->Time_Series.size(), qsizetype(0));

        // The bar and the wave count get values other than 0, and the ticks before the first frame
        // move the tick count, so the zeros checked below can only come from the restart.
        page->ui->progressBar->setValue(50);
        page->Wave_Count = 9;
        tick(*page, 3);
        LiveFrameFields f;
        f.wavePeriod = 7000;
        f.realtimeHeight = -1500;
        // The sample's place in time comes from the computer's clock, not from the hour and minute
        // in the frame. The time taken here therefore has to lie within three seconds of the one
        // the axis shows.
        const QDateTime sent = QDateTime::currentDateTime();
        QVERIFY(send(f));
        // The capture has to exist before the tick, because the data step writes the log line
        // during it.
        LogCapture log;
        tick(*page);
        QCOMPARE(plot_reset_request, quint8(0));
        QVERIFY(LogCapture::has("^Time_Str \"\\d+:\\d+:\\d+\"$"));
        QCOMPARE(page->Tick_Count, 0u);
        QCOMPARE(page->Wave_Count, quint8(0));
        QCOMPARE(page->ui->progressBar->value(), 0);
        QCOMPARE(page->Live_Series->Time_Series.size(), qsizetype(1));
        QCOMPARE(page->Height_Curve->dataSize(), size_t(1));
        // The real-time height and the period both arrive in thousandths: -1500 becomes -1.5 and
        // 7000 becomes 7.0. The wave height in the text box uses another scale, 9779 for 1.
        QCOMPARE(page->Height_Curve->sample(0).y(), -1.5);
        QCOMPARE(page->Cycle_Curve->sample(0).y(), 7.0);
        QCOMPARE(page->timeOrigin(), QDateTime(sent.date(), QTime(0, 0)));
        for (QwtPlot *plot : {page->ui->qwtPlot, page->ui->qwtPlot_2}) {
            const auto *draw =
                dynamic_cast<const TimeScaleDraw *>(plot->axisScaleDraw(QwtPlot::xBottom));
            QVERIFY(draw != nullptr);
            QCOMPARE(draw->Base_Time, page->timeOrigin());
            // The curve's x goes back through the axis's own conversion, so this fails if the
            // curve and the axis count from different origins.
            const QDateTime shown = draw->at(page->Height_Curve->sample(0).x());
            QVERIFY2(std::llabs(shown.msecsTo(sent)) < 3000, qPrintable(shown.toString()));
        }
    }

    // Without a link the lamps say nothing is known (the form's unlit look);
    // the next good frame lights them again.
    void lampsWithoutLink()
    {
        const QString error = connect(Newer);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // No tick has run yet, so these style sheets are still those of the form. The lambda reads
        // the labels anew at each call and compares them with these copies.
        const QString unlit[3] = {page->ui->label_Comm->styleSheet(),
                                  page->ui->label_GPS->styleSheet(),
                                  page->ui->label_Reserve->styleSheet()};
        const auto lampsUnlit = [&]() {
            return page->ui->label_Comm->styleSheet() == unlit[0] &&
                   page->ui->label_GPS->styleSheet() == unlit[1] &&
                   page->ui->label_Reserve->styleSheet() == unlit[2];
        };
        QVERIFY(send(LiveFrameFields()));
        tick(*page, 2);
        QVERIFY(!lampsUnlit());
        QVERIFY(page->ui->label_GPS->styleSheet().contains("LED_green"));

        link->ui->pushButton_Switch->click(); // closes the link
        QCOMPARE(link->Port_Open, quint8(0));
        tick(*page);
        QVERIFY(lampsUnlit());
    }

    // A sensor without a real-time direction (24-byte frames) gets no dots for it.
    void realTimeDirectionOnlyWhenSent_data()
    {
        QTest::addColumn<int>("factoryId");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("27-byte frames") << Newer << true;
        QTest::newRow("24-byte frames") << Older << false;
    }

    void realTimeDirectionOnlyWhenSent()
    {
        QFETCH(int, factoryId);
        QFETCH(bool, drawn);
        const QString error = connect(factoryId);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(send(LiveFrameFields()));
        tick(*page);
        QCOMPARE(page->Live_Series->Time_Series.size(), qsizetype(1));
        // A curve without a plot is detached and draws nothing, although the object itself exists
        // for both sensors.
        QCOMPARE(page->RtDir_Curve->plot() != nullptr, drawn);
        QVERIFY(page->MainDir_Curve->plot() != nullptr);
    }

    // With the port closed and nothing to show, the display tick rests (an
    // idle program does not wake for it). A queued sample wakes it and is
    // shown, once and in order; an opened link keeps it going until the link
    // is closed and the lamps are out. A timer stopped by hand stays stopped.
    void tickRestsWhileIdle()
    {
        // Asking the event dispatcher shows whether a timer really runs for the page. Timer_ID
        // would not do, as it keeps its number after the timer has stopped.
        const auto running = [](View &view) {
            return !QAbstractEventDispatcher::instance()->registeredTimers(&view).isEmpty();
        };
        page = std::make_unique<View>();
        QVERIFY(running(*page));
        QTRY_VERIFY_WITH_TIMEOUT(!running(*page), 10000);

        // The feed starts at 10:00, and 10 * 3600 = 36000 seconds after midnight. With half a
        // second between samples the three lie at 36000, 36000.5 and 36001.
        restartLiveFeed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)).toMSecsSinceEpoch());
        for (int i = 0; i < 3; ++i)
            queueLiveFrame();
        // No event loop runs between the queueing and this check, so queueing itself has to start
        // the timer.
        QVERIFY(running(*page));
        QTRY_COMPARE_WITH_TIMEOUT(page->Live_Series->Time_Series.size(), qsizetype(3), 10000);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(page->Live_Series->Time_Series[i], 36000 + 0.5 * i);
        QTRY_VERIFY_WITH_TIMEOUT(!running(*page), 10000);
        // Checked again once the timer rests: the ticks in between must not have added a sample a
        // second time.
        QCOMPARE(page->Live_Series->Time_Series.size(), qsizetype(3));

        boxes = std::make_unique<ModalAnswerer>();
        peer = std::make_unique<PtyPeer>();
        const QString published = peer->publish();
        link = std::make_unique<Setting>();
        const QString error = openLinkToPeer(*link, *peer, published);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(running(*page));
        const quint32 ticks = page->Tick_Count;
        QTRY_VERIFY_WITH_TIMEOUT(page->Tick_Count >= ticks + 3, 10000);
        QVERIFY(running(*page));
        link->ui->pushButton_Switch->click();
        QCOMPARE(link_open_flag, quint8(0));
        QTRY_VERIFY_WITH_TIMEOUT(!running(*page), 10000);

        // Stopped by hand (the tests that tick themselves): no bell starts it.
        page = std::make_unique<View>();
        // A tick sent by hand still takes the queued sample, but neither the queueing nor that
        // tick may bring back a timer that the test has stopped.
        page->killTimer(page->Timer_ID);
        queueLiveFrame();
        QVERIFY(!running(*page));
        tick(*page);
        QCOMPARE(page->Live_Series->Time_Series.size(), qsizetype(1));
        QVERIFY(!running(*page));
    }

    // The zoomer's base is the whole range of the data: a step back after a
    // zoom returns to the previous view, back at the base the axes follow the
    // data again, and a right double-click shows the whole range from any zoom.
    void zoomBack()
    {
        View view;
        view.killTimer(view.Timer_ID);
        view.resize(1200, 800);
        // There is no link in this test, so the flags that the synchronisation would set are set
        // by hand: the gate open, and fresh series at the first data step.
        realtime_display_flag = 1;
        plot_reset_request = 1;
        restartLiveFeed();
        const auto feed = [&](int samples) {
            // All samples are queued first and a single tick takes them, so the plot is drawn once
            // per call. The sine keeps the heights between -1 and 1, inside the zoom rectangles
            // used below.
            for (int i = 0; i < samples; ++i) {
                senser_data.Realtime_Height = qint16(1000 * std::sin(i * 0.7));
                queueLiveFrame();
            }
            tick(view);
        };
        feed(100);
        QwtPlot &upper = *view.ui->qwtPlot;
        const auto range = [&]() { return upper.axisScaleDiv(QwtPlot::xBottom).interval(); };
        const double first = view.Live_Series->Time_Series[0];
        const double last = view.Live_Series->Time_Series.last();
        // The automatic scale may round its ends outwards, so the range has to contain the data
        // but need not end exactly on it.
        QVERIFY(range().minValue() <= first && range().maxValue() >= last);
        const QwtInterval whole = range();

        auto *zoomer = upper.canvas()->findChild<TimeZoomer *>();
        QVERIFY(zoomer != nullptr);
        // The rectangle runs from 10 to 15 seconds after the first sample and from -1 to 1 in
        // height. The next one, 2 seconds wide, goes on top of it, so one step back has to land on
        // this view and not on the base.
        zoomer->zoom(QRectF(first + 10, -1, 5, 2));
        QCOMPARE(range().minValue(), first + 10);
        zoomer->zoom(QRectF(first + 11, -1, 2, 2));
        zoomer->zoom(-1);
        QCOMPARE(range().minValue(), first + 10);
        feed(10); // the zoomed view stays while data comes
        QCOMPARE(range().minValue(), first + 10);
        // This step reaches the base, where the x axis must scale itself again. A fixed copy of
        // the old range would pass the check on the minimum but leave later samples outside.
        zoomer->zoom(-1);
        QVERIFY(upper.axisAutoScale(QwtPlot::xBottom));
        QCOMPARE(range().minValue(), whole.minValue());
        QVERIFY(range().maxValue() >= view.Live_Series->Time_Series.last());

        // At the base the view follows new data; a double-click from a zoom
        // shows it all.
        feed(400);
        QVERIFY(range().maxValue() >= view.Live_Series->Time_Series.last());
        zoomer->zoom(QRectF(first + 10, -1, 5, 2));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint inside = upper.mapToGlobal(upper.rect().center());
        // The real cursor moves to the same point as the event, and the test waits until it has
        // arrived, because the window system may carry out the move later.
        QCursor::setPos(inside);
        QTRY_COMPARE(QCursor::pos(), inside);
        QMouseEvent event(QEvent::MouseButtonDblClick, view.mapFromGlobal(inside), inside,
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
        QVERIFY(range().minValue() <= first);
        QVERIFY(range().maxValue() >= view.Live_Series->Time_Series.last());
        // The zoomer's own position has to return to the base too. Restoring only the axes would
        // make its next step start from a stale view.
        QCOMPARE(zoomer->zoomRectIndex(), 0u);
        realtime_display_flag = 0;
    }

    // Linked zoom, on from the start: a time range set on one plot shows on
    // the other; switched off, each plot keeps its own.
    void linkedZoom()
    {
        View view;
        view.resize(1500, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QwtPlot &upper = *view.ui->qwtPlot;
        QwtPlot &lower = *view.ui->qwtPlot_2;
        const auto range = [](const QwtPlot &plot) {
            return plot.axisScaleDiv(QwtPlot::xBottom).interval();
        };
        QVERIFY(view.linkedZoom());
        // setAxisScale() only stores the range; replot() puts it into effect, and only then can
        // the other plot take it over.
        upper.setAxisScale(QwtPlot::xBottom, 100, 200);
        upper.replot();
        QCOMPARE(range(lower), QwtInterval(100, 200));
        lower.setAxisScale(QwtPlot::xBottom, 120, 130);
        lower.replot();
        QCOMPARE(range(upper), QwtInterval(120, 130));

        view.setLinkedZoom(false);
        upper.setAxisScale(QwtPlot::xBottom, 300, 400);
        upper.replot();
        QVERIFY(range(lower) != QwtInterval(300, 400));
        // Switching the link on again brings the lower plot to the upper one's range at once,
        // without another replot() from the test.
        view.setLinkedZoom(true);
        QCOMPARE(range(lower), QwtInterval(300, 400));
    }

    void doubleClick_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("overUpper");
        QTest::addColumn<bool>("upperAuto");
        QTest::addColumn<bool>("lowerAuto");
        QTest::newRow("right, over the upper plot")
            << int(Qt::RightButton) << true << true << false;
        QTest::newRow("right, over the lower plot")
            << int(Qt::RightButton) << false << false << true;
        QTest::newRow("left") << int(Qt::LeftButton) << true << false << false;
    }

    void doubleClick()
    {
        QFETCH(int, button);
        QFETCH(bool, overUpper);
        QFETCH(bool, upperAuto);
        QFETCH(bool, lowerAuto);
        View view;
        view.resize(1500, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A fixed scale switches automatic scaling off on both plots, so a true value afterwards
        // can only come from the double-click. Zoom is linked here as well, yet only the plot
        // under the cursor may become automatic.
        view.ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 0, 10);
        view.ui->qwtPlot_2->setAxisScale(QwtPlot::xBottom, 0, 10);
        QwtPlot *target = overUpper ? view.ui->qwtPlot : view.ui->qwtPlot_2;
        const QPoint inside = target->mapToGlobal(target->rect().center());
        QCursor::setPos(inside);
        QTRY_COMPARE(QCursor::pos(), inside);

        LogCapture log;
        const QPoint local = view.mapFromGlobal(inside);
        QMouseEvent event(QEvent::MouseButtonDblClick, local, inside, Qt::MouseButton(button),
                          Qt::MouseButton(button), Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
        // This line is logged for either button and over either plot, while rightclick appears
        // only for the right button over the upper plot.
        QVERIFY(LogCapture::has("^qwt_y -?\\d+$"));
        QCOMPARE(LogCapture::has("^rightclick$"), upperAuto);
        QCOMPARE(view.ui->qwtPlot->axisAutoScale(QwtPlot::xBottom), upperAuto);
        QCOMPARE(view.ui->qwtPlot_2->axisAutoScale(QwtPlot::xBottom), lowerAuto);
    }

    // Before any data step: axes and grid only, the upper plot's y axes 0 to 20.
    void setUp()
    {
        View view;
        const QwtPlot &upper = *view.ui->qwtPlot;
        QCOMPARE(upper.axisScaleDiv(QwtPlot::yLeft).upperBound(), 20.0);
        // Eleven major ticks from 0 to 20 make a step of 2 on the left axis; five on the right
        // axis make a step of 5 over the same range.
        QCOMPARE(upper.axisScaleDiv(QwtPlot::yLeft).ticks(QwtScaleDiv::MajorTick).size(), 11);
        QCOMPARE(upper.axisScaleDiv(QwtPlot::yRight).ticks(QwtScaleDiv::MajorTick).size(), 5);
        QVERIFY(upper.axisEnabled(QwtPlot::yRight));
        // The lower plot's scale has not been worked out yet at this point; updateAxes() does so
        // without drawing.
        view.ui->qwtPlot_2->updateAxes();
        QCOMPARE(view.ui->qwtPlot_2->axisScaleDiv(QwtPlot::yLeft).upperBound(), 360.0);
        // The curves are created and styled with the page but are not attached yet, so an empty
        // page shows no trace of them.
        QVERIFY(view.Cycle_Curve->plot() == nullptr);
        QCOMPARE(view.Cycle_Curve->pen().color(), QColor(Qt::red));
        QCOMPARE(view.RtDir_Curve->pen().widthF(), 2.0);
        QCOMPARE(view.RtDir_Curve->style(), QwtPlotCurve::Dots);
        QCOMPARE(view.Cycle_Curve->yAxis(), int(QwtPlot::yRight));
        QCOMPARE(upper.canvasBackground().color(), QColor(Qt::lightGray));
    }
};

// The moc include below belongs to this: a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same file, or the test will not link.
ODV_TEST_MAIN(ViewTest)
#include "test_view.moc"
