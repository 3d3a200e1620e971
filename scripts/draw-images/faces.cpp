// Button faces. Qt stretches a face over the whole button and draws the
// button's own text (black, 9 pt) in the middle, so a face carries no text:
// a light rounded plate, and a small pictogram at its left edge that tells
// the buttons apart at a glance.

#include "painting.h"

#include <QLineF>
#include <QLinearGradient>

#include <QtMath>

#include <functional>

namespace
{

// Pictograms are drawn in a 24 x 24 box with line work of two pixels.
using Pictogram = std::function<void(QPainter &)>;

QPen inkPen(qreal width = 2.0)
{
    return QPen(Palette::Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Painted from the back forwards: ring, ticks, hands, then the hub, which hides the joint of the
// hands. The half-clear white lets the plate's shading show through the dial.
void clockFace(QPainter &p)
{
    p.setPen(inkPen());
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(inkPen(1.2));
    for (int i = 0; i < 4; ++i) {
        // fromPolar starts the line at the origin, so it has to be moved to the dial's centre.
        // Only the outer 18 percent is drawn, from 6.2 to 7.6 units out, which stays clear of the
        // ring's inner edge at 8.5.
        const QLineF tick = QLineF::fromPolar(7.6, i * 90.0).translated(12, 12);
        p.drawLine(tick.pointAt(0.82), tick.p2());
    }
    p.setPen(inkPen(2.0));
    p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
    p.setPen(QPen(Palette::Accent, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(16, 14.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Ink);
    p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
}

// The two faces whose buttons carry the longest labels in the narrowest
// buttons get slim pictograms that keep clear of the text.
void hourglass(QPainter &p)
{
    // The sand is filled first so that the ink lines of the glass cover its edges.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Accent);
    QPainterPath sand;
    sand.moveTo(2.8, 20);
    sand.lineTo(9.2, 20);
    sand.quadTo(8.6, 17, 6, 15.4);
    sand.quadTo(3.4, 17, 2.8, 20);
    p.drawPath(sand);
    QPainterPath upper;
    upper.moveTo(3.6, 7.6);
    upper.lineTo(8.4, 7.6);
    upper.lineTo(6, 10.4);
    upper.closeSubpath();
    p.drawPath(upper);

    QPainterPath glass;
    glass.moveTo(2, 3.5);
    glass.cubicTo(QPointF(2, 9), QPointF(5, 10), QPointF(5, 12));
    glass.cubicTo(QPointF(5, 14), QPointF(2, 15), QPointF(2, 20.5));
    // This moveTo starts a separate wall; without it a line would join the foot of the left wall
    // to the top of the right one.
    glass.moveTo(10, 3.5);
    glass.cubicTo(QPointF(10, 9), QPointF(7, 10), QPointF(7, 12));
    glass.cubicTo(QPointF(7, 14), QPointF(10, 15), QPointF(10, 20.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(1.7));
    p.drawPath(glass);
    p.setPen(inkPen(2.2));
    p.drawLine(QPointF(0.5, 3), QPointF(11.5, 3));
    p.drawLine(QPointF(0.5, 21), QPointF(11.5, 21));
}

// A two-position selector standing upright.
void modeSelector(QPainter &p)
{
    p.setPen(inkPen(1.8));
    p.setBrush(QColor(255, 255, 255, 200));
    // The corner radius is half the width of 10, which turns the rectangle into an upright
    // capsule.
    p.drawRoundedRect(QRectF(1, 2.5, 10, 19), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Accent);
    p.drawEllipse(QPointF(6, 8), 3, 3);
    p.setBrush(Palette::Ink);
    p.drawEllipse(QPointF(6, 16.5), 1.4, 1.4);
}

void download(QPainter &p)
{
    // drawPath fills an open path as if it were closed, so with a brush set the tray would become
    // a solid block.
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(2.0));
    QPainterPath tray;
    tray.moveTo(3.5, 14.5);
    tray.lineTo(3.5, 20.5);
    tray.lineTo(20.5, 20.5);
    tray.lineTo(20.5, 14.5);
    p.drawPath(tray);
    p.setPen(QPen(Palette::Accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 3), QPointF(12, 15));
    QPainterPath head;
    head.moveTo(7.5, 10.5);
    head.lineTo(12, 15);
    head.lineTo(16.5, 10.5);
    p.drawPath(head);
}

void compassRose(QPainter &p)
{
    p.setPen(inkPen(1.8));
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(Qt::NoPen);
    QPainterPath north;
    // Both needle halves stand on the same base, from x = 9 to 15 at y = 12, and reach 7.8 units
    // from it. The white pin goes on last, over the seam.
    north.moveTo(12, 4.2);
    north.lineTo(15, 12);
    north.lineTo(9, 12);
    north.closeSubpath();
    p.setBrush(QColor(214, 60, 48));
    p.drawPath(north);
    QPainterPath south;
    south.moveTo(12, 19.8);
    south.lineTo(15, 12);
    south.lineTo(9, 12);
    south.closeSubpath();
    p.setBrush(Palette::Ink);
    p.drawPath(south);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(12, 12), 1.3, 1.3);
}

// A circular arrow round the middle of the box: an arc running
// counter-clockwise from start through sweep degrees, and a head at its end
// that follows the chord of the last stretch of the circle.
void circularArrow(QPainter &p, qreal start, qreal sweep, const QColor &colour)
{
    // sweep has to be positive, since the head is placed by counting back clockwise from the end
    // of the arc.
    const QPointF centre(12, 12);
    const qreal radius = 8;
    const qreal headLength = 6.5;
    // The angle the head takes up on the circle: 6.5 / 8 = 0.8125 radians, about 46.6 degrees.
    const qreal headSpan = qRadiansToDegrees(headLength / radius);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    auto pointAt = [&](qreal angle) {
        // The minus turns a counter-clockwise angle into image coordinates, where y grows
        // downwards. arcTo counts the same way, so the head lands on the arc.
        return centre + QPointF(radius * qCos(qDegreesToRadians(angle)),
                                -radius * qSin(qDegreesToRadians(angle)));
    };

    QPainterPath arc;
    arc.arcMoveTo(circle, start);
    // The line stops 0.55 of the head's span early, so its end is hidden under the head and does
    // not blunt the tip. For the reset arrow that leaves 290 - 25.6 = 264.4 degrees of line.
    arc.arcTo(circle, start, sweep - headSpan * 0.55);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);

    const QPointF tip = pointAt(start + sweep);
    const QPointF base = pointAt(start + sweep - headSpan);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(arrowHead(tip, QLineF(base, tip).angle(), headLength, 7));
}

void resetArrow(QPainter &p)
{
    // Runs from 120 degrees to 410, which is 50 again, and so leaves a gap of 70 degrees at the
    // top.
    circularArrow(p, 120, 290, Palette::Ink);
}

void syncArrows(QPainter &p)
{
    // The arrows start 180 degrees apart and cover 150 each, which leaves 30 degrees between one
    // tip and the next tail.
    circularArrow(p, 20, 150, Palette::Ink);
    circularArrow(p, 200, 150, Palette::Accent);
}

void trashCan(QPainter &p)
{
    // Handle and body are open paths whose missing side is the lid line at y = 6. A brush would
    // fill them, so none is set.
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(2.0));
    p.drawLine(QPointF(3.5, 6), QPointF(20.5, 6));
    QPainterPath handle;
    handle.moveTo(9, 6);
    handle.lineTo(9.5, 3);
    handle.lineTo(14.5, 3);
    handle.lineTo(15, 6);
    p.setPen(inkPen(1.7));
    p.drawPath(handle);
    QPainterPath body;
    body.moveTo(6, 6);
    body.lineTo(7.2, 21);
    body.lineTo(16.8, 21);
    body.lineTo(18, 6);
    p.setPen(inkPen(2.0));
    p.drawPath(body);
    p.setPen(QPen(Palette::Accent, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.2, 9.5), QPointF(10.5, 17.5));
    p.drawLine(QPointF(13.8, 9.5), QPointF(13.5, 17.5));
}

// The nine-pin plug of a serial port.
void serialPlug(QPainter &p)
{
    QPainterPath shell;
    shell.moveTo(2, 6.5);
    shell.lineTo(22, 6.5);
    shell.lineTo(19.2, 17.5);
    shell.lineTo(4.8, 17.5);
    shell.closeSubpath();
    p.setPen(inkPen(2.0));
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Accent);
    // The lower row has one pin fewer and starts half a step further right, at 7.8 instead of 6.4,
    // so both rows are centred on x = 12.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(6.4 + i * 2.8, 10.2), 1.05, 1.05);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(7.8 + i * 2.8, 13.8), 1.05, 1.05);
}

void disk(QPainter &p)
{
    QPainterPath body;
    body.moveTo(3.5, 5);
    body.quadTo(3.5, 3.5, 5, 3.5);
    body.lineTo(17, 3.5);
    body.lineTo(20.5, 7);
    body.lineTo(20.5, 19);
    body.quadTo(20.5, 20.5, 19, 20.5);
    body.lineTo(5, 20.5);
    body.quadTo(3.5, 20.5, 3.5, 19);
    body.closeSubpath();
    p.setPen(inkPen(1.9));
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Accent);
    p.drawRoundedRect(QRectF(7, 12.5, 10, 6.5), 1, 1);
    p.setBrush(Palette::Ink);
    // The shutter starts at y = 4, inside the ink border that reaches down to 4.45, so the two
    // join without a gap.
    p.drawRect(QRectF(7.5, 4, 7.5, 4.8));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(12, 4.8, 1.8, 3.2));
}

