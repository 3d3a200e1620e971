// What two hours of streaming leave in memory, in seconds: the observation
// page shown in a tab widget of the main window's size on the offscreen
// platform, fed 14400 ticks of one sample each (two hours at two samples a
// second) as fast as they go, each tick followed by the repaint the event
// loop would make. After a minute of live data (the plots' autoscale and the
// widgets' sizes have settled) it reads the process's anonymous memory
// (RssAnon) and the heap's bytes in use (mallinfo2), and again at the end.
// Counters, per sample after the first minute:
//   rss_bytes_per_sample    growth of RssAnon
//   heap_bytes_per_sample   growth of the heap's bytes in use (what the
//                           program holds; RssAnon beyond it is free memory
//                           the heap keeps: fragmentation)
//   series_bytes_per_sample growth of the five series' own accounting
// The receive path and the settings page are not in it; bench/memory-curve.sh
// measures the whole program in real time.

#include "livesample.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTimerEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>

namespace
{

qint64 rssAnonBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

qint64 heapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

void setStreamValues(quint32 i)
{
    const double t = i * 0.5;
    const quint32 second = 8 * 3600 + i / 2;
    senser_data.Time_Year = 26;
    senser_data.Time_Month = 12;
    senser_data.Time_Day = 18;
    senser_data.Time_Hour = quint8(second / 3600 % 24);
    senser_data.Time_Minute = quint8(second / 60 % 60);
    senser_data.Time_Second = quint8(second % 60);
    senser_data.Realtime_Height = qint16(1200 * std::sin(t * 0.8) + 400 * std::sin(t * 2.3));
    senser_data.Realtime_Direction = float(22500 + int(4000 * std::sin(t * 0.37)));
    const quint32 wave = i / 16;
    senser_data.Wave_Period = quint16(6000 + wave % 7 * 350);
    senser_data.Wave_Direction = quint16(22500 + int(3000 * std::sin(wave / 40.0)));
    senser_data.Wave_Height = quint16(9779 + wave % 13 * 700);
    senser_data.Attitude_Roll = qint16(500 * std::sin(t * 0.8));
    senser_data.Attitude_Pitch = qint16(300 * std::cos(t * 0.8));
    senser_data.Countdown = quint8(99 - i / 5 % 100);
}

void BM_StreamMemory(benchmark::State &state)
{
    const int samples = int(state.range(0));
    for (auto _ : state) {
        resetSharedState();
        senser_data.Factory_ID = 30133001;
        senser_data.Work_State = 1;
        senser_data.Obs_Mode = 2;
        senser_data.Status_Byte = 0x04;

        QTabWidget window;
        auto *view = new View;
        view->killTimer(view->Timer_ID);
        window.addTab(new QWidget, QStringLiteral("设置/常规观测"));
        window.addTab(view, QStringLiteral("动态波形"));
        window.setCurrentIndex(1);
        window.resize(1202, 760);
        window.show();
        QElapsedTimer exposing;
        exposing.start();
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
               exposing.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

        frame_valid_flag = 1;
        realtime_display_flag = 1;
        plot_reset_request = 1;
        QTimerEvent event(view->Timer_ID);
        quint32 i = 0;
        const qint64 startMs = QDateTime(QDate(2026, 12, 18), QTime(8, 0)).toMSecsSinceEpoch();
        auto tick = [&]() {
            setStreamValues(i);
            LiveSample sample;
            sample.timeMs = startMs + 500 * qint64(i);
            sample.newStretch = i == 0;
            sample.height = float(senser_data.Realtime_Height) / 1000.0f;
            sample.cycle = float(senser_data.Wave_Period) / 1000.0f;
            sample.heading = float(senser_data.Wave_Direction) / 100.0f;
            sample.rtHeading = senser_data.Realtime_Direction / 100.0f;
            sample.hasRtHeading = true;
            live_sample_queue.append(sample);
            ++i;
            frame_data_flowing = 1;
            QCoreApplication::sendEvent(view, &event);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        for (int k = 0; k < 120; ++k)
            tick();
        const qint64 rss0 = rssAnonBytes(), heap0 = heapInUseBytes();
        const qint64 series0 = view->Live_Series->bytes();
        for (int k = 0; k < samples; ++k)
            tick();
        const double n = samples;
        state.counters["rss_bytes_per_sample"] = double(rssAnonBytes() - rss0) / n;
        state.counters["heap_bytes_per_sample"] = double(heapInUseBytes() - heap0) / n;
        state.counters["series_bytes_per_sample"] =
            double(view->Live_Series->bytes() - series0) / n;
    }
}

} // namespace

BENCHMARK(BM_StreamMemory)->Arg(2400)->Arg(14400)->Iterations(1)->Unit(benchmark::kSecond);
