#include "view.h"
#include "ui_view.h"

#include "attidute.h"
#include "livesample.h"
#include "obsresult.h"
#include "quietupdate.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "statusrules.h"
#include "texts.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>

#include <algorithm>

#include <qwt_plot_curve.h>
#include <qwt_scale_widget.h>

View::View(QWidget *parent) : QWidget(parent), ui(new Ui::View)
{
    Live_Series = std::make_shared<LiveSeries>();
    Record_Buffer.clear();

    // Form and text pass; slots named on_<object>_<signal> are bound here.
    ui->setupUi(this);
    Lamp_Unlit[0] = ui->label_Comm->styleSheet();
    Lamp_Unlit[1] = ui->label_GPS->styleSheet();
    Lamp_Unlit[2] = ui->label_Reserve->styleSheet();

    Tick_Toggle = 0;

    // The upper plot's set-up also starts the page's display tick.
    Plot1_Init(ui->qwtPlot);
    Plot2_Init(ui->qwtPlot_2);
    Live_Origin = Time_Origin;
    for (QwtPlot *from : {ui->qwtPlot, ui->qwtPlot_2}) {
        QwtPlot *to = from == ui->qwtPlot ? ui->qwtPlot_2 : ui->qwtPlot;
        connect(from->axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this,
                [this, from, to] { linkTimeRange(from, to); });
    }
    makeFileBar();
    makeIndicators();

    Same_Cycle_Count = 0;
    Wave_Count = 0;
    Tick_Count = 0;
    Interval_Count = 0;
    Interval_Percent = 0;

    connect(this, &View::Signal_attidute, ui->widget, &attidute::SlotFunction_Attidute,
            Qt::DirectConnection);
    connect(&LiveBell::instance(), &LiveBell::rung, this, &View::wakeTick);
}

View::~View()
{
    // A curve that is not attached to a plot belongs to no one else.
    for (QwtPlotCurve *curve : {Cycle_Curve, Height_Curve, RtDir_Curve, MainDir_Curve})
        if (curve != nullptr && curve->plot() == nullptr)
            delete curve;
    delete ui;
}

// Runs the form's text pass again under the translator installed by the main
// window. Every text is set anew; style sheets, lamps, the bar and the text
// boxes keep what they show.
void View::Slot_Formview_Function()
{
    ui->retranslateUi(this);
    fileBarTexts();
    showIndicators();
}

void View::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != Timer_ID)
        return;

    // Counts every tick, shown or not.
    Tick_Count += 1;

    // The status only while the sensor streams live frames and the last frame
    // was good.
    if (frame_valid_flag == 1 && realtime_display_flag == 1) {
        emit Signal_attidute();
        Tick_Toggle += 1;
        if (Tick_Toggle % 2 == 0)
            statusStep();
    } else if (link_open_flag != 1) {
        showLampsUnlit();
    }

    // Every sample queued since the last tick, however late this tick is.
    takeQueuedSamples();
    showIndicators();
    restTickIfIdle();
}

void View::restTickIfIdle()
{
    // With the port closed, the lamps unlit and no sample waiting, a tick
    // only counts itself.
    if (link_open_flag == 1 || Lamps_Lit || !live_sample_queue.isEmpty() ||
        (frame_valid_flag == 1 && realtime_display_flag == 1) || Record_Start_Flag == 1)
        return;
    // Only the page's own running timer rests (a tick may also be sent by
    // hand while the timer is stopped).
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (dispatcher == nullptr)
        return;
    const auto timers = dispatcher->registeredTimers(this);
    const bool running = std::any_of(timers.begin(), timers.end(), [this](const auto &timer) {
        return timer.timerId == Timer_ID;
    });
    if (!running)
        return;
    killTimer(Timer_ID);
    Tick_Resting = true;
}

void View::wakeTick()
{
    if (!Tick_Resting)
        return;
    Tick_Resting = false;
    Timer_ID = startTimer(500, Qt::CoarseTimer);
}

void View::takeQueuedSamples()
{
    const QVector<LiveSample> samples = takeLiveSamples();
    if (!samples.isEmpty())
        dataStep(samples);
}

