// The time of each live sample (the sample clock) and the labels of the time
// axis, without widgets.

#include <QtTest>

#include "testenv.h"

#include "sampleclock.h"
#include "timescaledraw.h"

#include <algorithm>

namespace
{

// One read: when it came, how many frames it completed, and which of them
// were bad ('b') or good ('g'), in order, e.g. "gg", "gbg".
struct Read {
    qint64 at;
    QByteArray frames = "g";
};

QString text(const QVector<SampleClock::Stamp> &stamps)
{
    QStringList out;
    for (const SampleClock::Stamp &s : stamps)
        out << (s.newStretch ? QStringLiteral("|") : QString()) + QString::number(s.timeMs);
    return out.join(QLatin1Char(' '));
}

// What the clock made of the good frames: their times, and a '|' before each
// that starts a stretch, e.g. "|0 500 1000 |2500". Frames still held after the
// last read are handed on by a break.
QString stampAll(const QVector<Read> &reads, SampleClock *clock = nullptr)
{
    SampleClock own;
    SampleClock &c = clock ? *clock : own;
    QStringList out;
    bool bad = false; // as the decoder, across reads
    for (const Read &read : reads) {
        QVector<SampleClock::ReadFrame> good;
        for (int slot = 0; slot < read.frames.size(); ++slot) {
            if (read.frames[slot] == 'b') {
                bad = true;
                continue;
            }
            good.append({slot, bad});
            bad = false;
        }
        const QString stamps = text(c.stampRead(read.at, good, read.frames.size()));
        if (!stamps.isEmpty())
            out << stamps;
    }
    const QString rest = text(c.breakStretch());
    if (!rest.isEmpty())
        out << rest;
    return out.join(QLatin1Char(' '));
}

QVector<Read> steady(qint64 from, int count, qint64 step = 500, qint64 jitterEvery = 0)
{
    QVector<Read> reads;
    for (int i = 0; i < count; ++i)
        reads.append(Read{from + step * i + (jitterEvery && i % 3 == 1 ? jitterEvery : 0)});
    return reads;
}

} // namespace

Q_DECLARE_METATYPE(QVector<Read>)

class SampleTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void arrivals_data()
    {
        QTest::addColumn<QVector<Read>>("reads");
        QTest::addColumn<QString>("stamps");
        QTest::newRow("on time") << steady(0, 4) << "|0 500 1000 1500";
        QTest::newRow("jittered by a USB adapter")
            << QVector<Read>{{0}, {530}, {980}, {1560}, {2010}, {2495}}
            << "|0 500 1000 1500 2000 2500";
        QTest::newRow("one read 300 ms late (a long repaint)")
            << QVector<Read>{{0}, {500}, {1300}, {1500}, {2000}} << "|0 500 1000 1500 2000";
        // The program stood still for 2.6 s: six frames waited and came in one
        // read; they keep their places, and so does the next.
        QTest::newRow("burst of queued frames")
            << QVector<Read>{{0}, {500}, {3600, "gggggg"}, {4010}}
            << "|0 500 1000 1500 2000 2500 3000 3500 4000";
        // The program stood still while frames came: most came in one read,
        // the last a moment later in another.
        QTest::newRow("burst split over two reads")
            << QVector<Read>{{0}, {500}, {3014, "gggg"}, {3018}, {3500}}
            << "|0 500 1000 1500 2000 2500 3000 3500";
        QTest::newRow("two frames in one read")
            << QVector<Read>{{0}, {1020, "gg"}, {1500}} << "|0 500 1000 1500";
        QTest::newRow("gap of 1 s (two frames not sent)")
            << QVector<Read>{{0}, {500}, {2000}, {2500}} << "|0 500 |2000 2500";
        // A program under heavy load read three frames late (0.86, 0.71 and
        // 0.38 s) before it caught up: they keep their places on the cadence.
        QTest::newRow("late reads that catch up (heavy load)")
            << QVector<Read>{{0}, {500}, {1000}, {2360}, {2710}, {2880}, {3000}, {3500}}
            << "|0 500 1000 1500 2000 2500 3000 3500";
        QTest::newRow("late reads, then two frames in one read")
            << QVector<Read>{{0}, {500}, {1900}, {2100, "gg"}, {2510}}
            << "|0 500 1000 1500 2000 2500";
        // The sensor was silent for 1.36 s and went on at its own phase: the
        // frames after the silence never come back to the old cadence.
        QTest::newRow("silence, then frames at another phase")
            << QVector<Read>{{0}, {500}, {1860}, {2360}, {2860}, {3360}, {3860}, {4360}}
            << "|0 500 |1860 2360 2860 3360 3860 4360";
        QTest::newRow("late frame, then a bad one")
            << QVector<Read>{{0}, {500}, {1900}, {2400, "b"}, {2900}, {3400}}
            << "|0 500 |1900 |2900 3400";
        QTest::newRow("gap of 31 s")
            << QVector<Read>{{0}, {500}, {31500}, {32000}} << "|0 500 |31500 32000";
        QTest::newRow("bad frame between two good ones")
            << QVector<Read>{{0}, {500}, {1000, "b"}, {1510}, {2000}} << "|0 500 |1510 2010";
        QTest::newRow("bad frame inside a burst")
            << QVector<Read>{{0}, {500}, {2020, "gbg"}, {2500}} << "|0 500 1000 |2020 2520";
        QTest::newRow("over midnight (ms of a day)")
            << steady(86399000, 4) << "|86399000 86399500 86400000 86400500";
        // A frame cannot come before it was sent: the stamps ran ahead (the
        // stretch began at a late read) and go back to the arrival.
        QTest::newRow("stretch began late, pulled back")
            << QVector<Read>{{300}, {600}, {1100}, {1600}} << "|300 |600 1100 1600";
        // The PC clock was set back: no time goes backwards; the cadence goes on.
        QTest::newRow("PC clock set back")
            << QVector<Read>{{10000}, {10500}, {4000}, {4500}} << "|10000 10500 11000 11500";
        // A frame that went missing without a bad frame looks like a late
        // frame at first; when every frame of the lag window stays late, the
        // times move forward to the arrivals.
        QTest::newRow("one frame missing unnoticed")
            << QVector<Read>{{0}, {500}, {1000}, {2000}, {2500}, {3000}, {3500}, {4000}}
            << "|0 500 1000 1500 2000 2500 |3500 4000";
    }

    void arrivals()
    {
        QFETCH(QVector<Read>, reads);
        QFETCH(QString, stamps);
        QCOMPARE(stampAll(reads), stamps);
    }

    // The sensor's clock and the PC's run at slightly different rates: the
    // times keep within the tolerance of the arrivals, never go backwards, and
    // keep exactly half a second between breaks.
    void drift_data()
    {
        QTest::addColumn<qint64>("period");
        QTest::newRow("sensor slow") << qint64(502);
        QTest::newRow("sensor fast") << qint64(498);
    }

    void drift()
    {
        QFETCH(qint64, period);
        SampleClock clock;
        qint64 previous = -1;
        int breaks = 0;
        for (int i = 0; i < 2000; ++i) {
            const qint64 arrival = 1000000 + period * i + (i % 7 == 3 ? 40 : 0);
            const SampleClock::Stamp s = clock.stampRead(arrival, {{0, false}}, 1).first();
            QVERIFY2(std::llabs(s.timeMs - arrival) <= 2 * SampleClock::ToleranceMs,
                     qPrintable(QString::number(i)));
            if (previous >= 0) {
                QVERIFY(s.timeMs > previous);
                if (!s.newStretch)
                    QCOMPARE(s.timeMs - previous, SampleClock::PeriodMs);
            }
            breaks += s.newStretch ? 1 : 0;
            previous = s.timeMs;
        }
        // 2000 frames 2 ms off drift 4 s: about one break per 100 ms of drift.
        QVERIFY2(breaks > 10 && breaks < 200, qPrintable(QString::number(breaks)));
    }

    void breakStretch()
    {
        SampleClock clock;
        QCOMPARE(stampAll({{0}, {500}}, &clock), QStringLiteral("|0 500"));
        QVERIFY(clock.breakStretch().isEmpty());
        QCOMPARE(stampAll({{1000}, {1500}}, &clock), QStringLiteral("|1000 1500"));
    }

    // A late frame after which nothing comes is handed on once its wait is
    // over, as the start of a stretch at its arrival.
    void heldFrameReleased()
    {
        SampleClock clock;
        QCOMPARE(text(clock.stampRead(0, {{0, false}}, 1)), QStringLiteral("|0"));
        QCOMPARE(text(clock.stampRead(500, {{0, false}}, 1)), QStringLiteral("500"));
        QVERIFY(clock.stampRead(1900, {{0, false}}, 1).isEmpty());
        QCOMPARE(clock.heldFrames(), 1);
        QCOMPARE(clock.dueAtMs(), 1900 + SampleClock::CatchUpMs);
        QVERIFY(clock.releaseDue(clock.dueAtMs() - 1).isEmpty());
        QCOMPARE(text(clock.releaseDue(clock.dueAtMs())), QStringLiteral("|1900"));
        QCOMPARE(clock.heldFrames(), 0);
        QCOMPARE(text(clock.stampRead(2400, {{0, false}}, 1)), QStringLiteral("2400"));
    }

    void labels_data()
    {
        const QDateTime day(QDate(2026, 12, 18), QTime(0, 0));
        QTest::addColumn<QDateTime>("origin");
        QTest::addColumn<QList<double>>("ticks");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        const QList<double> tenSeconds{36360, 36370, 36380};
        QTest::newRow("whole seconds") << day << tenSeconds << 36370.0 << "10:06:10";
        QTest::newRow("half seconds do not repeat")
            << day << QList<double>{3.0, 3.5, 4.0} << 3.5 << "00:00:03.5";
        QTest::newRow("0.05 s steps")
            << day << QList<double>{3.0, 3.05, 3.1} << 3.05 << "00:00:03.05";
        QTest::newRow("origin not at midnight")
            << QDateTime(QDate(2026, 12, 18), QTime(14, 3, 27, 125)) << QList<double>{61, 61.5, 62}
            << 61.5 << "14:04:28.6";
        const QList<double> overMidnight{86000, 86200, 86400, 86600};
        QTest::newRow("first tick of two days carries its date")
            << day << overMidnight << 86000.0 << "23:53:20\n2026-12-18";
        QTest::newRow("tick on the same day") << day << overMidnight << 86200.0 << "23:56:40";
        QTest::newRow("first tick of the new day")
            << day << overMidnight << 86400.0 << "00:00:00\n2026-12-19";
        QTest::newRow("a week later")
            << day << QList<double>{604800, 604810} << 604800.0 << "00:00:00";
        QTest::newRow("not a number") << day << tenSeconds << double(NAN) << "";
        QTest::newRow("huge") << day << tenSeconds << 1e300 << "";
        QTest::newRow("invalid origin") << QDateTime() << tenSeconds << 10.0 << "";
    }

    void labels()
    {
        QFETCH(QDateTime, origin);
        QFETCH(QList<double>, ticks);
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(TimeLabels::tickLabel(origin, value, ticks), label);
    }

    // Along a whole axis, labels never repeat and never go backwards.
    void labelsIncrease_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("step");
        QTest::newRow("0.5 s") << 3000.25 << 0.5;
        QTest::newRow("0.2 s") << 1.0 << 0.2;
        QTest::newRow("1 s") << 59.0 << 1.0;
        QTest::newRow("100 s") << 86000.0 << 100.0;
    }

    void labelsIncrease()
    {
        QFETCH(double, from);
        QFETCH(double, step);
        const QDateTime origin(QDate(2026, 12, 18), QTime(0, 0));
        QList<double> ticks;
        for (int i = 0; i < 11; ++i)
            ticks << from + step * i;
        QString previous;
        for (double t : ticks) {
            const QString label = TimeLabels::tickLabel(origin, t, ticks).section('\n', 0, 0);
            QVERIFY2(label > previous || (previous.startsWith("23") && label.startsWith("00")),
                     qPrintable(previous + " then " + label));
            previous = label;
        }
    }
};

ODV_TEST_MAIN(SampleTimeTest)
#include "test_sampletime.moc"
