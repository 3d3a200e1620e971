/*
 * Turns result sentences and heave samples into the rows of the history. observations() sorts the
 * results and gives each a time span that ends at the result and starts no earlier than the one
 * before; computeRow() cuts the samples of that span out by binary search, analyses them and turns
 * shortfalls into flags and a quality text. The samples must therefore be in time order, with
 * their five columns equally long. No state is kept between calls.
 */
#include "wavehistory.h"

#include "statisticstable.h"
#include "wavestatistics.h"

#include <algorithm>
#include <cmath>

namespace WaveHistory
{

void Samples::append(double t, double h, double p, double d, double rt)
{
    time.push_back(t);
    height.push_back(h);
    period.push_back(p);
    direction.push_back(d);
    rtDirection.push_back(rt);
}

void Samples::append(const Samples &other)
{
    // The columns must grow by the same amount, because computeRow() uses positions found in
    // `time` as offsets into the other four.
    time.insert(time.end(), other.time.begin(), other.time.end());
    height.insert(height.end(), other.height.begin(), other.height.end());
    period.insert(period.end(), other.period.begin(), other.period.end());
    direction.insert(direction.end(), other.direction.begin(), other.direction.end());
    rtDirection.insert(rtDirection.end(), other.rtDirection.begin(), other.rtDirection.end());
}

double recordSeconds(const QString &sentence)
{
    // If either field is not a number, the shortest record applies. 200 waves of 6 s give 1200 s;
    // 100 waves of 5 s give 500 s, raised to 1024; 1000 waves of 8 s give 8000 s, cut to 4096.
    bool wavesOk = false, periodOk = false;
    const double waves = ObsResult::waveNumber(sentence).toDouble(&wavesOk);
    const double meanPeriod = ObsResult::field(sentence, 8).trimmed().toDouble(&periodOk);
    double seconds = ShortestRecord;
    if (wavesOk && periodOk && std::isfinite(waves * meanPeriod))
        seconds = std::max(seconds, waves * meanPeriod);
    return std::min(seconds, LongestRecord);
}

QVector<Observation> observations(QVector<Result> results)
{
    std::stable_sort(results.begin(), results.end(),
                     [](const Result &a, const Result &b) { return a.time < b.time; });
    QVector<Observation> out;
    double previous = -qInf();
    const Result *last = nullptr;
    for (const Result &r : results) {
        if (!std::isfinite(r.time))
            continue;
        if (last != nullptr && last->time == r.time && last->sentence == r.sentence)
            continue;
        Observation o;
        o.result = r;
        o.end = r.time;
        // With results at 5000 s and 5600 s and records of 1024 s, the second span starts at 5000
        // and not at 4576, so no sample counts twice. Two different sentences with the same time
        // leave the second one an empty span.
        o.start = std::max(previous, r.time - recordSeconds(r.sentence));
        out.append(o);
        previous = r.time;
        last = &r;
    }
    return out;
}

QVector<Observation> observations(const QVector<Result> &results, double from)
{
    QVector<Observation> all = observations(results);
    // Filtering comes after the spans are built, so a result before `from` still limits how far
    // back the first one kept may reach.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [from](const Observation &o) { return o.end < from; }),
              all.end());
    return all;
}

double bearing(double counterClockwise)
{
    if (!std::isfinite(counterClockwise))
        return counterClockwise;
    // fmod keeps the sign of its first argument: 450 gives -90, which the next step lifts to 270.
    // 90 gives 270, and 0 gives 360 and so 0.
    double b = std::fmod(360.0 - counterClockwise, 360.0);
    if (b < 0)
        b += 360.0;
    return b;
}