// About once a second: the sensor's clock, the countdown bar, the lamps, and
// the record roll-over.
void View::statusStep()
{
    QuietUpdate::setTextIfChanged(ui->textEdit_Time, StatusRules::clockLine(senser_data));

    StatusRules::CycleCounters counters{Same_Cycle_Count, Wave_Count, Last_Cycle, Interval_Count,
                                        Interval_Percent};
    const StatusRules::BarStep bar =
        StatusRules::countdownStep(senser_data, Cycle_Value, obs_data_flag, cycle_length, counters);
    Same_Cycle_Count = counters.Same_Cycle_Count;
    Wave_Count = counters.Wave_Count;
    Last_Cycle = counters.Last_Cycle;
    Interval_Count = counters.Interval_Count;
    Interval_Percent = counters.Interval_Percent;

    if (bar.look == StatusRules::BarLook::Update) {
        QuietUpdate::setTextIfChanged(
            ui->label_2, Texts::translated("View", "数据更新倒计时", "Update Progress"));
        QuietUpdate::setStyleSheetIfChanged(
            ui->progressBar,
            QStringLiteral("QProgressBar::chunk { background-color: rgb( 80,255,60) }"));
        QuietUpdate::setInvertedAppearanceIfChanged(ui->progressBar, false);
        QuietUpdate::setAlignmentIfChanged(ui->progressBar, Qt::AlignCenter);
    } else if (bar.look == StatusRules::BarLook::Interval) {
        QuietUpdate::setTextIfChanged(
            ui->label_2, Texts::translated("View", "采样间隔倒计时", "Interval Time Progress"));
        QuietUpdate::setStyleSheetIfChanged(
            ui->progressBar,
            QStringLiteral("QProgressBar::chunk { background-color: rgb( 255,255,0) }"));
        QuietUpdate::setInvertedAppearanceIfChanged(ui->progressBar, true);
    }
    if (bar.setValue)
        ui->progressBar->setValue(bar.value);
    if (bar.look == StatusRules::BarLook::Interval)
        QuietUpdate::setAlignmentIfChanged(ui->progressBar, Qt::AlignCenter);

    QuietUpdate::setStyleSheetIfChanged(
        ui->label_Comm, StatusRules::lampStyle(StatusRules::commLamp(frame_data_flowing)));
    const StatusRules::Lamp gps = StatusRules::gpsLamp(senser_data.Status_Byte);
    if (gps != StatusRules::Lamp::Unchanged)
        QuietUpdate::setStyleSheetIfChanged(ui->label_GPS, StatusRules::lampStyle(gps));
    QuietUpdate::setStyleSheetIfChanged(
        ui->label_Reserve,
        StatusRules::lampStyle(StatusRules::reserveLamp(senser_data.Status_Byte)));
    Lamps_Lit = true;

    if (Record_Start_Flag == 1)
        checkRecordRollover();
}

void View::showLampsUnlit()
{
    if (!Lamps_Lit)
        return;
    ui->label_Comm->setStyleSheet(Lamp_Unlit[0]);
    ui->label_GPS->setStyleSheet(Lamp_Unlit[1]);
    ui->label_Reserve->setStyleSheet(Lamp_Unlit[2]);
    Lamps_Lit = false;
}

// The samples queued since the last tick, oldest first: each on the series
// and in the record, then the newest shown and both plots redrawn once.
void View::dataStep(const QVector<LiveSample> &samples)
{
    if (plot_reset_request == 1) {
        plot_reset_request = 0;
        // The same sensor goes on on the same plots after a gap, as after a
        // reconnection; another sensor starts fresh series.
        if (Live_Series->Time_Series.isEmpty() ||
            !StatusRules::keepsLiveSeries(Live_Factory_Id, senser_data.Factory_ID))
            restartSeries();
    }

    LiveSeries &live = *Live_Series;
    for (const LiveSample &sample : samples) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(sample.timeMs);
        if (live.Time_Series.isEmpty()) {
            Live_Origin = QDateTime(at.date(), QTime(0, 0));
            Live_Factory_Id = senser_data.Factory_ID;
            if (!Showing_File) {
                setTimeOrigin(Live_Origin);
                Time_Origin_Dated = true;
            }
        }
        Height_Value = sample.height;
        Cycle_Value = sample.cycle;
        Heading_Value = sample.heading;
        RtHeading_Value = sample.rtHeading;
        Rt_Heading_Known = Rt_Heading_Known || sample.hasRtHeading;

        live.Cycle_Series.append(double(Cycle_Value));
        live.Height_Series.append(-double(Height_Value));
        live.RtDir_Series.append(double(RtHeading_Value));
        live.MainDir_Series.append(double(Heading_Value));
        live.Time_Series.append(double(Live_Origin.msecsTo(at)) / 1000.0);

        appendRecordLines(sample);
        Last_Frame_Ms = sample.timeMs;
    }

    // A file shown in place of the live plots stays until "Back to live".
    if (!Showing_File)
        Plot_Update();
    Data_Show();

    frame_data_flowing = 0;
}

void View::Data_Show()
{
    const SenserData &d = senser_data;
    const QString height = StatusRules::threeDigits(d.Wave_Height / 9779.0);
    const QString cycle = StatusRules::threeDigits(d.Wave_Period / 1000.0);
    const QString heading = ObsResult::directionSector(d.Wave_Direction);

    QuietUpdate::setTextIfChanged(ui->textEdit_Height, height);
    QuietUpdate::setTextIfChanged(ui->textEdit_Cycle, cycle);
    QuietUpdate::setTextIfChanged(ui->textEdit_heading, heading);
}
