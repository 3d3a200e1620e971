// The attitude dial: when the page's tick makes it repaint, and where it draws
// the boundary between sky and ground.

#include "testenv.h"

#include "attidute.h"
#include "senserdata.h"

#include <QImage>

namespace
{

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

enum class Shade { Sky, Ground, Other };

Shade shadeOf(const QColor &c)
{
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return Shade::Ground;
    if (c.blue() > 200 && c.red() < 60)
        return Shade::Sky;
    return Shade::Other; // text, ring or a blended edge
}

} // namespace

class TestAttidute : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void repaintOnlyOnWholeDegreeChange_data();
    void repaintOnlyOnWholeDegreeChange();
    void horizonFollowsPitch_data();
    void horizonFollowsPitch();
};

void TestAttidute::repaintOnlyOnWholeDegreeChange_data()
{
    QTest::addColumn<int>("rollBefore");
    QTest::addColumn<int>("pitchBefore");
    QTest::addColumn<int>("rollAfter");
    QTest::addColumn<int>("pitchAfter");
    QTest::addColumn<bool>("repaint");

    QTest::newRow("roll 123.45 to 123.99 deg") << 12345 << 0 << 12399 << 0 << false;
    QTest::newRow("roll 123.45 to 124.01 deg") << 12345 << 0 << 12401 << 0 << true;
    QTest::newRow("roll -0.5 deg counts as 0") << 0 << 0 << -50 << 0 << false;
    QTest::newRow("roll -5 to -5.5 deg") << -500 << 0 << -550 << 0 << false;
    QTest::newRow("roll -0.99 to 0.99 deg") << -99 << 0 << 99 << 0 << false;
    QTest::newRow("roll -1 to -0.5 deg") << -100 << 0 << -50 << 0 << true;
    QTest::newRow("roll -100 to 156 deg, equal in 8 bits") << -10000 << 0 << 15600 << 0 << false;
    QTest::newRow("roll -100 to 155 deg") << -10000 << 0 << 15500 << 0 << true;
    QTest::newRow("pitch 0 to 1 deg") << 0 << 0 << 0 << 100 << true;
    QTest::newRow("pitch 10 to 10.5 deg") << 0 << 1000 << 0 << 1050 << false;
    QTest::newRow("pitch 0 to -256 deg, equal in 8 bits") << 0 << 0 << 0 << -25600 << false;
    QTest::newRow("pitch -20 to -21 deg, roll kept") << 3000 << -2000 << 3000 << -2100 << true;
    QTest::newRow("both moved within their degree") << 3000 << -2000 << 3099 << -2099 << false;
}

void TestAttidute::repaintOnlyOnWholeDegreeChange()
{
    QFETCH(int, rollBefore);
    QFETCH(int, pitchBefore);
    QFETCH(int, rollAfter);
    QFETCH(int, pitchAfter);
    QFETCH(bool, repaint);

    attidute dial;
    dial.resize(280, 160);
    PaintCounter counter;
    dial.installEventFilter(&counter);
    dial.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dial));

    senser_data.Attitude_Roll = qint16(rollBefore);
    senser_data.Attitude_Pitch = qint16(pitchBefore);
    dial.SlotFunction_Attidute();
    settle();

    counter.count = 0;
    senser_data.Attitude_Roll = qint16(rollAfter);
    senser_data.Attitude_Pitch = qint16(pitchAfter);
    dial.SlotFunction_Attidute();
    QCOMPARE(counter.count, 0); // the repaint is deferred, never immediate
    settle();

    QCOMPARE(counter.count > 0, repaint);
}

void TestAttidute::horizonFollowsPitch_data()
{
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("boundary"); // first ground row, pixels below the centre
    QTest::addColumn<bool>("fadedSky");

    QTest::newRow("pitch +10 deg: 8 px below the centre") << 1000 << 8 << true;
    QTest::newRow("pitch -10 deg: 8 px above the centre") << -1000 << -8 << false;
}

// Walks down the vertical line through the dial's centre (140, 75). Rows hidden
// by the labels are skipped; all other rows must be sky above the boundary and
// ground from it on, and the rows next to it must be visible.
void TestAttidute::horizonFollowsPitch()
{
    QFETCH(int, pitch);
    QFETCH(int, boundary);
    QFETCH(bool, fadedSky);

    senser_data.Attitude_Pitch = qint16(pitch);
    attidute dial;
    dial.resize(280, 160);
    const QImage image = dial.grab().toImage();
    QCOMPARE(image.size(), QSize(280, 160));

    const int cx = 140;
    const int cy = 75;
    bool skyNext = false;
    bool groundNext = false;
    for (int y = -30; y <= 30; ++y) {
        const QColor colour = image.pixelColor(cx, cy + y);
        const Shade shade = shadeOf(colour);
        if (shade == Shade::Other)
            continue;
        const Shade expected = y < boundary ? Shade::Sky : Shade::Ground;
        if (shade != expected)
            QFAIL(qPrintable(QStringLiteral("row %1: colour %2").arg(y).arg(colour.name())));
        if (y >= boundary - 2 && y < boundary)
            skyNext = true;
        if (y >= boundary && y < boundary + 2)
            groundNext = true;
    }
    QVERIFY(skyNext);
    QVERIFY(groundNext);

    // Positive pitch fades from light blue at the boundary to blue; negative
    // pitch gives plain blue.
    const QColor justAbove = image.pixelColor(cx, cy + boundary - 1);
    QCOMPARE(shadeOf(justAbove), Shade::Sky);
    if (fadedSky)
        QVERIFY2(justAbove.green() > 120, qPrintable(justAbove.name()));
    else
        QVERIFY2(justAbove.green() < 20, qPrintable(justAbove.name()));
}

ODV_TEST_MAIN(TestAttidute)
#include "test_attidute.moc"
