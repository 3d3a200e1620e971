/*
 * Builds the outlines that the pictures are put together from, and paints the wave emblem two of
 * them share. A picture starts with blankImage, opens a painter on it and calls preparePainter.
 * The path helpers return or extend plain geometry, with y growing downwards, and leave colour and
 * place to the caller. wordPath strings together shapes from letterPath, which joins and cuts
 * simple pieces. paintWaveScene shapes its waves with smoothThrough and counts on a painter
 * without a pen, the state preparePainter sets.
 */
#include "painting.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

QImage blankImage(int width, int height)
{
    // The pixels of a new QImage are uninitialised, so the fill has to come before any painting.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void preparePainter(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A new painter has a black pen that would edge each filled shape. Code that sets a pen for a
    // line has to return to NoPen before its next plain filling.
    painter.setPen(Qt::NoPen);
}

QPainterPath outlineOf(const QPainterPath &centreLine, qreal width, Qt::PenCapStyle cap,
                       Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    stroker.setMiterLimit(8);
    // The stroke may overlap itself at bends; simplified melts it into one outline without inner
    // edges.
    return stroker.createStroke(centreLine).simplified();
}

// Each pair of neighbours becomes one cubic whose control points follow the direction between the
// points on either side. At the ends the missing neighbour is replaced by the end point itself.
// For (0,0), (60,0), (120,60) and tension 1 the first segment gets the control points (10,0) and
// (40,-10). Tension 0 gives straight lines, and fewer than two points add nothing. No moveTo is
// made here, so a path standing elsewhere would start with a skewed segment.
void smoothThrough(QPainterPath &path, const QVector<QPointF> &points, qreal tension)
{
    const int count = points.size();
    for (int i = 0; i + 1 < count; ++i) {
        const QPointF p0 = points[i > 0 ? i - 1 : i];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[i + 2 < count ? i + 2 : i + 1];
        const QPointF c1 = p1 + (p2 - p0) * (tension / 6.0);
        const QPointF c2 = p2 - (p3 - p1) * (tension / 6.0);
        path.cubicTo(c1, c2, p2);
    }
}

QPainterPath arrowHead(const QPointF &tip, qreal angle, qreal length, qreal width)
{
    // Steps back from the tip by length to find the middle of the base, then sideways by half the
    // width; the right corner mirrors the left one. With the tip at (0,0), angle 0, length 8 and
    // width 7 the corners are (-8,-3.5) and (-8,3.5), and the notch is at (-6.56,0).
    QLineF axis = QLineF::fromPolar(length, angle + 180.0).translated(tip);
    const QPointF base = axis.p2();
    QLineF side = QLineF::fromPolar(width / 2.0, angle + 90.0).translated(base);
    const QPointF left = side.p2();
    const QPointF right = base - (left - base);
    // A slight notch in the back makes the head read as an arrow, not a
    // triangle, when it is small.
    const QPointF notch = base + (tip - base) * 0.18;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(left);
    head.lineTo(notch);
    head.lineTo(right);
    head.closeSubpath();
    return head;
}

