/*
 * Paints the single pictures, one function each, in pixel coordinates of a canvas of fixed size.
 * The functions share no state: each makes a blank image, prepares a painter, lays shapes over
 * each other from back to front and returns the image. The order of the drawing calls therefore
 * decides what is visible. A pen set for an outline stays in force until it is changed, so it is
 * cleared before shapes that should have no edge. Icon and logo share the wave scene, axes and
 * sensor the arrow head.
 */
#include "painting.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

// ---------------------------------------------------------------------------
// Window icon: the wave emblem in a rounded square.

QImage drawWindowIcon()
{
    // main passes this image to writeIcon, whose header describes a picture of 256 x 256 pixels.
    QImage image = blankImage(256, 256);
    QPainter painter(&image);
    preparePainter(painter);

    const QRectF tile(10, 8, 236, 236);
    const qreal radius = 52;

    // Soft shadow under the tile.
    for (int i = 0; i < 6; ++i) {
        QPainterPath shadow;
        // Six faint layers, each a little larger, add up where they overlap: about 29 percent dark
        // in the middle, fading over the last few pixels. The largest ends at y = 250.5, still
        // inside the canvas.
        shadow.addRoundedRect(tile.adjusted(-i * 0.6, 2 + i * 0.5, i * 0.6, 2 + i * 0.9),
                              radius + i, radius + i);
        painter.setBrush(QColor(0, 20, 40, 14));
        painter.drawPath(shadow);
    }

    QPainterPath clip;
    clip.addRoundedRect(tile, radius, radius);
    // The scene takes its clip back before it returns, so the outlines below can reach past the
    // tile's edge.
    paintWaveScene(painter, clip);

    // A fine light rim inside and a darker edge outside keep the tile crisp
    // on light and on dark backgrounds.
    painter.setBrush(Qt::NoBrush);
    // The light rim covers 1 to 3 pixels inside the edge and the dark line only 0.75 on either
    // side of it, so they do not overlap.
    painter.setPen(QPen(QColor(255, 255, 255, 60), 2));
    painter.drawRoundedRect(tile.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    painter.setPen(QPen(QColor(0, 30, 60, 110), 1.5));
    painter.drawRoundedRect(tile, radius, radius);
    return image;
}

// ---------------------------------------------------------------------------
// The maker's logo: the emblem in a circle and the wordmark.

QImage drawMakerLogo()
{
    const int width = 761;
    const int height = 118;
    QImage image = blankImage(width, height);
    QPainter painter(&image);
    preparePainter(painter);

    const qreal capHeight = 90;
    const qreal weight = capHeight * 0.19;
    const qreal tracking = capHeight * 0.22;
    qreal wordWidth = 0;
    // The word is built before anything is placed, because its width decides where the emblem
    // goes.
    const QPainterPath word = wordPath("ONDREL", capHeight, weight, tracking, &wordWidth);

    const qreal emblemSize = 112;
    const qreal gap = 34;
    // Centres emblem, gap and word as one block: 112 + 34 + 532.8 = 678.8, which leaves about 41
    // pixels on either side.
    const qreal left = (width - (emblemSize + gap + wordWidth)) / 2;

    // Emblem.
    painter.save();
    // The shift comes before the scale so that it counts in pixels; after it, the 256-unit design
    // square fills 112 pixels.
    painter.translate(left, (height - emblemSize) / 2);
    painter.scale(emblemSize / 256.0, emblemSize / 256.0);
    QPainterPath disc;
    // The inset of 4 units leaves room for the outer half of the edge line, which is 3 units wide.
    disc.addEllipse(QRectF(4, 4, 248, 248));
    paintWaveScene(painter, disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 30, 60, 120), 3));
    painter.drawEllipse(QRectF(4, 4, 248, 248));
    painter.restore();

    // Wordmark.
    const QPointF origin(left + emblemSize + gap, (height - capHeight) / 2);
    QLinearGradient ink(0, origin.y(), 0, origin.y() + capHeight);
    ink.setColorAt(0.0, QColor(8, 70, 128));
    ink.setColorAt(1.0, Palette::Navy);
    painter.setBrush(ink);
    // The path is moved, not the painter, so the gradient's image coordinates still fit the
    // letters. The restore above has also dropped the emblem's pen, so they get no outline.
    painter.drawPath(word.translated(origin));
    return image;
}

