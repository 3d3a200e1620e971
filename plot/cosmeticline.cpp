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

// The pixels of the polylines drawn, noted as spans of rows and columns and
// set when all are drawn, a band of rows at a time: a dense line's runs down
// its columns, set one after the other, would each touch hundreds of rows'
// cache lines; set by band, the band's lines stay at hand from one column to
// the next. All pixels take the same colour, so the order is free. Where the
// image is to be cleared first, each band is cleared just before its pixels
// are set, so that they meet lines just written, not lines the clearing of
// the whole image left far away.
class Spans
{
public:
    static constexpr int Band = 16;

    // Pixels [x0, x1) x [y0, y1), all inside the image.
    struct Span {
        int x0, x1, y0, y1;
    };

    // Room kept from one drawing to the next, at most (a week's dense line
    // over a 1500 x 420 canvas notes about 40 000 spans, 640 KB).
    static constexpr size_t KeptBytes = size_t(1) << 20;

    void start(int height)
    {
        if (bytes() > KeptBytes)
            bands.clear();
        bands.resize(size_t((height + Band - 1) / Band));
        for (std::vector<Span> &band : bands) {
            if (band.capacity() * sizeof(Span) > KeptBytes / bands.size())
                std::vector<Span>().swap(band);
            band.clear();
        }
    }

    size_t bytes() const
    {
        size_t sum = bands.capacity() * sizeof(bands[0]);
        for (const std::vector<Span> &band : bands)
            sum += band.capacity() * sizeof(Span);
        return sum;
    }

    // Pixels [x0, x1) x [y0, y1), cut at the bands' edges.
    void add(int x0, int x1, int y0, int y1)
    {
        for (int b = y0 / Band; y0 < y1; ++b) {
            const int end = qMin(y1, (b + 1) * Band);
            bands[size_t(b)].push_back({x0, x1, y0, end});
            y0 = end;
        }
    }

    // Sets the pixels noted to `color` (every other pixel of the image to 0,
    // transparent, where `clear`).
    void set(QImage &image, quint32 color, bool clear)
    {
        auto *bits = reinterpret_cast<quint32 *>(image.bits());
        const qsizetype stride = qsizetype(image.bytesPerLine()) / 4;
        for (size_t b = 0; b < bands.size(); ++b) {
            if (clear) {
                const int top = int(b) * Band;
                const int bottom = qMin(image.height(), top + Band);
                for (int y = top; y < bottom; ++y)
                    std::fill(bits + y * stride, bits + y * stride + image.width(), 0u);
            }
            for (const Span &span : bands[b]) {
                quint32 *line = bits + qsizetype(span.y0) * stride;
                if (span.x1 - span.x0 == 1) {
                    for (int y = span.y0; y < span.y1; ++y, line += stride)
                        line[span.x0] = color;
                } else {
                    for (int y = span.y0; y < span.y1; ++y, line += stride)
                        std::fill(line + span.x0, line + span.x1, color);
                }
            }
            bands[b].clear();
        }
        // Kept for the next drawing only up to its bound.
        if (bytes() > KeptBytes)
            std::vector<std::vector<Span>>().swap(bands);
    }

private:
    std::vector<std::vector<Span>> bands;
};

class Stroker
{
public:
    Stroker(const QImage &image, Spans &spans)
        : spans(spans), width(image.width()), height(image.height()), xmin(-1.0),
          xmax(image.width() + 1.0), ymin(-1.0), ymax(image.height() + 1.0)
    {
    }

    // One segment; false when it was too short to count and set nothing (the
    // next one then starts where this one started).
    bool segment(double x1, double y1, double x2, double y2, int caps);

    // Notes the run down a column not noted yet.
    void flush()
    {
        if (runColumn != INT_MIN)
            note(runColumn, runColumn + 1, runTop, runBottom + 1);
        runColumn = INT_MIN;
    }

private:
    // Cuts the segment to the widened image; true when nothing of it is left.
    bool cut(double &x1, double &y1, double &x2, double &y2);