// A rectangle whose right side is rounded with the given radius, the left
// corners square: the bowl of D, P and R.
static QPainterPath roundedRight(const QRectF &box, qreal radius)
{
    // Each arc needs a square of twice the radius inside the box, and two of them stand above each
    // other. A larger radius would make the outline cross itself.
    radius = qMin(radius, qMin(box.width(), box.height() / 2.0));
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.right() - radius, box.top());
    path.arcTo(QRectF(box.right() - 2 * radius, box.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(box.right(), box.bottom() - radius);
    path.arcTo(QRectF(box.right() - 2 * radius, box.bottom() - 2 * radius, 2 * radius, 2 * radius),
               0, -90);
    path.lineTo(box.bottomLeft());
    path.closeSubpath();
    return path;
}

static QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

static QPainterPath rectPath(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

QPainterPath letterPath(char letter, qreal capHeight, qreal weight, qreal *advance)
{
    // All widths are shares of the cap height, so a letter keeps its proportions at any size. The
    // pieces overlap on purpose and are merged, which leaves no seams between strokes.
    const qreal H = capHeight;
    const qreal s = weight;        // vertical stems
    const qreal h = weight * 0.88; // horizontal bars look heavier, so they are drawn thinner
    // A diagonal is cut off level at top and bottom, and such a cut is wider than the stroke
    // itself. For a weight of 17.1 the cut is 20.9 and a horizontal bar 15.0 thick.
    const qreal slant = s * 1.22;  // horizontal width of a diagonal stroke
    QPainterPath shape;
    qreal width = 0;

    switch (letter) {
    case 'O': {
        width = H * 1.04;
        QPainterPath outer;
        outer.addEllipse(QRectF(0, 0, width, H));
        QPainterPath inner;
        // The hole is inset by 1.04 stems on the left and loses 2.08 in width, so it stays
        // centred.
        inner.addEllipse(QRectF(s * 1.04, h, width - 2.08 * s, H - 2 * h));
        shape = outer.subtracted(inner);
        break;
    }
    case 'N':
        width = H * 0.84;
        shape = rectPath(0, 0, s, H)
                    .united(rectPath(width - s, 0, s, H))
                    .united(polygonPath({{0, 0}, {slant, 0}, {width, H}, {width - slant, H}}));
        break;
    case 'D': {
        width = H * 0.88;
        const qreal radius = H * 0.46;
        // The hole's radius is smaller by one stem, which keeps the bend about as thick as the
        // straight strokes.
        shape = roundedRight(QRectF(0, 0, width, H), radius)
                    .subtracted(roundedRight(QRectF(s, h, width - 2 * s, H - 2 * h), radius - s));
        break;
    }
    case 'R': {
        width = H * 0.80;
        const qreal bowlHeight = H * 0.56;
        const qreal bowlWidth = width * 0.97;
        QPainterPath bowl =
            roundedRight(QRectF(0, 0, bowlWidth, bowlHeight), bowlHeight / 2)
                .subtracted(roundedRight(QRectF(s, h, bowlWidth - 2 * s, bowlHeight - 2 * h),
                                         bowlHeight / 2 - s));
        // The leg starts at the upper edge of the bowl's lower bar, so the two overlap and merge.
        const qreal legTop = bowlHeight - h;
        const qreal legStart = width * 0.36;
        shape = bowl.united(rectPath(0, 0, s, H))
                    .united(polygonPath({{legStart, legTop},
                                         {legStart + slant, legTop},
                                         {width, H},
                                         {width - slant, H}}));
        break;
    }
    case 'E':
        width = H * 0.66;
        shape = rectPath(0, 0, s, H)
                    .united(rectPath(0, 0, width, h))
                    .united(rectPath(0, (H - h) / 2, width * 0.9, h))
                    .united(rectPath(0, H - h, width, h));
        break;
    case 'L':
        width = H * 0.60;
        shape = rectPath(0, 0, s, H).united(rectPath(0, H - h, width, h));
        break;
    case 'X':
        width = H * 0.82;
        shape = polygonPath({{0, 0}, {slant, 0}, {width, H}, {width - slant, H}})
                    .united(polygonPath({{width, 0}, {width - slant, 0}, {0, H}, {slant, H}}));
        break;
    case 'Y': {
        width = H * 0.84;
        const qreal joint = H * 0.52;
        const qreal mid = width / 2;
        // Both arms narrow from slant to the stem's width at the joint. The stem starts half a
        // unit above it, so the union has a real overlap and no hairline shows.
        shape =
            polygonPath({{0, 0}, {slant, 0}, {mid + s / 2, joint}, {mid - s / 2, joint}})
                .united(polygonPath(
                    {{width, 0}, {width - slant, 0}, {mid - s / 2, joint}, {mid + s / 2, joint}}))
                .united(rectPath(mid - s / 2, joint - 0.5, s, H - joint + 0.5));
        break;
    }
    case 'Z':
        width = H * 0.76;
        shape =
            rectPath(0, 0, width, h)
                .united(rectPath(0, H - h, width, h))
                .united(polygonPath({{width - slant, h}, {width, h}, {slant, H - h}, {0, H - h}}));
        break;
    default:
        // Any other character, a space included, gives an empty shape that still moves the next
        // letter along by half the cap height.
        width = H * 0.5;
        break;
    }
    if (advance)
        *advance = width;
    return shape.simplified();
}

QPainterPath wordPath(const char *word, qreal capHeight, qreal weight, qreal tracking, qreal *width)
{
    QPainterPath path;
    qreal x = 0;
    for (const char *c = word; *c; ++c) {
        qreal advance = 0;
        QPainterPath letter = letterPath(*c, capHeight, weight, &advance);
        path.addPath(letter.translated(x, 0));
        x += advance + tracking;
    }
    // The loop adds a gap after the last letter too, and it is taken off here. The word therefore
    // needs at least one letter for the width to make sense.
    if (width)
        *width = x - tracking;
    return path;
}

void paintWaveScene(QPainter &painter, const QPainterPath &clip)
{
    // The layers go from back to front, each covering part of the one before. Save and restore
    // keep the clip, pens and brushes away from the caller, who goes on drawing with the earlier
    // state.
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);

    // Sky and deep water: a deep blue that lightens towards the bottom, with
    // a soft glow behind the crest.
    QLinearGradient sky(0, 0, 0, 256);
    sky.setColorAt(0.0, QColor(6, 48, 98));
    sky.setColorAt(0.55, QColor(10, 86, 150));
    sky.setColorAt(1.0, QColor(12, 120, 160));
    painter.fillRect(QRectF(0, 0, 256, 256), sky);
    QRadialGradient glow(QPointF(150, 96), 120);
    glow.setColorAt(0.0, QColor(90, 200, 230, 90));
    glow.setColorAt(1.0, QColor(90, 200, 230, 0));
    painter.fillRect(QRectF(0, 0, 256, 256), glow);

    // A distant swell behind the breaking wave.
    QPainterPath swell;
    // The contours run from -10 to 266, past both sides of the design square, so their ends never
    // show.
    swell.moveTo(-10, 168);
    smoothThrough(swell, {{-10, 168}, {40, 150}, {92, 158}, {150, 146}, {210, 150}, {266, 138}});
    swell.lineTo(266, 266);
    swell.lineTo(-10, 266);
    swell.closeSubpath();
    painter.setBrush(QColor(20, 120, 170));
    painter.drawPath(swell);

    // The breaking wave: the face rises from the left, runs round the hollow
    // of the tube, ends in the lip and returns over the crest and down the
    // back of the wave.
    const QPointF hollow(140, 128);
    const qreal hollowRadius = 27;
    QPainterPath wave;
    wave.moveTo(-10, 200);
    wave.cubicTo(QPointF(60, 200), QPointF(104, hollow.y() + hollowRadius),
                 QPointF(hollow.x(), hollow.y() + hollowRadius));
    // The arc starts at 270 degrees, the bottom of the hollow at (140,155), just where the cubic
    // arrives level, so the join is smooth. It runs 300 degrees counter-clockwise up the right
    // side and over the top, and ends at 210 degrees, about (116.6,141.5). The hollow stays
    // outside the closed shape, and the layers behind show through.
    wave.arcTo(QRectF(hollow.x() - hollowRadius, hollow.y() - hollowRadius, 2 * hollowRadius,
                      2 * hollowRadius),
               270, 300);
    const QPointF innerTip = wave.currentPosition();
    const QPointF outerTip(106, 150);
    wave.quadTo(innerTip + QPointF(-10, 10), outerTip);
    smoothThrough(
        wave,
        {outerTip, {93, 112}, {112, 74}, {150, 56}, {192, 66}, {222, 102}, {244, 134}, {266, 146}},
        1.0);
    wave.lineTo(266, 266);
    wave.lineTo(-10, 266);
    wave.closeSubpath();

    QLinearGradient water(0, 56, 0, 230);
    water.setColorAt(0.0, Palette::Foam);
    water.setColorAt(0.30, QColor(196, 240, 246));
    water.setColorAt(0.62, QColor(64, 190, 212));
    water.setColorAt(1.0, QColor(16, 132, 170));
    painter.setBrush(water);
    painter.drawPath(wave);

    // The water of the lip throws a shade into the tube.
    {
        painter.save();
        QPainterPath inside;
        inside.addEllipse(hollow, hollowRadius, hollowRadius);
        painter.setClipPath(inside, Qt::IntersectClip);
        const qreal r = hollowRadius - 1;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 24, 60, 90), 10, Qt::SolidLine, Qt::FlatCap));
        // drawArc counts in sixteenths of a degree: from -20 degrees through 220, over the top.
        // The line is 10 wide on a radius of 26, and the clip cuts it at 27, so only a band 6 wide
        // inside the tube is darkened.
        painter.drawArc(QRectF(hollow.x() - r, hollow.y() - r, 2 * r, 2 * r), -20 * 16, 220 * 16);
        painter.setPen(Qt::NoPen);
        painter.restore();
    }

    // A thin bright edge along the crest gives the water its shine.
    QPainterPath crest;
    crest.moveTo(100, 118);
    smoothThrough(crest, {{100, 118}, {114, 82}, {150, 64}, {188, 72}, {212, 96}});
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(crest);
    painter.setPen(Qt::NoPen);

    // Spray flying off the lip.
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(QPointF(80, 92), 6.5, 6.5);
    painter.drawEllipse(QPointF(70, 118), 4.5, 4.5);
    painter.drawEllipse(QPointF(92, 66), 4, 4);

    // The sea in front: a darker band with a light edge.
    QPainterPath front;
    front.moveTo(-10, 210);
    smoothThrough(front, {{-10, 210}, {50, 198}, {112, 212}, {176, 200}, {230, 208}, {266, 200}});
    // The copy is closed for filling, while the curve itself stays open for the light edge;
    // otherwise that line would run round the sides and bottom too.
    QPainterPath frontBody = front;
    frontBody.lineTo(266, 266);
    frontBody.lineTo(-10, 266);
    frontBody.closeSubpath();
    QLinearGradient deep(0, 196, 0, 256);
    deep.setColorAt(0.0, QColor(14, 112, 160));
    deep.setColorAt(1.0, QColor(6, 62, 112));
    painter.setBrush(deep);
    painter.drawPath(frontBody);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(150, 226, 238, 220), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(front);
    painter.setPen(Qt::NoPen);

    painter.restore();
}
