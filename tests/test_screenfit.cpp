// The main window's first size on screens of different sizes.

#include "screenfit.h"

#include <QtTest>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fittedSize_data();
    void fittedSize();
};

void TestScreenFit::fittedSize_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("expected");

    const QSize none(0, 0);
    const QSize titled(2, 30);
    QTest::newRow("large screen keeps the designed size")
        << titled << QRect(0, 0, 1920, 1050) << QSize(1210, 815);
    QTest::newRow("1280 x 800 without decorations")
        << none << QRect(0, 0, 1280, 800) << QSize(1210, 800);
    QTest::newRow("1280 x 800 with a panel and a title bar")
        << titled << QRect(0, 28, 1280, 772) << QSize(1210, 742);
    QTest::newRow("1366 x 768 with a panel")
        << titled << QRect(0, 0, 1366, 740) << QSize(1210, 710);
    QTest::newRow("never below the minimum")
        << titled << QRect(0, 0, 800, 600) << QSize(1135, 699);
    QTest::newRow("no screen information") << titled << QRect() << QSize(1210, 815);
}

void TestScreenFit::fittedSize()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QSize, expected);
    QCOMPARE(fittedWindowSize(QSize(1210, 815), QSize(1135, 699), frame, available), expected);
}

QTEST_GUILESS_MAIN(TestScreenFit)
#include "test_screenfit.moc"
