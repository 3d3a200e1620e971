/*
 * Sorts the test flags that a record's statistics already hold into four groups, one per quantity,
 * and gives each group an aggregate flag. The table is first built with every aggregate at its
 * default; a second pass then collects each group's flags, adds the heave tests where the group
 * asks for them, and applies the aggregation rule. That pass relies on the order of the table.
 */
#include "qcflags.h"

#include <cmath>

namespace QcFlags
{

using qartod::Flag;

// Only Fail may end the loop early, since nothing outranks it; Suspect and Pass are just
// remembered, because a worse flag may still follow. With a value present, Pass, Suspect, Missing
// gives Suspect, while an empty list or one of Missing alone gives NotEvaluated.
qartod::Flag aggregate(const std::vector<qartod::Flag> &tests, bool hasValue)
{
    if (!hasValue)
        return Flag::Missing;
    bool suspect = false, pass = false;
    for (Flag f : tests) {
        if (f == Flag::Fail)
            return Flag::Fail;
        suspect = suspect || f == Flag::Suspect;
        pass = pass || f == Flag::Pass;
    }
    return suspect ? Flag::Suspect : pass ? Flag::Pass : Flag::NotEvaluated;
}

const char *meaning(qartod::Flag flag)
{
    switch (flag) {
    case Flag::Pass:
        return "pass";
    case Flag::NotEvaluated:
        return "not_evaluated";
    case Flag::Suspect:
        return "suspect";
    case Flag::Fail:
        return "fail";
    case Flag::Missing:
        return "missing";
    }
    // Reached only by a value that is no enumerator, such as a cast integer. The switch has no
    // default, so a compiler can warn when a new flag is not handled.
    return "missing";
}

namespace
{

std::vector<Flag> flagsOf(const std::vector<Test> &tests)
{
    std::vector<Flag> out;
    for (const Test &t : tests)
        out.push_back(t.flag);
    return out;
}

std::vector<Test> seriesTests(const qartod::SeriesFlags &q)
{
    return {
        {"gap", "qc_gap", "QARTOD gap test flag of the heave series", q.gap},
        {"spike", "qc_spike", "QARTOD spike test flag of the heave series", q.spike},
        {"range", "qc_range", "QARTOD range test flag of the heave series", q.range},
        {"segment_shift", "qc_segment_shift", "QARTOD segment shift test flag of the heave series",
         q.segmentShift},
        {"acceleration", "qc_acceleration", "QARTOD acceleration test flag of the heave series",
         q.acceleration},
    };
}

} // namespace

std::vector<Group> groups(const wave::WaveStatistics &s)
{
    const qartod::BulkFlags &b = s.bulkQc;
    std::vector<Group> out = {
        {Quantity::Heave, "heave", "qc_heave_aggregate",
         "QARTOD aggregate flag of the heave series", seriesTests(s.seriesQc)},
        {Quantity::Hm0,
         "Hm0",
         "qc_Hm0_aggregate",
         "QARTOD aggregate flag of Hm0 (the heave series' tests and Hm0's)",
         {
             {"range", "qc_Hm0_range", "QARTOD range test flag of Hm0", b.hm0Range},
             {"mean_std", "qc_Hm0_mean_std", "QARTOD mean and standard deviation test flag of Hm0",
              b.hm0MeanStd},
             {"flat_line", "qc_Hm0_flat_line", "QARTOD flat line test flag of Hm0", b.hm0Flat},
             {"rate_of_change", "qc_Hm0_rate_of_change", "QARTOD rate of change test flag of Hm0",
              b.hm0Rate},
         },
         true},
        {Quantity::Tp,
         "Tp",
         "qc_Tp_aggregate",
         "QARTOD aggregate flag of Tp (the heave series' tests and Tp's)",
         {
             {"range", "qc_Tp_range", "QARTOD range test flag of Tp", b.tpRange},
             {"frequency_range", "qc_frequency_range",
              "QARTOD operational frequency range test flag of the peak (1/Tp)", b.frequencyRange},
             {"mean_std", "qc_Tp_mean_std", "QARTOD mean and standard deviation test flag of Tp",
              b.tpMeanStd},
             {"flat_line", "qc_Tp_flat_line", "QARTOD flat line test flag of Tp", b.tpFlat},
             {"rate_of_change", "qc_Tp_rate_of_change", "QARTOD rate of change test flag of Tp",
              b.tpRate},
         },
         true},
        {Quantity::Direction,
         "wave_from_direction_mean",
         "qc_direction_aggregate",
         "QARTOD aggregate flag of the mean wave direction",
         {
             {"rate_of_change", "qc_direction_rate",
              "QARTOD rate of change test flag of the mean wave direction", b.directionRate},
         }},
    };
    // The heave group must stay first in the table: its tests are the ones shared with Hm0 and Tp.
    const std::vector<Flag> series = flagsOf(out.front().tests);
    // One good sample is enough: 99 bad values among 100 samples still count as a value, 100 do
    // not.
    const bool heave = s.record.samples > s.record.badValues;
    // Paired with the groups by index, so a group added or moved in the table needs the same
    // change here.
    const bool value[] = {heave, std::isfinite(s.bulk.hm0), std::isfinite(s.bulk.tp),
                          std::isfinite(s.bulk.direction)};
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::vector<Flag> flags = flagsOf(out[i].tests);
        // The series flags go into the local list only, so the group's own tests stay as listed. A
        // failed heave spike test thus fails a finite Hm0 and Tp, but not the direction.
        if (out[i].withSeriesTests)
            flags.insert(flags.end(), series.begin(), series.end());
        out[i].aggregate = aggregate(flags, value[i]);
    }
    return out;
}

} // namespace QcFlags