    // Pixels (x >> 16, y) for y from `y` while below `ys` (at least one),
    // x moving by `xinc` per row (less than a pixel).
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
        // The rows that stay in one column, a run at a time: as many as x,
        // moved by xinc for each, stays inside the column's 16.16 span.
        do {
            const int column = x >> 16;
            const qint64 count = xinc > 0
                                     ? (qint64(column + 1) * 65536 - x + xinc - 1) / xinc
                                     : (qint64(x) - qint64(column) * 65536) / -qint64(xinc) + 1;
            const int n = int(qBound(qint64(1), count, qint64(qMax(ys - y, 1))));
            note(column, column + 1, y, y + n);
            x += n * xinc;
            y += n;
        } while (y < ys);
    }
    // Pixels (x, y >> 16) for x from `x` while below `xs` (at least one),
    // y moving by `yinc` per column (at most a pixel).
    void columns(int x, int xs, int y, int yinc)
    {
        if (yinc == 0) {
            const int row = y >> 16;
            note(x, qMax(xs, x + 1), row, row + 1);
            return;
        }
        do {
            const int row = y >> 16;
            const qint64 count = yinc > 0 ? (qint64(row + 1) * 65536 - y + yinc - 1) / yinc
                                          : (qint64(y) - qint64(row) * 65536) / -qint64(yinc) + 1;
            const int n = int(qBound(qint64(1), count, qint64(qMax(xs - x, 1))));
            note(x, x + n, row, row + 1);
            y += n * yinc;
            x += n;
        } while (x < xs);
    }

    // Pixels [x0, x1) x [y0, y1), the part inside the image.
    void note(int x0, int x1, int y0, int y1)
    {
        x0 = qMax(x0, 0);
        x1 = qMin(x1, width);
        y0 = qMax(y0, 0);
        y1 = qMin(y1, height);
        if (x0 < x1 && y0 < y1)
            spans.add(x0, x1, y0, y1);
    }

    Spans &spans;
    int width, height;
    double xmin, xmax, ymin, ymax;
    // The pixel the last segment set last (x INT_MIN: none to join to).
    int lastX = INT_MIN, lastY = INT_MIN;
    int lastDir = None;
    bool lastAligned = false;
    // A run of rows [runTop, runBottom] of column runColumn still to be
    // noted (runColumn INT_MIN: none).
    int runColumn = INT_MIN, runTop = 0, runBottom = -1;
};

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

namespace
{

// The polyline through the points, each moved by (dx, dy), noted in `spans`.
void stroke(const QImage &image, Spans &spans, const QPointF *points, int count, double dx,
            double dy, bool caps)
{
    if (count < 2)
        return;
    Stroker stroker(image, spans);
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
    stroker.flush();
}

// Kept from one drawing to the next for its room.
Spans &threadSpans()
{
    static thread_local Spans spans;
    return spans;
}

Spans &sharedSpans(int height)
{
    Spans &spans = threadSpans();
    spans.start(height);
    return spans;
}

} // namespace

void CosmeticLine::draw(QImage &image, const QPointF *points, int count, double dx, double dy,
                        QRgb color, bool caps)
{
    if (count < 2 || image.isNull())
        return;
    Spans &spans = sharedSpans(image.height());
    stroke(image, spans, points, count, dx, dy, caps);
    spans.set(image, color, false);
}

void CosmeticLine::drawCleared(QImage &image, const QPointF *points, const std::vector<int> &starts,
                               double dx, double dy, QRgb color, bool caps)
{
    if (image.isNull())
        return;
    Spans &spans = sharedSpans(image.height());
    for (size_t k = 0; k + 1 < starts.size(); ++k)
        stroke(image, spans, points + starts[k], starts[k + 1] - starts[k], dx, dy, caps);
    spans.set(image, color, true);
}

qsizetype CosmeticLine::keptBytes()
{
    return qsizetype(threadSpans().bytes());
}