// ---------------------------------------------------------------------------
// Toggle switch: green track with the knob right when on, grey track with the
// knob left when off.

QImage drawSwitch(bool on)
{
    QImage image = blankImage(50, 30);
    QPainter painter(&image);
    preparePainter(painter);

    // The half-pixel offsets keep the one-pixel border sharp. The track's middle lies at y = 15,
    // the height of the knob's centre.
    const QRectF track(1.5, 2.5, 47, 25);
    const qreal radius = track.height() / 2;
    QLinearGradient fill(0, track.top(), 0, track.bottom());
    if (on) {
        fill.setColorAt(0.0, QColor(66, 196, 92));
        fill.setColorAt(1.0, QColor(88, 214, 108));
        painter.setPen(QPen(QColor(36, 150, 64), 1));
    } else {
        fill.setColorAt(0.0, QColor(190, 196, 203));
        fill.setColorAt(1.0, QColor(218, 222, 227));
        painter.setPen(QPen(QColor(150, 158, 167), 1));
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    // A shade along the inside of the top edge makes the track look sunk.
    painter.setPen(Qt::NoPen);
    // Below the last stop the gradient stays fully clear, so only the top 7 pixels are darkened.
    QLinearGradient shade(0, track.top(), 0, track.top() + 7);
    shade.setColorAt(0.0, QColor(0, 0, 0, 40));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setBrush(shade);
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

    // The on and off marks in the free half of the track.
    if (on) {
        painter.setPen(QPen(QColor(255, 255, 255, 235), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(14, 10.5), QPointF(14, 19.5));
    } else {
        painter.setPen(QPen(QColor(120, 128, 138), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(36, 15), 4, 4);
    }

    // Knob with its shadow.
    const QPointF centre(on ? 36.5 : 13.5, 15);
    const qreal knob = 10.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 28));
    // Two larger, fainter discs set slightly lower make a soft shadow, and the knob drawn
    // afterwards hides their middle.
    painter.drawEllipse(centre + QPointF(0, 1.6), knob + 1.2, knob + 1.2);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(centre + QPointF(0, 1.0), knob + 0.3, knob + 0.3);
    QLinearGradient body(0, centre.y() - knob, 0, centre.y() + knob);
    body.setColorAt(0.0, QColor(255, 255, 255));
    body.setColorAt(1.0, QColor(232, 235, 239));
    painter.setBrush(body);
    painter.setPen(QPen(on ? QColor(40, 140, 64, 150) : QColor(140, 148, 158, 170), 0.8));
    painter.drawEllipse(centre, knob, knob);
    return image;
}

// ---------------------------------------------------------------------------
// Indicator lamp: a glossy lens in a metal bezel.

QImage drawLamp(const QColor &core, const QColor &rim, const QColor &glow)
{
    QImage image = blankImage(36, 36);
    QPainter painter(&image);
    preparePainter(painter);
    const QPointF centre(18, 18);

    // The bezel is light at the upper left, while the recess below is dark at the top. This
    // reversal makes the lens look set into the metal.
    QLinearGradient bezel(4, 2, 32, 34);
    bezel.setColorAt(0.0, QColor(250, 251, 252));
    bezel.setColorAt(0.5, QColor(186, 192, 199));
    bezel.setColorAt(1.0, QColor(112, 119, 128));
    painter.setBrush(bezel);
    painter.setPen(QPen(QColor(90, 96, 104, 160), 0.8));
    painter.drawEllipse(centre, 17, 17);

    QLinearGradient recess(0, 3, 0, 33);
    recess.setColorAt(0.0, QColor(86, 92, 100));
    recess.setColorAt(1.0, QColor(226, 229, 232));
    painter.setPen(Qt::NoPen);
    painter.setBrush(recess);
    painter.drawEllipse(centre, 14.8, 14.8);

    // The third argument is the focus, where the first colour sits. It lies up and to the left of
    // the gradient's centre, so the lens goes from glow there through core to rim at its edge.
    QRadialGradient lens(QPointF(18, 19.5), 14, QPointF(16, 15));
    lens.setColorAt(0.0, glow);
    lens.setColorAt(0.45, core);
    lens.setColorAt(1.0, rim);
    painter.setBrush(lens);
    painter.drawEllipse(centre, 13.4, 13.4);

    // Light thrown back from the bottom of the lens.
    QRadialGradient bounce(QPointF(18, 28), 9);
    QColor bounceColour = glow;
    bounceColour.setAlpha(120);
    bounce.setColorAt(0.0, bounceColour);
    // The same colour at alpha 0 lets the light fade out without a visible border.
    bounceColour.setAlpha(0);
    bounce.setColorAt(1.0, bounceColour);
    painter.setBrush(bounce);
    painter.drawEllipse(centre, 13.4, 13.4);

    // Specular highlight.
    QLinearGradient shine(0, 6, 0, 17);
    shine.setColorAt(0.0, QColor(255, 255, 255, 225));
    shine.setColorAt(1.0, QColor(255, 255, 255, 16));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(10, 6.2, 16, 10.5));
    return image;
}

