/*
 * Builds a series sample by sample: stepBefore() picks the time step for the chosen gaps, and
 * makeSeries() adds the steps up and works out the values for that time. Fixed seeds make runs
 * repeat. The gaps draw from a generator of their own, so asking for random ones does not shift
 * the noise in height and direction.
 */
#include "plotseries.h"

#include <QRandomGenerator>

#include <cmath>

namespace
{

// The step in time before sample i.
double stepBefore(int i, double t, Gaps gaps, QRandomGenerator &random)
{
    switch (gaps) {
    case NoGaps:
        break;
    case FewGaps:
        if (i == 50000)
            return 3600;
        if (i % 9973 == 0)
            return 31;
        if (i % 7919 == 0)
            return 1.0;
        break;
    case ColumnGaps:
        if (i % 23 == 0)
            return 1.0;
        if (i % 61 == 0)
            return 0.8;
        break;
    case SingleGaps:
        // True for samples 0 to 999, 5000 to 5999 and so on.
        if ((i / 1000) % 5 == 0)
            return 2.0;
        break;
    case ManyGaps:
        if (random.bounded(30) == 0)
            return 0.76 + random.bounded(200.0);
        if (random.bounded(200) == 0)
            return 0.0;
        break;
    case EdgeGaps:
        // Stretches that end just before and begin just after each edge, and
        // a sample alone on each edge.
        for (double edge : {20000.0, 20600.0}) {
            // The comparison can be exact because steps of 0.5, 3 and 3.5 add up without rounding:
            // the times run 19997, 20000, 20003.5.
            if (t == edge - 3.0)
                return 3.0; // the next sample is alone on the edge
            if (t == edge)
                return 3.5;
        }
        break;
    case BackwardGaps:
        if (i % 3001 == 0)
            return -40;
        break;
    }
    return 0.5;
}

} // namespace

std::shared_ptr<LiveSeries> makeSeries(int count, Gaps gaps, double origin)
{
    auto live = std::make_shared<LiveSeries>();
    QRandomGenerator random(42);
    QRandomGenerator steps(5);
    double direction = 200;
    double t = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            t += stepBefore(i, t, gaps, steps);
        live->Time_Series.append(origin + t);
        live->Height_Series.append(1.2 * std::sin(t * 0.8) + 0.5 * std::sin(t * 2.1 + 1) +
                                   0.2 * random.generateDouble());
        // Changes every 37 s through 6, 6.7, 7.4, 8.1 and 8.8, then starts again at 6.
        live->Cycle_Series.append(6 + int(t / 37) % 5 * 0.7);
        direction += (random.generateDouble() - 0.5) * 8;
        // Adding 360 first keeps the result from going negative: -2 becomes 358, and 361 becomes
        // 1.
        direction = std::fmod(direction + 360, 360);
        live->RtDir_Series.append(direction);
        live->MainDir_Series.append(225 + 30 * std::sin(t / 500));
    }
    return live;
}
