// One data step of the observation page when the live series already hold N
// samples: the tick appends a sample to the five series and updates the plots,
// and both plots are painted into a 1500 x 420 image each. BM_DataStepNewScale
// gives the time axes a new range before every step, as a zoom, a pan or the
// autoscale moving on does, so that the curves are drawn whole each time.
// BM_FileNewScale draws N samples of opened record files (held like the live
// series, times of day with gaps between the files) under a new time range
// each time, as a zoom or a pan on them does.

#include "curvesource.h"
#include "liveframe.h"
#include "livesample.h"
#include "sampleseries.h"
#include "thinnedcurve.h"
#include "senserdata.h"
#include "ui_view.h"
#include "view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QTimerEvent>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

void setLiveValues(quint32 i)
{
    const double t = i * 0.5;
    senser_data.Realtime_Height = qint16(1200 * std::sin(t * 0.8) + 400 * std::sin(t * 2.3));
    senser_data.Wave_Period = quint16(6000 + (i / 17) % 7 * 350);
    senser_data.Wave_Direction = quint16(22500 + int(3000 * std::sin(t / 600)));
    senser_data.Realtime_Direction = float(22500 + int(4000 * std::sin(t * 0.37)));
    senser_data.Wave_Height = quint16(9779 + i % 500);
}

// The page under measurement: its timer stopped, both plots 1500 x 420 and
// painted into images of that size.
struct MeasuredPage {
    View view;
    QImage upper{1500, 420, QImage::Format_RGB32};
    QImage lower{1500, 420, QImage::Format_RGB32};

    MeasuredPage()
    {
        view.killTimer(view.Timer_ID);
        view.ui->qwtPlot->resize(1500, 420);
        view.ui->qwtPlot_2->resize(1500, 420);
    }
    void paint()
    {
        view.ui->qwtPlot->render(&upper);
        view.ui->qwtPlot_2->render(&lower);
    }
};

// The values senser_data holds, appended to the five series at time t.
void appendValues(LiveSeries &series, double t)
{
    series.Time_Series.append(t);
    series.Cycle_Series.append(senser_data.Wave_Period / 1000.0);
    series.Height_Series.append(senser_data.Realtime_Height / 1000.0);
    series.RtDir_Series.append(senser_data.Realtime_Direction / 100.0);
    series.MainDir_Series.append(senser_data.Wave_Direction / 100.0);
}

// What the curves keep between redraws, whatever the samples (`perSample`
// false: their pictures and caches, the shared scratch picture and Qt's pixmap
// cache at its limit) or growing with them (true).
double cacheBytes(View &view, bool perSample = false)
{
    double bytes = perSample ? 0.0 : double(ThinnedCurve::sharedBytes());
    for (QwtPlotCurve *curve :
         {view.Cycle_Curve, view.Height_Curve, view.RtDir_Curve, view.MainDir_Curve})
        if (const auto *thinned = dynamic_cast<const ThinnedCurve *>(curve))
            bytes += double(perSample ? thinned->sampleBytes() : thinned->keptBytes());
    return bytes;
}

// The live sample of step i, as the receive path queues it: half a second
// after the one before.
void queueSample(quint32 i, qint64 firstMs)
{
    setLiveValues(i);
    LiveSample sample = LiveFrameDecoder::sampleOf(true);
    sample.timeMs = firstMs + 500 * qint64(i);
    sample.newStretch = i == 0;
    live_sample_queue.append(sample);
    frame_data_flowing = 1;
}

