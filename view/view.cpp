#include "view.h"
#include "ui_view.h"

#include "attidute.h"
#include "senserdata.h"

#include <QMouseEvent>
#include <QTimerEvent>

View::View(QWidget *parent) : QWidget(parent), ui(new Ui::View)
{
    Record_Buffer.clear();

    // Form and text pass; slots named on_<object>_<signal> are bound here.
    ui->setupUi(this);

    Tick_Toggle = 0;

    // The page's display tick; it runs as long as the page exists.
    Timer_ID = startTimer(500, Qt::CoarseTimer);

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

void View::FilePlot_Start(QTime start)
{
    Q_UNUSED(start);
}

void View::FilePlot_Show() {}

void View::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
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
}
