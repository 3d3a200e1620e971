// The observation page's tick as the running program pays it: the page sits
// in a tab widget of the main window's size, shown on the offscreen platform,
// and every iteration is one 500 ms tick of live data (the status step on
// every second one) followed by the repaint of whatever the tick marked dirty
// into the window's backing store, as the event loop does it. BM_DataStep
// measures the plots alone; the difference is the rest of the page.

#include "sampleseries.h"
#include "senserdata.h"
#include "ui_view.h"
#include "view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTabWidget>
#include <QTimerEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Counts the paint events of every widget: what a tick makes repaint.
class PaintCounter : public QObject
{
public:
    qint64 count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Live values as a sensor sends them: the clock ticks once a second, the last
// wave's values change with each wave (about every 8 s), the attitude and the
// real-time values with every frame, the countdown every few seconds.
void setPageValues(quint32 i)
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

// Delivers what the tick posted (layout requests, the update request) until
// the window's backing store holds the new picture.
void repaintWindow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void BM_PageTick(benchmark::State &state)
{
    resetSharedState();
    senser_data.Factory_ID = 30133001;
    senser_data.Work_State = 1;
    senser_data.Obs_Mode = 2;
    senser_data.Status_Byte = 0x04; // GPS fix, backup sensor fine

    // The main window's tab widget at the window's size, the page shown.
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
    auto tick = [&]() {
        setPageValues(i++);
        frame_data_flowing = 1;
        QCoreApplication::sendEvent(view, &event);
        repaintWindow();
    };
    // A minute of live data first: the plots' autoscale and the widgets'
    // sizes have settled, as after the first minute of a run.
    for (int k = 0; k < 120; ++k)
        tick();

    PaintCounter paints;
    QCoreApplication::instance()->installEventFilter(&paints);
    for (auto _ : state)
        tick();
    QCoreApplication::instance()->removeEventFilter(&paints);
    // Widgets painted per tick (each plot's canvas and scales count apart).
    state.counters["paints_per_tick"] = double(paints.count) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_PageTick)->Unit(benchmark::kMillisecond);
