#pragma once

// The day's wave history: one row per observation, the sensor's result
// beside the PC's statistics of the samples of that observation. Plain code,
// no widgets; the window and the exports build on it.
//
// An observation ends with its result (the time it arrived, or was written
// to the day log). Its samples are those of the `ShortestRecord` seconds
// before the result, or of its waves (the result's wave number times its
// mean period) when they took longer, at most `LongestRecord` seconds, and
// never from before the previous result: the sensor measures for 1024 s or
// 100 waves, then pauses for its interval.
//
// Times are seconds since the epoch (local clock times turned into UTC), so
// that a history across days, midnight and daylight saving is one axis.

#include "obsresult.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtNumeric>

#include <cstddef>
#include <functional>
#include <vector>

namespace WaveHistory
{

constexpr double ShortestRecord = 1024; // seconds
constexpr double LongestRecord = 4096;

// A result sentence and when it arrived.
struct Result {
    double time = 0; // seconds since the epoch
    QString sentence;
};

// The samples the history is computed from, paired by index, in time order.
struct Samples {
    std::vector<double> time;        // seconds since the epoch
    std::vector<double> height;      // heave, metres, up positive
    std::vector<double> period;      // the sensor's last-wave period, s
    std::vector<double> direction;   // the sensor's last-wave direction, degrees
    std::vector<double> rtDirection; // the real-time direction, degrees
    std::size_t size() const { return time.size(); }
    void append(double t, double h, double p, double d, double rt);
    // Appends the samples of `other` (later in time than these).
    void append(const Samples &other);
};

// The duration the result's observation covers (see above).
double recordSeconds(const QString &sentence);

struct Observation {
    Result result;
    double start = 0; // first sample time taken: start < t <= end
    double end = 0;   // the result's time
};

// The observations of results in time order (results with the same time and
// sentence count once).
QVector<Observation> observations(QVector<Result> results);
// The same, of the results from `from` on (the earlier ones bound their spans).
QVector<Observation> observations(const QVector<Result> &results, double from);

struct Row {
    Observation observation;
    ObsResult::Report sensor;   // the result's fields as the sensor sent them
    std::size_t samples = 0;    // samples within the span
    double hm0 = qQNaN();       // m, from the spectrum
    double tp = qQNaN();        // s
    double tm02 = qQNaN();      // s
    double hThird = qQNaN();    // m, zero down-crossing
    double hMax = qQNaN();      // m
    double direction = qQNaN(); // circular mean of the sensor's per-wave directions, degrees
                                // counter-clockwise from north as the sensor counts them
    QStringList flags;          // ASCII keys, empty when all is good
    QString qualityText;        // the flags as the statistics window says them, or "good"

    QString quality() const { return flags.isEmpty() ? QStringLiteral("good") : flags.join(' '); }
};

// The sensor's directions count counter-clockwise from north; a compass
// bearing (clockwise from north, as CF's from_direction) is 360 - a, in
// [0, 360).
double bearing(double counterClockwise);

// One row: the statistics of the samples within the observation's span.
// `english` picks the language of qualityText.
Row computeRow(const Observation &observation, const Samples &samples, bool english = true);

// Rows for all observations; `progress(done, total)` after each row returns
// false to stop (the rows so far are returned).
QVector<Row> computeRows(const QVector<Observation> &observations, const Samples &samples,
                         bool english = true, const std::function<bool(int, int)> &progress = {});

} // namespace WaveHistory
