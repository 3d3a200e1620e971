#pragma once

// One-pixel polylines set straight into a 32-bit image, pixel for pixel as
// Qt's raster engine sets them for an aliased, solid, opaque pen of width 0
// or 1 under a translation by whole pixels; several times faster for the
// dense, mostly vertical lines of a week of samples, where the raster engine
// hands each pixel of a vertical stroke to its span blender on its own.
//
// How a stroke's pixels come about (the rules tests/test_cosmeticline.cpp compares
// against the raster engine over many random and adversarial polylines):
// - Each segment is first cut to the image widened by one pixel on each side
//   (two on the right and bottom), in floating point; a segment wholly
//   outside sets nothing.
// - Its ends are taken in 26.6 fixed point (truncated), and it is walked along
//   its major axis one pixel at a time, the minor coordinate in 16.16 fixed
//   point. A pixel row (or column) belongs to the segment when its centre
//   lies in the half-open span from start to end.
// - Square and round caps (any cap but flat) lengthen the polyline's first
//   and last segment by half a pixel, and so does a turn back along the
//   major axis (down then up, say) at the turning point.
// - Where two segments meet, a pixel the previous one set last is not set
//   again, and a pixel left out at a change of direction is added.
// - A segment shorter than a pixel that sets nothing leaves the polyline
//   where it was: the next segment starts from the previous point.
#include <QImage>
#include <QPointF>

#include <vector>

namespace CosmeticLine
{

// Whether a polyline of these points is drawn here exactly as the raster
// engine would: false for a closed one (first point equal to the last),
// which the engine treats as a closed contour, and for more points than it
// draws in one go.
bool drawable(const QPointF *points, int count);

// Sets the pixels of the polyline through the points, each moved by
// (dx, dy), to `color` in the image (Format_ARGB32_Premultiplied or
// Format_RGB32). `caps`: whether the pen's cap style is not Qt::FlatCap.
void draw(QImage &image, const QPointF *points, int count, double dx, double dy, QRgb color,
          bool caps);

// Clears the image (every pixel 0, transparent) and draws into it, as draw()
// does, each polyline k through points [starts[k], starts[k + 1]): the same
// pixels as clearing it and drawing them one after the other, with less
// traffic to memory for a large image.
void drawCleared(QImage &image, const QPointF *points, const std::vector<int> &starts, double dx,
                 double dy, QRgb color, bool caps);

// Bytes this thread keeps between drawings for noting the pixels (bounded
// near a megabyte whatever was drawn).
qsizetype keptBytes();

} // namespace CosmeticLine
