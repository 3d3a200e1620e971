#pragma once

// The settings/communication page: sensor identity, serial port, command
// buttons, observation results and the log of received sentences. It owns the
// serial port, the receive path and the compass calibration window.

#include "answers.h"
#include "liveframe.h"
#include "messagebox.h"
#include "obsresult.h"
#include "portwatch.h"
#include "rxassembly.h"

#include <QBasicTimer>
#include <QSerialPort>
#include <QWidget>

namespace Ui
{
class Setting;
}
class LinkWatch;
class Magcali;
class QTimerEvent;

class Setting : public QWidget
{
    Q_OBJECT

public:
    explicit Setting(QWidget *parent = nullptr);
    ~Setting() override;

    // Switches the sensor's dynamic wave display off when it is on and the link
    // is open; used before a record file is drawn.
    void RealDis_Stop();

    // Picks the port `name` (a listed name, or a path that is or leads to a
    // listed port) and opens it as the open button does.
    void openPort(const QString &name);

    // --- the link, for whoever watches it (linkwatch.h) ------------------------
    // Installs `watch` to be told what happens on the link, or none; the page
    // does not own it.
    void setLinkWatch(LinkWatch *watch);
    LinkWatch *linkWatch() const { return Link_Watch; }

    // Opens the port `name` as openPort does, at `baud` when the rate list
    // offers it (else at the rate picked there).
    void reopenPort(const QString &name, qint32 baud);
    // Waits for the answer to the synchronisation request the opening sent:
    // the request is repeated on the next ticks and, unanswered, ends in the
    // "Sync Failed" warning and a closed link, as the sync button's does.
    void awaitSync();
    // Switches the sensor's dynamic wave display on, as its button does, unless
    // it is on already.
    void switchDisplayOn();
    // Closes the "link was lost" warning if it is still open (the link is
    // back).
    void closeLinkLostBox();

    // What the open/close switch and the lamp show. The switch says what
    // pressing it does ("Open", "Close") or that the link is being
    // reconnected; the lamp is lit while the link is open.
    enum class LinkShown { Closed, Open, Reconnecting };
    void showSwitchLabel(LinkShown state);
    void showLamp(bool lit);
    // Both as they are for a link open or closed.
    void showLinkState(LinkShown state);

    bool linkOpen() const { return Port_Open == 1; }
    bool portAvailable() const { return Port_Avail_Flag == 1; }
    bool syncPending() const { return Sync_Request != 0; }
    bool displayOn() const { return RealDis_Count % 2 == 0; } // as its button believes
    // The serial port's name; empty without a port.
    QString portName() const;
    // The serial port's baud rate, else the one picked in the rate list.
    qint32 baudRate() const;

    // --- form -------------------------------------------------------------
    Ui::Setting *ui = nullptr;
    Magcali *magcali = nullptr;
    int Timer_ID = 0;

    // --- serial port and supervision ----------------------------------------
    static constexpr int MaxPorts = 10;
    QSerialPort *Serial_Port = nullptr;
    quint8 Port_Avail_Flag = 0;
    quint8 Port_Open = 0;
    QString Port_Names[MaxPorts];
    quint8 Sync_Request = 0;
    quint8 Sync_Retry = 0;
    quint8 CMD_Sent = 0;
    quint8 CMD_Answered = 0;
    quint8 CMD_Wait = 0;
    // The answer the page waits for, as kept in Host_CMD_Package: the command
    // written last, or the report being handled.
    enum PendingAnswer : quint8 {
        NoAnswer = 0,
        CalibrationAnswer = 1, // compass calibration: "START"
        TimeAnswer = 2,        // time calibration: OK or NG
        IntervalAnswer = 3,    // observation interval: accepted unless NG
        ResultAnswer = 4,      // observation results ($UDWCR / $UDWRS / $UDWNO)
        LoggerAnswer = 5,      // SD raw-data logger: its new state
        ResetAnswer = 6,       // sensor reset: nothing comes back
        ModeAnswer = 7,        // observation mode: its new mode
        AnalysisAnswer = 8,    // observation analysis: its new state
        DisplayAnswer = 9,     // dynamic wave display: a good live frame
        SyncAnswer = 10,       // synchronisation report
    };
    quint8 Host_CMD_Package = NoAnswer; // a PendingAnswer
    // An unasked result report that arrives while another answer is awaited
    // is handled at once; the awaited answer then stays awaited.
    quint8 Resume_CMD_Package = NoAnswer;
    quint8 Resume_CMD_Answered = 0;
    bool Port_Lost_Reported = false; // one warning per lost link
    PortWatch Port_Watch;            // whether the ports can have changed

