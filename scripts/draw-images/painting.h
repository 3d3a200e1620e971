#pragma once

// Shared pieces of the image drawing tool: the colours of the program's
// look, a few path helpers and the hand-built letter shapes used for the
// wordmark and the axis labels (no font files are involved, so the images
// come out the same on every machine).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QVector>

namespace Palette
{
inline const QColor Navy(0, 46, 89);
inline const QColor DeepBlue(9, 74, 132);
inline const QColor Ocean(12, 104, 160);
inline const QColor Teal(16, 150, 170);
inline const QColor Aqua(128, 216, 228);
inline const QColor Foam(240, 251, 253);
inline const QColor Ink(31, 86, 140);
inline const QColor Accent(18, 140, 160);
} // namespace Palette

// One finished picture and the file name it is saved under.
struct Drawing {
    QString fileName;
    QImage image;
};

// A fully transparent ARGB canvas.
QImage blankImage(int width, int height);

// Antialiasing on, and everything else a picture needs.
void preparePainter(QPainter &painter);

// The filled outline of a stroked centre line.
QPainterPath outlineOf(const QPainterPath &centreLine, qreal width,
                       Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin);

// A smooth curve through the given points (Catmull-Rom turned into cubic
// segments), appended to path; the path must already stand on points[0].
void smoothThrough(QPainterPath &path, const QVector<QPointF> &points, qreal tension = 1.0);

// A filled arrow head whose tip is at tip, pointing along angle (degrees,
// counter-clockwise from the x axis, as QLineF counts them).
QPainterPath arrowHead(const QPointF &tip, qreal angle, qreal length, qreal width);

// A capital letter (O N D R E L X Y Z) of a bold geometric sans face, cap
// height capHeight, stem weight weight, standing on the base line y =
// capHeight with its left edge at x = 0. advance receives its width.
QPainterPath letterPath(char letter, qreal capHeight, qreal weight, qreal *advance);

// A word of such letters, tracking the gap between two letters.
QPainterPath wordPath(const char *word, qreal capHeight, qreal weight, qreal tracking,
                      qreal *width);

// The program's emblem, a breaking wave over the sea, drawn into a
// 256 x 256 design square and clipped to clip (in the same units).
void paintWaveScene(QPainter &painter, const QPainterPath &clip);

// The pictures, one function each.
QImage drawWindowIcon();
QImage drawMakerLogo();
QImage drawSwitch(bool on);
QImage drawLamp(const QColor &core, const QColor &rim, const QColor &glow);
QImage drawWarningSign();
QImage drawAxes();
QImage drawDevice();
QVector<Drawing> drawButtonFaces();