QImage face(int width, const Pictogram &pictogram)
{
    // Leaves 8 pixels above and below the 24-pixel pictogram box, which is placed at y = 8 further
    // down.
    const int height = 40;
    QImage image = blankImage(width, height);
    QPainter painter(&image);
    preparePainter(painter);

    // The inset of half a pixel puts the one-pixel border on whole pixels; on whole coordinates it
    // would smear over two.
    const QRectF plate(0.5, 0.5, width - 1.0, height - 1.0);
    const qreal radius = 8;

    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(0.45, QColor(243, 247, 250));
    fill.setColorAt(1.0, QColor(219, 229, 238));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(146, 168, 190), 1));
    painter.drawRoundedRect(plate, radius, radius);

    // A white line inside the upper edge: the plate catches the light.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 210), 1));
    painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

    // A thin teal line along the lower edge ties the faces to the program's
    // colours.
    painter.setPen(QPen(QColor(18, 140, 160, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(radius + 2, height - 2.6), QPointF(width - radius - 2, height - 2.6));

    // The pictogram gets a painter moved to its box and may change pen and brush freely; restore
    // takes all of that back.
    painter.save();
    painter.translate(7, 8);
    pictogram(painter);
    painter.restore();
    return image;
}

} // namespace

QVector<Drawing> drawButtonFaces()
{
    // The width only lengthens the plate; the pictogram keeps its size and place. main puts each
    // name into the output path as it stands, so the spelling here decides which file is written.
    return {
        {"time.png", face(170, clockFace)},         {"interval.png", face(170, hourglass)},
        {"mode.png", face(170, modeSelector)},      {"extrace.png", face(170, download)},
        {"compass.png", face(170, compassRose)},    {"reset.png", face(170, resetArrow)},
        {"synchrinize.png", face(332, syncArrows)}, {"clear.png", face(332, trashCan)},
        {"buad.png", face(226, serialPlug)},        {"datasave.png", face(300, disk)},
    };
}