    // --- receive path ---------------------------------------------------------
    QByteArray Rx_Bytes;
    RxAssembly Rx;
    QStringList Rx_Queue; // completed sentences not yet dispatched, oldest first
    LiveFrameDecoder Live;
    // Bytes read but not yet given to the live-frame decoder, each read's with
    // the time it was read, oldest first.
    struct PendingRead {
        QByteArray bytes;
        qint64 arrivalMs = 0;
    };
    QVector<PendingRead> Live_Pending;
    SampleClock Live_Clock; // the time of each live sample
    // Samples of the frames the clock holds (they came late), oldest first,
    // and the timer that hands them on once their wait is over.
    QVector<LiveSample> Live_Held;
    QBasicTimer Live_Hold_Timer;

    // --- commands and reports ----------------------------------------------
    quint8 SD_State = Answers::SdNormal; // an Answers::SdState
    quint8 TridSamp_Count = 0;
    quint8 OriData_Count = 0;
    quint8 RealDis_Count = 0;
    int Sent_Interval = 0;            // the interval of the command awaiting its answer
    MessageBox::SingleBox Result_Box; // the one result box

    // Runs assembly, dispatch and, while the display is on, the live-frame
    // decoder on the bytes of one read. Read_Data calls it with what the port
    // delivered.
    // `arrivalMs`: when the bytes were read (ms since the epoch); -1 for now.
    void processReceived(const QByteArray &bytes, qint64 arrivalMs = -1);
    // Gives the good frames of one read their times and queues their samples
    // for the observation page.
    void queueLiveSamples(const LiveFrameDecoder::Result &result, qint64 arrivalMs);
    // Queues the held samples the stamps are for, oldest first, and keeps the
    // hold timer running while the clock holds frames.
    void queueStamped(const QVector<SampleClock::Stamp> &stamps);
    // The next live frame starts a new stretch; held samples are queued first.
    void breakLiveStretch();
    // Where the decoders' results become the shared sensor state: the fields
    // of the last good frame, the work state and the frame flags and count
    // (senser_data, frame_valid_flag, bad_frame_count, frame_data_flowing).
    static void storeLive(const LiveFrameDecoder::Result &result);
    // The Res_ members of senser_data.
    static void storeResults(const ObsResult::Report &report);

    // Texts shown to the operator, chosen by language_flag.
    static QString pick(const char *chinese, const char *english);
    static QString linkLostText();

signals:
    void Signal_formcali();

public slots:
    void Read_Data();
    void on_pushButton_Switch_clicked();
    void on_pushButton_Clear_clicked();
    void on_pushButton_Syn_clicked();
    void on_pushButton_TridSamp_clicked();
    void on_pushButton_OriData_clicked();
    void on_pushButton_RealDis_clicked();
    void on_pushButton_ModeSel_clicked();
    void on_pushButton_Inte_clicked();
    void on_pushButton_CompassAdj_clicked();
    void on_pushButton_TimeAdj_clicked();
    void on_pushButton_Extract_clicked();
    void on_pushButton_Reset_clicked();
    void Slot_Formset_Function();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    LinkWatch *Link_Watch = nullptr; // told what happens on the link; none when null

    // setting.cpp: the form's text pass
    void applyTexts();

    // setting_port.cpp: port list, opening, closing, supervision
    void listOpenablePorts();
    void openLink();
    void closeLink();
    void supervise();
    void enumeratePorts(const QString &keep);
    QString selectedPort() const;        // what opening opens: the item's path
    void warnLater(const QString &text); // "Warning" box once the tick has returned
    void onPortError(QSerialPort::SerialPortError error);
    void dropLostPort();
    void setCommandButtonsEnabled(bool enabled);
    void sendSyncRequest(bool logged);

    // setting_receive.cpp: dispatch of a completed sentence (Rx.Rx_Sentence)
    void dispatch();

    // setting_reports.cpp: answers of the sensor, by the answer awaited
    void handleTimeAnswer(const QString &sentence);     // TimeAnswer
    void handleIntervalAnswer(const QString &sentence); // IntervalAnswer
    void handleResultAnswer(const QString &sentence);   // ResultAnswer
    void handleLoggerAnswer(const QString &sentence);   // LoggerAnswer
    void handleModeAnswer(const QString &sentence);     // ModeAnswer
    void handleAnalysisAnswer(const QString &sentence); // AnalysisAnswer
    void handleSyncAnswer(const QString &sentence);     // SyncAnswer
    void showResults(const QString &sentence);          // result boxes
    void showMessage(const QString &text);              // "Message" box
    void showResultBox(const QString &text);            // closes itself
    // The synchronisation report, read, applied to the form and the state.
    void applySyncReport(const Answers::SyncReport &report);

    // setting_commands.cpp: sending
    bool send(const QString &sentence, bool logged = true); // true: written
    void armCommand(); // the wait for the answer of a sentence written
};
