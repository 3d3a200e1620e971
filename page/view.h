#pragma once

// The observation page: sensor clock, countdown bar, lamps, the last wave's
// values, the attitude dial and two scrolling plots. A 500 ms timer shows the
// shared sensor state and takes every live sample the receive path queued
// since the last tick, each with its own time. While the port is closed and
// nothing is left to show, the timer rests until a sample is queued or a link
// opens.

#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui
{
class View;
}
class QwtPlot;
class QwtPlotCurve;
class RecordKeeper;
class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTimerEvent;
class TimeZoomer;
struct LiveSeries;
struct LiveSample;

class View : public QWidget
{
    Q_OBJECT

public:
    explicit View(QWidget *parent = nullptr);
    ~View() override;

    // Shows record files: both time axes count from `origin`, then
    // FilePlot_Show draws File_Series.
    // `dated`: the origin's date is known (else only its time of day means something).
    // The live samples go on into the live series and the recording while a
    // file is shown; showLive() draws them again.
    void FilePlot_Start(const QDateTime &origin, bool dated = true);
    void FilePlot_Show();

    // view_filebar.cpp: the bar above the plots that names the files shown
    // in place of the live data, with its button back to the live plots.
    void showFileBar(const QStringList &paths);
    bool showingFile() const { return Showing_File; }
    // Draws the live series again (kept whole while the file was shown).
    void showLive();

    // The date and time x = 0 stands for on both plots' time axes, and
    // whether its date is known (record files outside a day folder: no).
    QDateTime timeOrigin() const { return Time_Origin; }
    bool timeOriginDated() const { return Time_Origin_Dated; }

    // view_plot.cpp: the upper plot (height and period) and the lower plot
    // (directions), and the captions the page shows with each as they read
    // now (for pictures of a plot).
    struct PlotCaptions {
        QString title, leftAxis, rightAxis;
    };
    QwtPlot *upperPlot() const;
    // Linked zoom (on from the start): zooming, panning or magnifying the time
    // axis of one plot shows the same time range on the other.
    void setLinkedZoom(bool on);
    bool linkedZoom() const { return Linked_Zoom; }
    QwtPlot *lowerPlot() const;
    PlotCaptions plotCaptions(bool upper) const;

    // How long ago the last good live frame was taken (-1: none yet), and
    // from when on it counts as late.
    qint64 frameAgeMs() const;
    static constexpr qint64 FrameLateMs = 3000;

    // Takes the live samples queued so far at once (before an opened file
    // replaces the live plots, so none of them is lost to the recording).
    void takeQueuedSamples();

    // view_record.cpp: ends a running recording as the stop switch does, but
    // without a box (the program is closing).
    void finishRecording();

    // view_record.cpp: at start-up, turns record journals left by a run that
    // ended abnormally into record files and says where they went.
    void recoverRecordJournals();

    // The five live series since the last restart (Time_Series, Cycle_Series,
    // Height_Series, RtDir_Series, MainDir_Series). A restart swaps in a fresh
    // set; the curves keep the old one until they are given the new one.
    std::shared_ptr<LiveSeries> Live_Series;
    quint32 file_point_count = 0;
    // The samples of the opened record files (x: seconds since the files' origin).
    std::shared_ptr<LiveSeries> File_Series;
    QString Time_Str;
    Ui::View *ui = nullptr;
    int Timer_ID = 0;
    QStringList Record_Buffer;
    quint8 Tick_Toggle = 0;
    float Height_Value = 0;
    float Cycle_Value = 0;
    float Heading_Value = 0;
    float RtHeading_Value = 0;
    quint8 Record_Start_Flag = 0;
    quint8 Record_Head_Flag = 0;
    quint32 Tick_Count = 0;
    quint32 Interval_Count = 0;
    quint32 Interval_Percent = 0;
    quint8 Same_Cycle_Count = 0;
    quint8 Wave_Count = 0;
    float Last_Cycle = 0;
    QwtPlotCurve *Cycle_Curve = nullptr;
    QwtPlotCurve *Height_Curve = nullptr;
    QwtPlotCurve *RtDir_Curve = nullptr;
    QwtPlotCurve *MainDir_Curve = nullptr;

signals:
    void Signal_attidute();
    // The plots show the live series again after a file.
    void liveShown();

public slots:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void on_pushButton_Start_clicked();
    void on_pushButton_Save_clicked();
    void Slot_Formview_Function();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // view.cpp: the steps of the display tick.
    void statusStep();
    void dataStep(const QVector<LiveSample> &samples);
    void Data_Show();
    // Lamps back to the form's unlit look while no link is open.
    void showLampsUnlit();
    // A fresh set of series and counters; the time origin follows the day of
    // the first sample.
    void restartSeries();

    // view_plot.cpp: the two plots.
    void Plot1_Init(QwtPlot *plot);
    void Plot2_Init(QwtPlot *plot);
    void Plot_Update();
    void TimeStr_Update();
    void setTimeOrigin(QwtPlot *plot);
    void setTimeOrigin(const QDateTime &origin);
    void linkTimeRange(QwtPlot *from, QwtPlot *to);
    bool Linked_Zoom = true;
    bool Linking = false;        // a linked range change is being passed on
    bool Updating_Plots = false; // Plot_Update redraws both plots

private:
    // view_record.cpp: local data recording. The data step calls
    // appendRecordLines() after it has shown a sample; the status step calls
    // checkRecordRollover() (file roll-over and the day log).
    void appendRecordLines(const LiveSample &sample);
    void checkRecordRollover();
    void Record_Save();
    void Log_Save();
    // Shows the record messages due after the handler that raised them has
    // returned, so the tick goes on while a box is open.
    void tellRecordTrouble();
    void showRecordTrouble();
    // Saves the record buffer as a file and starts a new one with the next
    // sample (roll-over and gaps).
    void rollRecordFile();
    RecordKeeper *recordKeeper();
    RecordKeeper *Record_Keeper = nullptr; // journal and what is not written yet
    bool Record_Trouble_Due = false;       // a showRecordTrouble() is scheduled
    qint64 Record_Last_Ms = 0;             // time of the last recorded sample, 0: none

    QDateTime Time_Origin;      // what x = 0 stands for on both plots
    QDateTime Live_Origin;      // what x = 0 stands for in the live series
    qint32 Live_Factory_Id = 0; // the sensor whose samples the live series holds
    bool Showing_File = false;
    QFrame *File_Bar = nullptr;
    QLabel *File_Bar_Text = nullptr;
    QPushButton *File_Bar_Back = nullptr;
    QStringList File_Bar_Paths;
    void makeFileBar();
    void fileBarTexts();
    bool Time_Origin_Dated = true;
    TimeZoomer *Zoomer = nullptr;
    bool Rt_Heading_Known = false; // the live series holds real-time directions
    QString Lamp_Unlit[3];         // the form's look of the three lamps
    bool Lamps_Lit = false;

    // view_indicators.cpp: the age of the last good frame and the recording's
    // state, shown at every tick.
    void makeIndicators();
    void showIndicators();
    QString recordStateText();
    static int dataLines(const QStringList &lines);
    QLabel *Frame_Age_Label = nullptr;
    QLabel *Record_State_Label = nullptr;
    qint64 Last_Frame_Ms = 0; // when the last live sample was taken, 0: none
    QString Record_Last_File; // the last record file written, and its data lines
    int Record_Last_File_Lines = 0;

    // The display tick rests while the port is closed and nothing is left to
    // show; a queued sample or an opened link (LiveBell) starts it again.
    void restTickIfIdle();
    void wakeTick();
    bool Tick_Resting = false;
};