// ---------------------------------------------------------------------------
// Warning sign: yellow triangle, black border and exclamation mark.

static QPainterPath grown(const QPainterPath &shape, qreal distance)
{
    // A stroke lies half on either side of the outline, so a width of twice the distance moves the
    // edge out by exactly distance. The union absorbs the inner half, and the round joins give
    // rounded corners.
    return shape.united(outlineOf(shape, 2 * distance, Qt::RoundCap, Qt::RoundJoin)).simplified();
}

QImage drawWarningSign()
{
    const int size = 607;
    QImage image = blankImage(size, size);
    QPainter painter(&image);
    preparePainter(painter);

    const qreal cx = size / 2.0;
    QPainterPath core;
    // The triangle is 500 wide and 433 high, so its sides are equal. Grown by 48 it spans x = 5.5
    // to 601.5, which almost fills the canvas; a larger distance would be cut off.
    core.moveTo(cx, 100);
    core.lineTo(cx + 250, 533);
    core.lineTo(cx - 250, 533);
    core.closeSubpath();

    const QPainterPath outer = grown(core, 48);
    // Both shapes grow from the same core, so the black border is 48 - 8 = 40 pixels wide all
    // round.
    const QPainterPath inner = grown(core, 8);

    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawPath(outer.translated(0, 8));
    painter.setBrush(QColor(28, 24, 20));
    painter.drawPath(outer);

    QLinearGradient yellow(0, 90, 0, 545);
    yellow.setColorAt(0.0, QColor(255, 226, 92));
    yellow.setColorAt(1.0, QColor(250, 180, 0));
    painter.setBrush(yellow);
    painter.drawPath(inner);

    // A faint sheen on the upper half of the face.
    QPainterPath sheen = inner.intersected([&] {
        QPainterPath half;
        // The cut at y = 330 is where the light gradient reaches alpha 0, so no edge shows there.
        half.addRect(0, 0, size, 330);
        return half;
    }());
    QLinearGradient light(0, 90, 0, 330);
    light.setColorAt(0.0, QColor(255, 255, 255, 70));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(light);
    painter.drawPath(sheen);

    // The exclamation mark: a bar narrowing downwards and a round dot.
    QPainterPath bar;
    bar.moveTo(cx - 26, 226);
    bar.lineTo(cx + 26, 226);
    bar.lineTo(cx + 13, 392);
    bar.lineTo(cx - 13, 392);
    bar.closeSubpath();
    painter.setBrush(QColor(28, 24, 20));
    // Growing by 16 rounds the bar and stretches it to y = 210 to 408. The dot begins at 462 - 38
    // = 424, which leaves a gap of 16.
    painter.drawPath(grown(bar, 16));
    painter.drawEllipse(QPointF(cx, 462), 38, 38);
    return image;
}

