#include "view.h"
#include "ui_view.h"

#include "attidute.h"
#include "obsresult.h"
#include "quietupdate.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "statusrules.h"

#include <QTimerEvent>

View::View(QWidget *parent) : QWidget(parent), ui(new Ui::View)
{
    Live_Series = std::make_shared<LiveSeries>();
    Record_Buffer.clear();

    // Form and text pass; slots named on_<object>_<signal> are bound here.
    ui->setupUi(this);

    Tick_Toggle = 0;

    // The upper plot's set-up also starts the page's display tick.
    Plot1_Init(ui->qwtPlot);
    Plot2_Init(ui->qwtPlot_2);

    Same_Cycle_Count = 0;
    Wave_Count = 0;
    Tick_Count = 0;
    Interval_Count = 0;
    Interval_Percent = 0;

    connect(this, &View::Signal_attidute, ui->widget, &attidute::SlotFunction_Attidute,
            Qt::DirectConnection);
}

View::~View()
{
    delete ui;
}

// Runs the form's text pass again under the translator installed by the main
// window. Every text is set anew; style sheets, lamps, the bar and the text
// boxes keep what they show.
void View::Slot_Formview_Function()
{
    ui->retranslateUi(this);
}

void View::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != Timer_ID)
        return;

    // Counts every tick, shown or not: the time axis of the live samples.
    Tick_Count += 1;

    // Only while the sensor streams live frames and the last frame was good.
    if (frame_valid_flag != 1 || realtime_display_flag != 1)
        return;

    emit Signal_attidute();

    Tick_Toggle += 1;
    if (Tick_Toggle % 2 == 0)
        statusStep();

    if (frame_data_flowing == 1)
        dataStep();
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
        QuietUpdate::setTextIfChanged(ui->label_2, language_flag == 1 ? tr("Update Progress")
                                                                      : tr("数据更新倒计时"));
        QuietUpdate::setStyleSheetIfChanged(
            ui->progressBar,
            QStringLiteral("QProgressBar::chunk { background-color: rgb( 80,255,60) }"));
        QuietUpdate::setInvertedAppearanceIfChanged(ui->progressBar, false);
        QuietUpdate::setAlignmentIfChanged(ui->progressBar, Qt::AlignCenter);
    } else if (bar.look == StatusRules::BarLook::Interval) {
        QuietUpdate::setTextIfChanged(ui->label_2, language_flag == 1 ? tr("Interval Time Progress")
                                                                      : tr("采样间隔倒计时"));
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

    if (Record_Start_Flag == 1)
        checkRecordRollover();
}

// In every gated tick that brought live-frame bytes: one sample on each
// series, both plots redrawn, the last wave's texts and the record line.
void View::dataStep()
{
    const SenserData &d = senser_data;
    Height_Value = float(-double(d.Realtime_Height) / 1000.0);
    Cycle_Value = float(double(d.Wave_Period) / 1000.0);
    Heading_Value = float(double(d.Wave_Direction) / 100.0);
    RtHeading_Value = float(double(d.Realtime_Direction) / 100.0);

    LiveSeries &live = *Live_Series;
    live.Cycle_Series.append(double(Cycle_Value));
    live.Height_Series.append(-double(Height_Value));
    live.RtDir_Series.append(double(RtHeading_Value));
    live.MainDir_Series.append(double(Heading_Value));
    live.Time_Series.append(Tick_Count * 0.5);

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

    appendRecordLines();
}
