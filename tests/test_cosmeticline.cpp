// The cosmetic lines the plots set straight into their pictures: pixel for
// pixel those the raster engine paints.

#include "testenv.h"

#include "cosmeticline.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace
{

// Shapes of polylines for comparing the direct stroke with the raster engine.
enum StrokeShape {
    WholePixels,   // points on whole pixels in and around the image
    ColumnStrokes, // a week's lines: several points per pixel column, up and down
    Fractions,     // points between pixels, far around the image
    Spikes,        // flat runs, spikes far beyond the image, points on its edges
    FarAway,       // coordinates of up to 10^12, cut in floating point
    NonFinite,     // NaN and infinities among whole pixels
};

QVector<QPointF> strokeOf(StrokeShape shape, int width, int height, QRandomGenerator &random)
{
    const int n = 1 + random.bounded(shape == ColumnStrokes ? 40 : 14);
    auto whole = [&](int from, int to) { return double(from + random.bounded(to - from + 1)); };
    QVector<QPointF> points;
    double x = whole(-3, width + 2);
    double flat = whole(0, height - 1);
    for (int i = 0; i < n; ++i) {
        double y = 0;
        switch (shape) {
        case WholePixels:
            x = whole(-5, width + 5);
            y = whole(-5, height + 5);
            break;
        case ColumnStrokes:
            x += random.bounded(4) == 0 ? 1 : 0;
            y = whole(-3, height + 3);
            break;
        case Fractions:
            x = -20 + random.generateDouble() * (width + 40);
            y = -20 + random.generateDouble() * (height + 40);
            break;
        case Spikes: {
            x += random.bounded(3) == 0 ? 1 : 0;
            const int kind = random.bounded(8);
            const double edges[] = {
                -2, -1, 0, double(height - 1), double(height), double(height + 1), 1.0e6, -1.0e6};
            y = kind < 4 ? flat : edges[random.bounded(8)];
            break;
        }
        case FarAway: {
            const double far[] = {1.0e9, -1.0e9, 1.0e12, -1.0e12, 3.0e5};
            x = random.bounded(3) == 0 ? far[random.bounded(5)] : whole(-5, width + 5);
            y = random.bounded(3) == 0 ? far[random.bounded(5)] : whole(-5, height + 5);
            break;
        }
        case NonFinite: {
            const double odd[] = {std::nan(""), qInf(), -qInf()};
            x = random.bounded(4) == 0 ? odd[random.bounded(3)] : whole(-2, width + 2);
            y = random.bounded(4) == 0 ? odd[random.bounded(3)] : whole(-2, height + 2);
            break;
        }
        }
        points.append(QPointF(x, y));
    }
    return points;
}

QString describe(const QVector<QPointF> &points)
{
    QStringList list;
    for (const QPointF &p : points)
        list << QString("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    return list.join(' ');
}

} // namespace

class CosmeticLineTest : public QObject
{
    Q_OBJECT

private slots:
    void directStrokeLikeRaster_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("size");
        const char *names[] = {"whole pixels",     "column strokes", "fractions",
                               "spikes and edges", "far away",       "non-finite"};
        for (int shape = WholePixels; shape <= NonFinite; ++shape)
            for (const QSize &size : {QSize(7, 5), QSize(40, 30), QSize(300, 120)})
                QTest::addRow("%s, %dx%d", names[shape], size.width(), size.height())
                    << shape << size;
    }

    // Polylines set straight into the image are pixel for pixel those the
    // raster engine paints with the pens the curves use (width 0 or 1, any
    // cap), moved by whole pixels, over thousands of random polylines.
    void directStrokeLikeRaster()
    {
        QFETCH(int, shape);
        QFETCH(QSize, size);
        QRandomGenerator random(quint32(shape * 1000 + size.width()));
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        QImage direct(size, QImage::Format_ARGB32_Premultiplied);
        QImage cleared(size, QImage::Format_ARGB32_Premultiplied);
        const Qt::PenCapStyle caps[] = {Qt::SquareCap, Qt::FlatCap, Qt::RoundCap};
        QVector<QPointF> earlier;
        int compared = 0;
        for (int round = 0; round < 3000; ++round) {
            const QVector<QPointF> points =
                strokeOf(StrokeShape(shape), size.width(), size.height(), random);
            if (!CosmeticLine::drawable(points.constData(), points.size()))
                continue;
            const QPen pen(QColor(Qt::red), random.bounded(2), Qt::SolidLine,
                           caps[random.bounded(3)]);
            const QPoint shift(random.bounded(7) - 3, random.bounded(7) - 3);
            painted.fill(Qt::transparent);
            direct.fill(Qt::transparent);
            {
                QPainter painter(&painted);
                painter.translate(shift);
                painter.setPen(pen);
                painter.drawPolyline(points.constData(), points.size());
            }
            CosmeticLine::draw(direct, points.constData(), points.size(), shift.x(), shift.y(),
                               pen.color().rgba(), pen.capStyle() != Qt::FlatCap);
            QVERIFY2(painted == direct,
                     qPrintable(QString("pen width %1, cap %2, moved by (%3, %4): %5")
                                    .arg(pen.widthF())
                                    .arg(int(pen.capStyle()))
                                    .arg(shift.x())
                                    .arg(shift.y())
                                    .arg(describe(points))));
            // Cleared as drawn, over what an earlier picture left, with
            // the polyline before it drawn too.
            cleared.fill(QColor(random.bounded(256), 40, 90, 200));
            QVector<QPointF> both = earlier + points;
            const std::vector<int> starts{0, int(earlier.size()), int(both.size())};
            CosmeticLine::drawCleared(cleared, both.constData(), starts, shift.x(), shift.y(),
                                      pen.color().rgba(), pen.capStyle() != Qt::FlatCap);
            CosmeticLine::draw(direct, earlier.constData(), earlier.size(), shift.x(), shift.y(),
                               pen.color().rgba(), pen.capStyle() != Qt::FlatCap);
            QVERIFY2(cleared == direct, qPrintable(describe(points)));
            earlier = points;
            ++compared;
        }
        QVERIFY(compared > 2000);
    }

    // A closed polyline (the raster engine joins its ends) and one longer
    // than the raster engine draws in one go are left to the painter.
    void directStrokeDeclines()
    {
        const QPointF closed[] = {{1, 1}, {5, 9}, {9, 2}, {1, 1}};
        QVERIFY(!CosmeticLine::drawable(closed, 4));
        QVERIFY(CosmeticLine::drawable(closed, 3));
        QVector<QPointF> many(0x10000);
        for (int i = 0; i < many.size(); ++i)
            many[i] = QPointF(i % 100, i / 100);
        QVERIFY(!CosmeticLine::drawable(many.constData(), many.size()));
        QVERIFY(CosmeticLine::drawable(many.constData(), many.size() - 1));
    }
};

ODV_TEST_MAIN(CosmeticLineTest)
#include "test_cosmeticline.moc"