// ---------------------------------------------------------------------------
// Axes: X, Y and Z arrows from a common origin, with their letters.

QImage drawAxes()
{
    QImage image = blankImage(52, 48);
    QPainter painter(&image);
    preparePainter(painter);

    const QPointF origin(21, 28);
    struct Axis {
        QPointF tip;
        QColor colour;
        char letter;
        // Top left corner of the letter, because letterPath draws downwards and to the right from
        // (0,0).
        QPointF label;
    };
    const Axis axes[] = {
        {{21, 4}, QColor(30, 100, 200), 'Z', {26, 2}},
        {{48, 28}, QColor(40, 150, 60), 'Y', {42, 33}},
        {{5, 42}, QColor(214, 52, 44), 'X', {3, 26}},
    };
    const qreal letterHeight = 8;
    for (const Axis &axis : axes) {
        const QLineF line(origin, axis.tip);
        // The shaft ends 6 pixels before the tip. The head is 8 long with its notch 6.56 behind
        // the tip, so the two overlap slightly. For Z, 24 long, that is pointAt(0.75), or y = 10.
        // An axis has to be longer than 6 pixels.
        const QLineF shaft(origin, line.pointAt(1.0 - 6.0 / line.length()));
        painter.setPen(QPen(axis.colour, 2.2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(shaft);
        painter.setPen(Qt::NoPen);
        painter.setBrush(axis.colour);
        painter.drawPath(arrowHead(axis.tip, line.angle(), 8, 7));
        qreal advance = 0;
        const QPainterPath letter = letterPath(axis.letter, letterHeight, 1.7, &advance);
        painter.drawPath(letter.translated(axis.label));
    }
    QRadialGradient ball(origin + QPointF(-0.8, -0.8), 3.2);
    ball.setColorAt(0.0, QColor(250, 250, 250));
    ball.setColorAt(1.0, QColor(90, 96, 104));
    // The ball comes after the loop because it covers the place where the three shafts meet.
    painter.setBrush(ball);
    painter.drawEllipse(origin, 3, 3);
    return image;
}

// ---------------------------------------------------------------------------
// The sensor, with arrows that ask for it to be turned in every direction.

// The front half of a band round a vertical cylinder between y1 and y2.
static QPainterPath cylinderBand(qreal cx, qreal rx, qreal ry, qreal y1, qreal y2)
{
    // Goes along the front of the upper ellipse from left to right, down the side and back along
    // the lower one. Both edges bulge downwards, as seen from above; the hollow at the top is left
    // for a separate ellipse to cover.
    QPainterPath band;
    band.moveTo(cx - rx, y1);
    band.arcTo(QRectF(cx - rx, y1 - ry, 2 * rx, 2 * ry), 180, 180);
    band.lineTo(cx + rx, y2);
    band.arcTo(QRectF(cx - rx, y2 - ry, 2 * rx, 2 * ry), 0, -180);
    band.closeSubpath();
    return band;
}

static QLinearGradient metal(qreal left, qreal right, const QColor &base)
{
    // The brightest stop sits at 36 percent and both ends are dark, which makes a flat band look
    // round and lit from the left. left and right have to be the band's own edges.
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0.0, base.darker(190));
    g.setColorAt(0.22, base.lighter(108));
    g.setColorAt(0.36, base.lighter(135));
    g.setColorAt(0.62, base);
    g.setColorAt(1.0, base.darker(210));
    return g;
}

// An elliptical arc with an arrow head at its end; angles as QPainterPath
// counts them.
static void drawArcArrow(QPainter &painter, const QRectF &ellipse, qreal start, qreal sweep,
                         const QColor &colour, qreal width, bool headAtStart = false)
{
    QPainterPath arc;
    arc.arcMoveTo(ellipse, start);
    arc.arcTo(ellipse, start, sweep);
    // A width of 4 gives a head 14.4 long, with the line ending 8.6 before the tip. The arc has to
    // be longer than its heads.
    const qreal headLength = width * 3.6;
    // Stop the line a little short so the head's tip stays sharp.
    const qreal total = arc.length();
    // Positions on a path are not proportional to its length, so distances are converted with
    // percentAtLength.
    const qreal trimEnd = arc.percentAtLength(total - headLength * 0.6);
    const qreal trimStart = headAtStart ? arc.percentAtLength(headLength * 0.6) : 0.0;
    QPainterPath line;
    // The trimmed stretch is redrawn as 64 short straight pieces, too short to show as corners at
    // this size.
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = trimStart + (trimEnd - trimStart) * i / steps;
        if (i == 0)
            line.moveTo(arc.pointAtPercent(t));
        else
            line.lineTo(arc.pointAtPercent(t));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPointF end = arc.pointAtPercent(1.0);
    // The head follows the chord over its own length, so on a curve its back end still sits on the
    // line.
    const QPointF beforeEnd = arc.pointAtPercent(arc.percentAtLength(total - headLength));
    painter.drawPath(arrowHead(end, QLineF(beforeEnd, end).angle(), headLength, width * 3.2));
    if (headAtStart) {
        const QPointF begin = arc.pointAtPercent(0.0);
        // At the start the arrow points against the path's direction, so the chord runs from the
        // later point to the first.
        const QPointF afterBegin = arc.pointAtPercent(arc.percentAtLength(headLength));
        painter.drawPath(
            arrowHead(begin, QLineF(afterBegin, begin).angle(), headLength, width * 3.2));
    }
}

QImage drawDevice()
{
    QImage image = blankImage(291, 179);
    QPainter painter(&image);
    preparePainter(painter);

    const qreal cx = 145.5;
    const qreal rx = 30;  // radius of the housing
    const qreal ry = 9;   // its ellipse seen from slightly above
    const qreal top = 40; // top face of the housing
    const qreal bottom = 124;
    const QColor ringBlue(30, 100, 200);
    const QColor tiltRed(214, 52, 44);
    const QColor tiltGreen(40, 150, 60);

    // The turning ring round the housing: its back half first.
    const QRectF ring(cx - 96, 78, 192, 40);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(30, 100, 200, 120), 4, Qt::SolidLine, Qt::RoundCap));
    // The upper half of the ring is the far side when seen from above. It is paler and drawn
    // first, so that the housing covers its middle.
    painter.drawArc(ring, 0 * 16, 180 * 16);
    painter.setPen(Qt::NoPen);

    // Mounting flange and cable gland below the housing.
    const qreal flangeTop = bottom - 2;
    const qreal flangeBottom = bottom + 8;
    // The gland is painted before the flange, whose curved front edge then hides the gland's upper
    // end.
    QPainterPath gland = cylinderBand(cx, 8, 2.5, flangeBottom, flangeBottom + 19);
    painter.setBrush(metal(cx - 8, cx + 8, QColor(64, 66, 70)));
    painter.drawPath(gland);
    QPainterPath cable;
    cable.moveTo(cx, flangeBottom + 20);
    // The first control point is straight below the start and the second level with the end, so
    // the cable leaves downwards and runs out sideways.
    cable.cubicTo(QPointF(cx, flangeBottom + 34), QPointF(cx + 28, flangeBottom + 40),
                  QPointF(cx + 62, flangeBottom + 40));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 44, 50), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(cable);
    painter.setPen(Qt::NoPen);

    const qreal flangeRx = rx + 12;
    const qreal flangeRy = ry + 3.5;
    painter.setBrush(metal(cx - flangeRx, cx + flangeRx, QColor(120, 128, 138)));
    painter.drawPath(cylinderBand(cx, flangeRx, flangeRy, flangeTop, flangeBottom));
    painter.setBrush(QColor(196, 202, 209));
    painter.setPen(QPen(QColor(96, 104, 114), 0.8));
    painter.drawEllipse(QPointF(cx, flangeTop), flangeRx, flangeRy);
    painter.setPen(Qt::NoPen);
    // Bolt heads on the flange.
    for (int i = 0; i < 6; ++i) {
        // y grows downwards, so a positive sine means the front. Of the six bolts those at 30, 90
        // and 150 degrees are drawn; the other three lie at the back and are skipped.
        const qreal angle = qDegreesToRadians(30.0 + i * 60.0);
        const QPointF bolt(cx + (flangeRx - 5) * qCos(angle),
                           flangeTop + (flangeRy - 2) * qSin(angle));
        if (qSin(angle) < 0)
            continue;
        painter.setBrush(QColor(90, 96, 104));
        painter.drawEllipse(bolt, 2.2, 1.2);
    }

    // Housing.
    painter.setBrush(metal(cx - rx, cx + rx, QColor(214, 220, 226)));
    painter.setPen(QPen(QColor(92, 100, 110), 0.8));
    painter.drawPath(cylinderBand(cx, rx, ry, top, flangeTop));
    painter.setPen(Qt::NoPen);

    // The maker's teal band with a status window.
    painter.setBrush(metal(cx - rx, cx + rx, Palette::Teal));
    // Uses the housing's own radii, so the band's edges follow the curve of the body.
    painter.drawPath(cylinderBand(cx, rx, ry, 84, 96));
    painter.setBrush(QColor(20, 40, 60));
    painter.drawRoundedRect(QRectF(cx - 10, 60, 20, 10), 2, 2);
    painter.setBrush(QColor(120, 230, 140));
    painter.drawEllipse(QPointF(cx - 5, 65), 1.6, 1.6);
    painter.setBrush(QColor(255, 190, 60));
    painter.drawEllipse(QPointF(cx + 1, 65), 1.6, 1.6);

    // Top face and the dome of the antenna.
    painter.setBrush(QColor(236, 240, 243));
    painter.setPen(QPen(QColor(92, 100, 110), 0.8));
    // Closes the hollow upper edge that cylinderBand leaves on the housing.
    painter.drawEllipse(QPointF(cx, top), rx, ry);
    QPainterPath dome;
    const qreal domeRx = rx * 0.72;
    dome.moveTo(cx - domeRx, top);
    // The control points lie 24 above the base, but a cubic reaches only three quarters of that,
    // so the dome is 18 high. The arc below returns along the front of its base.
    dome.cubicTo(QPointF(cx - domeRx, top - 24), QPointF(cx + domeRx, top - 24),
                 QPointF(cx + domeRx, top));
    dome.arcTo(QRectF(cx - domeRx, top - ry * 0.72, 2 * domeRx, 2 * ry * 0.72), 0, -180);
    dome.closeSubpath();
    QRadialGradient domeShade(QPointF(cx - 6, top - 14), 26);
    domeShade.setColorAt(0.0, QColor(255, 255, 255));
    domeShade.setColorAt(0.6, QColor(214, 222, 230));
    domeShade.setColorAt(1.0, QColor(140, 152, 166));
    painter.setBrush(domeShade);
    painter.drawPath(dome);
    painter.setPen(Qt::NoPen);

    // The front half of the ring, with its arrow.
    drawArcArrow(painter, ring, 190, 160, ringBlue, 4);

    // Tilting arrows on both sides.
    drawArcArrow(painter, QRectF(cx - 128, 10, 256, 150), 148, 60, tiltRed, 4, true);
    // Mirrors the red arrow: -28 to 32 degrees on the right matches 148 to 208 on the left, on the
    // same ellipse.
    drawArcArrow(painter, QRectF(cx - 128, 10, 256, 150), -28, 60, tiltGreen, 4, true);
    return image;
}
