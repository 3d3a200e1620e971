#include "cosmeticline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{

// Which way the last segment went along its major axis.
enum Direction { None = 0, Down = 1, Up = 2, Vertical = 3, Right = 4, Left = 8, Horizontal = 12 };
// Which ends of a segment are lengthened by half a pixel.
enum Caps { NoCap = 0, CapStart = 1, CapEnd = 2 };

int fixed26Dot6(double value)
{
    return int(value * 64.0);
}

// num / den in 16.16 fixed point.
int fixedRatio(int num, int den)
{
    if (std::abs(num) > 0x7fff)
        return int(qint64(num) * 65536 / den);
    return num * 65536 / den;
}

int swapCaps(int caps)
{
    return ((caps & CapStart) << 1) | ((caps & CapEnd) >> 1);
}

class Stroker
{
public:
    Stroker(QImage &image, QRgb color)
        : bits(reinterpret_cast<quint32 *>(image.bits())),
          stride(qsizetype(image.bytesPerLine()) / 4), width(image.width()), height(image.height()),
          color(color), xmin(-1.0), xmax(image.width() + 1.0), ymin(-1.0),
          ymax(image.height() + 1.0)
    {
    }

    // One segment; false when it was too short to count and set nothing (the
    // next one then starts where this one started).
    bool segment(double x1, double y1, double x2, double y2, int caps);

private:
    // Cuts the segment to the widened image; true when nothing of it is left.
    bool cut(double &x1, double &y1, double &x2, double &y2);

    // Pixels (x >> 16, y) for y from `y` while below `ys` (at least one),
    // x moving by `xinc` per row.
    void rows(int x, int y, int ys, int xinc)
    {
        if (xinc == 0) {
            // Runs down one column, as the in-column strokes of a dense line
            // are, overlap: they are joined and each pixel set once.
            const int column = x >> 16;
            const int last = qMax(ys, y + 1) - 1;
            if (column == runColumn && y <= runBottom + 1 && last >= runTop - 1) {
                runTop = qMin(runTop, y);
                runBottom = qMax(runBottom, last);
                return;
            }
            flush();
            runColumn = column;
            runTop = y;
            runBottom = last;
            return;
        }
        do {
            set(x >> 16, y);
            x += xinc;
        } while (++y < ys);
    }
    // Pixels (x, y >> 16) for x from `x` while below `xs` (at least one).
    void columns(int x, int xs, int y, int yinc)
    {
        if (yinc == 0) {
            const int row = y >> 16;
            if (row < 0 || row >= height)
                return;
            const int from = qMax(x, 0);
            const int to = qMin(qMax(xs, x + 1), width);
            if (from < to)
                std::fill(bits + qsizetype(row) * stride + from,
                          bits + qsizetype(row) * stride + to, color);
            return;
        }
        do {
            set(x, y >> 16);
            y += yinc;
        } while (++x < xs);
    }

public:
    // Notes the run down a column not noted yet.
    void flush()
    {
        if (runColumn >= 0 && runColumn < width) {
            const int from = qMax(runTop, 0);
            const int to = qMin(runBottom + 1, height);
            if (from < to)
                runs.push_back({runColumn, from, to});
        }
        runColumn = INT_MIN;
    }

    // Sets the pixels of the runs noted. A run down a column sets one pixel
    // in each row, so a dense line's runs, set one after the other, would
    // each touch hundreds of rows' cache lines; they are set a band of rows
    // at a time instead, the band's lines staying at hand from one column to
    // the next (all pixels take the same colour, so the order is free).
    void setRuns()
    {
        flush();
        constexpr int Band = 64;
        for (int top = 0; top < height && !runs.empty(); top += Band) {
            const int bottom = qMin(height, top + Band);
            for (const Run &run : runs) {
                const int from = qMax(run.from, top);
                const int to = qMin(run.to, bottom);
                quint32 *p = bits + qsizetype(from) * stride + run.column;
                for (int row = from; row < to; ++row, p += stride)
                    *p = color;
            }
        }
        runs.clear();
    }

private:
    void set(int x, int y)
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            bits[qsizetype(y) * stride + x] = color;
    }

    quint32 *bits;
    qsizetype stride;
    int width, height;
    quint32 color;
    double xmin, xmax, ymin, ymax;
    // The pixel the last segment set last (x INT_MIN: none to join to).
    int lastX = INT_MIN, lastY = INT_MIN;
    int lastDir = None;
    bool lastAligned = false;
    // A run of rows [runTop, runBottom] of column runColumn still to be
    // noted (runColumn INT_MIN: none).
    int runColumn = INT_MIN, runTop = 0, runBottom = -1;
    // Rows [from, to) of a column, inside the image.
    struct Run {
        int column, from, to;
    };
    // Runs noted, still to be set (kept between polylines for their room).
    static thread_local std::vector<Run> runs;
};

thread_local std::vector<Stroker::Run> Stroker::runs;

