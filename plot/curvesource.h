#pragma once

// What a plot curve of the observation page draws: a fixed number of (x, y)
// points read in place, either from a pair of the live columns (as many points
// as both columns held when the curve was given them) or from the point list of
// an opened record file. Nothing is copied.

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <memory>
#include <vector>

#include <qwt_series_data.h>

class SampleColumn;
struct LiveSeries;

class CurveSource
{
public:
    virtual ~CurveSource() = default;

    qsizetype size() const { return count; }
    virtual double x(qsizetype i) const = 0;
    virtual double y(qsizetype i) const = 0;

    // Whether x never decreases over the points.
    bool xNonDecreasing() const { return ordered; }

    // Lowest and highest y among points [from, to) that is not NaN, each the
    // first such value where several compare equal; false when there is none.
    virtual bool yExtremes(qsizetype from, qsizetype to, double &lowest, double &highest) const;
    // Whether yExtremes answers without a pass over the range.
    virtual bool indexed() const { return false; }
    // A hint that point i and the extremes of a range ending there are read
    // soon (for a source in memory that is slow to reach).
    virtual void prefetch(qsizetype i) const { Q_UNUSED(i); }
    // Reads what prefetch(i) asks for and returns some sum of it, for a
    // caller that reads ahead for many points in one short pass (see
    // SampleColumn::touch).
    virtual float touch(qsizetype i) const
    {
        Q_UNUSED(i);
        return 0;
    }
    // How many points from i on lie in place one after the other (0 if none
    // do, or the source cannot tell); `xs` and `ys` then point at their x and y.
    virtual qsizetype runs(qsizetype i, const double *&xs, const float *&ys) const
    {
        Q_UNUSED(i);
        Q_UNUSED(xs);
        Q_UNUSED(ys);
        return 0;
    }
    // The points form stretches (see samplecadence.h); lines are not joined
    // across the gap between two. The first point after i that starts a
    // stretch, or size() when none does (0 for i < 0).
    virtual qsizetype nextStretch(qsizetype i) const;
    // Whether point i starts a stretch.
    virtual bool startsStretch(qsizetype i) const;

    // Rectangle of the finite points; invalid (negative size) when there are none.
    QRectF boundingRect() const { return rect; }

    // Two sources with the same identity show the same points as far as the
    // shorter one goes: drawing caches keep their work across such sources.
    quint64 identity() const { return id; }
    // Sources with the same x identity (not 0) have the same x as far as the
    // shorter one goes, whatever their y: where the pixel columns of one
    // begin is where those of the other begin.
    virtual quint64 xIdentity() const { return 0; }

protected:
    qsizetype count = 0;
    bool ordered = true;
    QRectF rect = QRectF(1.0, 1.0, -2.0, -2.0);
    quint64 id = 0;

    void scanBounds(bool xExtent, bool yExtent, double x0, double x1, double y0, double y1);
};

// Points (x[i], y[i]) for every i both live columns had when this was made.
class LivePairSource : public CurveSource
{
public:
    LivePairSource(std::shared_ptr<const LiveSeries> series, const SampleColumn &xs,
                   const SampleColumn &ys, int pairId);
    double x(qsizetype i) const override;
    double y(qsizetype i) const override;
    bool yExtremes(qsizetype from, qsizetype to, double &lowest, double &highest) const override;
    bool indexed() const override { return true; }
    quint64 xIdentity() const override;
    void prefetch(qsizetype i) const override;
    float touch(qsizetype i) const override;
    qsizetype runs(qsizetype i, const double *&xs, const float *&ys) const override;
    qsizetype nextStretch(qsizetype i) const override;
    bool startsStretch(qsizetype i) const override;

private:
    std::shared_ptr<const LiveSeries> series;
    const SampleColumn &xs;
    const SampleColumn &ys;
};

// A pair of the columns of opened record files: drawn as live columns are,
// and known as file data by what looks at the curves.
class FilePairSource : public LivePairSource
{
public:
    using LivePairSource::LivePairSource;
};

// The points of one series of an opened record file.
class PointListSource : public CurveSource
{
public:
    explicit PointListSource(const QVector<QPointF> &points);
    double x(qsizetype i) const override { return points[int(i)].x(); }
    double y(qsizetype i) const override { return points[int(i)].y(); }
    qsizetype nextStretch(qsizetype i) const override;

private:
    QVector<QPointF> points;
    std::vector<qsizetype> stretchStarts; // after point 0
};

// The series data a curve is given: samples and bounding rectangle come from
// the source. While the curve draws a thinned selection it installs that
// selection here for the length of the drawing call.
class SourceSeriesData : public QwtSeriesData<QPointF>
{
public:
    explicit SourceSeriesData(std::shared_ptr<const CurveSource> source);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    const CurveSource &source() const { return *src; }
    void setSelection(const QVector<QPointF> *points) const { selection = points; }

private:
    std::shared_ptr<const CurveSource> src;
    mutable const QVector<QPointF> *selection = nullptr;
};