namespace
{

// The quality note of the statistics table: its ASCII keys and its text.
void qualityOf(const wave::WaveStatistics &s, const StatisticsTable::Texts &texts, Row &row)
{
    const QVector<StatisticsTable::Row> rows = StatisticsTable::rows(s, texts);
    for (const StatisticsTable::Row &r : rows) {
        if (r.key != QLatin1String("quality"))
            continue;
        // The note is a list of keys separated by spaces; "good" is not taken as a flag, since an
        // empty list is what stands for good.
        if (r.note != QLatin1String("good") && !r.note.isEmpty())
            row.flags += r.note.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        row.qualityText = r.value;
        return;
    }
}

} // namespace

Row computeRow(const Observation &observation, const Samples &samples, bool english)
{
    Row row;
    row.observation = observation;
    row.sensor = ObsResult::parse(observation.result.sentence);
    // Sample times are read as sums of the day, the clock time and half
    // seconds: a millisecond's grace keeps a sample at the result's second.
    constexpr double Grace = 0.001;
    // upper_bound at both ends makes the span open at its start and closed at its end, so a sample
    // at the previous result's second belongs to that result alone.
    const auto first =
        std::upper_bound(samples.time.begin(), samples.time.end(), observation.start + Grace);
    const auto last = std::upper_bound(first, samples.time.end(), observation.end + Grace);
    const std::size_t from = std::size_t(first - samples.time.begin());
    const std::size_t n = std::size_t(last - first);
    row.samples = n;
    const StatisticsTable::Texts texts = StatisticsTable::texts(english);
    if (n == 0) {
        row.flags << QStringLiteral("no_samples");
        row.qualityText = texts.notEnoughData + QStringLiteral(": ") + texts.noData;
        return row;
    }
    // Times from the span's first sample: the analysis fits lines over them.
    std::vector<double> time(first, last);
    const double origin = time.front();
    for (double &t : time)
        t -= origin;
    wave::HeaveInput input;
    // The input only borrows these arrays. The times are a shifted copy that starts at index 0, so
    // the other columns are moved on by `from` to stay paired with it.
    input.time = time.data();
    input.height = samples.height.data() + from;
    input.period = samples.period.data() + from;
    input.direction = samples.direction.data() + from;
    input.rtDirection = samples.rtDirection.data() + from;
    input.count = n;
    const wave::WaveStatistics s = wave::analyseHeave(input);

    // A group of figures is copied only when it has no shortfall and is marked valid; otherwise
    // the row keeps its NaN values.
    const bool spectral = s.spectralShortfall == wave::Shortfall::None && s.spectral.valid;
    const bool counted = s.wavesShortfall == wave::Shortfall::None && s.counts.valid;
    if (spectral) {
        row.hm0 = s.spectral.hm0;
        row.tp = s.spectral.tp;
        row.tm02 = s.spectral.tm02;
    }
    if (counted) {
        row.hThird = s.counts.hThird;
        row.hMax = s.counts.hMax;
    }
    if (s.directions.waveDirection.valid)
        row.direction = s.directions.waveDirection.mean;
    qualityOf(s, texts, row);
    // A missing spectrum outranks the other notes: its key goes first and its reason replaces the
    // quality text. When the analysis names no shortfall but the spectrum is invalid, OutOfRange
    // serves as the reason.
    if (!spectral) {
        row.flags.prepend(QStringLiteral("no_spectrum"));
        row.qualityText = texts.notEnoughData + QStringLiteral(": ") +
                          StatisticsTable::reason(s.spectralShortfall == wave::Shortfall::None
                                                      ? wave::Shortfall::OutOfRange
                                                      : s.spectralShortfall,
                                                  texts, s.record.missingShare());
    }
    return row;
}

QVector<Row> computeRows(const QVector<Observation> &observations, const Samples &samples,
                         bool english, const std::function<bool(int, int)> &progress)
{
    QVector<Row> rows;
    rows.reserve(observations.size());
    for (const Observation &o : observations) {
        rows.append(computeRow(o, samples, english));
        // The row just computed is already in the list when the callback asks to stop, so it is
        // returned too.
        if (progress && !progress(rows.size(), observations.size()))
            break;
    }
    return rows;
}

} // namespace WaveHistory