bool Stroker::cut(double &x1, double &y1, double &x2, double &y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    if (x1 < xmin) {
        if (x2 <= xmin)
            goto outside;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            goto outside;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        lastX = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        lastX = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            goto outside;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            goto outside;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        lastX = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        lastX = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return false;

outside:
    lastX = INT_MIN;
    return true;
}

bool Stroker::segment(double rx1, double ry1, double rx2, double ry2, int caps)
{
    bool drawn = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
    if (cut(rx1, ry1, rx2, ry2))
        return true;

    int x1 = fixed26Dot6(rx1);
    int y1 = fixed26Dot6(ry1);
    int x2 = fixed26Dot6(rx2);
    int y2 = fixed26Dot6(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    int endX = lastX, endY = lastY;

    if (dx < dy) {
        int dir = Down;
        const bool swapped = y1 > y2;
        if (swapped) {
            std::swap(y1, y2);
            std::swap(x1, x2);
            caps = swapCaps(caps);
            dir = Up;
        }
        const int xinc = fixedRatio(x2 - x1, y2 - y1);
        int x = x1 * 1024;
        if ((lastDir ^ Vertical) == dir)
            caps |= swapped ? CapEnd : CapStart;
        if (caps & CapStart) {
            y1 -= 32;
            x -= xinc >> 1;
        }
        if (caps & CapEnd)
            y2 += 32;
        int y = (y1 + 32) >> 6;
        int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        // A start moved back by the cap onto the pixel before the last one
        // set goes forward again.
        if ((caps & CapStart) && lastY == y + 1)
            ++y;
        if (y != ys) {
            x += (y * 64 + round - y1) * xinc >> 6;
            int firstX = x >> 16, firstY = y;
            endX = (x + (ys - y - 1) * xinc) >> 16;
            endY = ys - 1;
            if (swapped) {
                std::swap(firstX, endX);
                std::swap(firstY, endY);
            }
            const bool aligned = std::abs(xinc) < (1 << 14);
            if (lastX > INT_MIN) {
                if (firstX == lastX && firstY == lastY) {
                    // Set by the segment before.
                    if (swapped) {
                        --ys;
                    } else {
                        ++y;
                        x += xinc;
                    }
                } else if (lastDir != dir &&
                           ((aligned && lastAligned && lastX != firstX && lastY != firstY) ||
                            std::abs(lastX - firstX) > 1 || std::abs(lastY - firstY) > 1)) {
                    // A pixel left out at the turn.
                    if (swapped) {
                        ++ys;
                    } else {
                        --y;
                        x -= xinc;
                    }
                } else if (lastDir == dir && std::abs(lastX - firstX) <= 1 &&
                           std::abs(lastY - firstY) > 1) {
                    x += xinc >> 1;
                    endX = swapped ? x >> 16 : (x + (ys - y - 1) * xinc) >> 16;
                }
            }
            lastDir = dir;
            lastAligned = aligned;
            rows(x, y, ys, xinc);
            drawn = true;
        }
    } else {
        if (dx == 0)
            return true;
        int dir = Right;
        const bool swapped = x1 > x2;
        if (swapped) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            caps = swapCaps(caps);
            dir = Left;
        }
        const int yinc = fixedRatio(y2 - y1, x2 - x1);
        int y = y1 * 1024;
        if ((lastDir ^ Horizontal) == dir)
            caps |= swapped ? CapEnd : CapStart;
        if (caps & CapStart) {
            x1 -= 32;
            y -= yinc >> 1;
        }
        if (caps & CapEnd)
            x2 += 32;
        int x = (x1 + 32) >> 6;
        int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if ((caps & CapStart) && lastX == x + 1)
            ++x;
        if (x != xs) {
            y += (x * 64 + round - x1) * yinc >> 6;
            int firstX = x, firstY = y >> 16;
            endX = xs - 1;
            endY = (y + (xs - x - 1) * yinc) >> 16;
            if (swapped) {
                std::swap(firstX, endX);
                std::swap(firstY, endY);
            }
            const bool aligned = std::abs(yinc) < (1 << 14);
            if (lastX > INT_MIN) {
                if (firstX == lastX && firstY == lastY) {
                    if (swapped) {
                        --xs;
                    } else {
                        ++x;
                        y += yinc;
                    }
                } else if (lastDir != dir &&
                           ((aligned && lastAligned && lastX != firstX && lastY != firstY) ||
                            std::abs(lastX - firstX) > 1 || std::abs(lastY - firstY) > 1)) {
                    if (swapped) {
                        ++xs;
                    } else {
                        --x;
                        y -= yinc;
                    }
                } else if (lastDir == dir && std::abs(lastX - firstX) <= 1 &&
                           std::abs(lastY - firstY) > 1) {
                    y += yinc >> 1;
                    endY = swapped ? y >> 16 : (y + (xs - x - 1) * yinc) >> 16;
                }
            }
            lastDir = dir;
            lastAligned = aligned;
            columns(x, xs, y, yinc);
            drawn = true;
        }
    }
    lastX = endX;
    lastY = endY;
    return drawn;
}

} // namespace

bool CosmeticLine::drawable(const QPointF *points, int count)
{
    if (count > 0xffff)
        return false;
    const QPointF &first = points[0];
    const QPointF &last = points[count - 1];
    return count < 2 || first.x() != last.x() || first.y() != last.y();
}

void CosmeticLine::draw(QImage &image, const QPointF *points, int count, double dx, double dy,
                        QRgb color, bool caps)
{
    if (count < 2 || image.isNull())
        return;
    Stroker stroker(image, color);
    double px = points[0].x() + dx;
    double py = points[0].y() + dy;
    int ends = caps ? CapStart : NoCap;
    for (int i = 1; i < count; ++i) {
        const double qx = points[i].x() + dx;
        const double qy = points[i].y() + dy;
        if (caps && i == count - 1)
            ends |= CapEnd;
        // A segment too short to set a pixel does not move the start of the
        // next, except at the polyline's ends.
        if (stroker.segment(px, py, qx, qy, ends) || i == 1 || i == count - 1) {
            px = qx;
            py = qy;
        }
        ends = NoCap;
    }
    stroker.setRuns();
}