// `perTick` samples queued before each tick (a late tick takes several).
void dataStep(benchmark::State &state, bool newScale, int perTick = 1)
{
    const quint32 n = quint32(state.range(0));
    resetSharedState();
    senser_data.Factory_ID = 30133001;
    senser_data.Work_State = 1;
    senser_data.Obs_Mode = 2;

    MeasuredPage page;
    View &view = page.view;

    // A restart with the first sample, as switching the display on does; then
    // the samples as the data steps would have appended them.
    const qint64 firstMs = QDateTime(QDate(2026, 6, 1), QTime(0, 0, 10)).toMSecsSinceEpoch();
    frame_valid_flag = 1;
    realtime_display_flag = 1;
    plot_reset_request = 1;
    queueSample(0, firstMs);
    QTimerEvent event(view.Timer_ID);
    QCoreApplication::sendEvent(&view, &event);
    LiveSeries &live = *view.Live_Series;
    const double x0 = live.Time_Series[0];
    for (quint32 i = 1; i < n; ++i) {
        setLiveValues(i);
        appendValues(live, x0 + i * 0.5);
    }

    // One step outside the measurement: the curves' caches take in the
    // samples appended above.
    quint32 i = n;
    auto step = [&]() {
        for (int k = 0; k < perTick; ++k)
            queueSample(i++, firstMs);
        QCoreApplication::sendEvent(&view, &event);
        page.paint();
    };
    step();

    bool wider = false;
    for (auto _ : state) {
        if (newScale) {
            wider = !wider;
            const double end = x0 + i * 0.5;
            for (QwtPlot *plot : {view.ui->qwtPlot, view.ui->qwtPlot_2})
                plot->setAxisScale(QwtPlot::xBottom, x0, wider ? end + 1 : end);
        }
        step();
    }

    state.counters["bytes_per_sample"] =
        (double(view.Live_Series->bytes()) + cacheBytes(view, true)) /
        double(view.Live_Series->Time_Series.size());
    state.counters["cache_bytes"] = cacheBytes(view);
}

// A week of record files: from 00:00:10 of the first day, 0.5 s apart, a file
// ending every 50 000 samples or so (gaps of 31 s, 1 s and an hour).
std::shared_ptr<LiveSeries> weekOfFiles(quint32 n)
{
    auto files = std::make_shared<LiveSeries>();
    double t = 10;
    for (quint32 i = 0; i < n; ++i) {
        if (i > 0)
            t += i % 49999 == 0 ? 31.0 : i % 77773 == 0 ? 1.0 : i % 300007 == 0 ? 3600.0 : 0.5;
        setLiveValues(i);
        appendValues(*files, t);
    }
    return files;
}

void BM_FileNewScale(benchmark::State &state)
{
    const quint32 n = quint32(state.range(0));
    resetSharedState();
    MeasuredPage page;
    View &view = page.view;

    const auto files = weekOfFiles(n);
    const struct {
        QwtPlotCurve *curve;
        const SampleColumn &values;
        QwtPlot *plot;
    } shown[] = {{view.Cycle_Curve, files->Cycle_Series, view.ui->qwtPlot},
                 {view.Height_Curve, files->Height_Series, view.ui->qwtPlot},
                 {view.RtDir_Curve, files->RtDir_Series, view.ui->qwtPlot_2},
                 {view.MainDir_Curve, files->MainDir_Series, view.ui->qwtPlot_2}};
    for (const auto &item : shown) {
        item.curve->setData(new SourceSeriesData(
            std::make_shared<LivePairSource>(files, files->Time_Series, item.values, 5)));
        item.curve->attach(item.plot);
    }
    view.ui->qwtPlot->setAxisAutoScale(QwtPlot::yLeft, true);
    const double start = files->Time_Series[0];
    const double end = files->Time_Series.last();
    auto draw = [&]() {
        for (QwtPlot *plot : {view.ui->qwtPlot, view.ui->qwtPlot_2})
            plot->replot();
        page.paint();
    };
    draw();
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        for (QwtPlot *plot : {view.ui->qwtPlot, view.ui->qwtPlot_2})
            plot->setAxisScale(QwtPlot::xBottom, start, wider ? end + 1 : end);
        draw();
    }
    state.counters["bytes_per_sample"] =
        (double(files->bytes()) + cacheBytes(view, true)) / double(n);
    state.counters["cache_bytes"] = cacheBytes(view);
    state.counters["gaps"] = double(files->Time_Series.gaps());
}

void BM_DataStep(benchmark::State &state)
{
    dataStep(state, false);
}

void BM_DataStepNewScale(benchmark::State &state)
{
    dataStep(state, true);
}

// A tick that comes late and takes four queued samples at once.
void BM_DataStepFourQueued(benchmark::State &state)
{
    dataStep(state, false, 4);
}

} // namespace

BENCHMARK(BM_DataStep)->Arg(1000)->Arg(100000)->Arg(1200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataStepFourQueued)->Arg(1000)->Arg(1200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataStepNewScale)->Arg(1000)->Arg(1200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileNewScale)->Arg(1200000)->Unit(benchmark::kMillisecond);
