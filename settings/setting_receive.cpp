// The receive path of the settings page: every byte the sensor sends arrives
// here, is assembled into sentences, shown, recognised and handed to the
// handler of the answer the page waits for; live frames go to their decoder.
// What the decoders return becomes the shared sensor state here.

#include "debuglog.h"
#include "windowplace.h"
#include "setting.h"

#include "linkwatch.h"
#include "magcali.h"
#include "senserdata.h"
#include "sentence.h"
#include "ui_setting.h"

#include <QDateTime>
#include <QDebug>

#include <utility>

void Setting::Read_Data()
{
    if (Serial_Port == nullptr || !Serial_Port->isOpen())
        return;
    const qint64 arrival = QDateTime::currentMSecsSinceEpoch();
    const QByteArray bytes = Serial_Port->readAll();
    if (Link_Watch != nullptr)
        Link_Watch->bytesRead(bytes);
    processReceived(bytes, arrival);
}

void Setting::processReceived(const QByteArray &bytes, qint64 arrivalMs)
{
    Rx_Bytes = bytes;
    // Message boxes opened by the dispatch run a nested event loop in which
    // further reads arrive. Completed sentences wait in Rx_Queue and are taken
    // from its front by whichever call runs, so each is dispatched once and
    // the dispatches start in the order the sentences came. The bytes wait in
    // Live_Pending with the time they were read, so the live-frame decoder
    // sees them in the order they came and each frame keeps the time of the
    // read that completed it, whichever call drains them.
    Live_Pending.append({bytes, arrivalMs >= 0 ? arrivalMs : QDateTime::currentMSecsSinceEpoch()});
    Rx_Queue += Rx.feed(bytes);
    while (!Rx_Queue.isEmpty()) {
        Rx.Rx_Sentence = Rx_Queue.takeFirst();
        dispatch();
    }
    const QVector<PendingRead> pending = std::exchange(Live_Pending, {});
    for (const PendingRead &read : pending) {
        if (realtime_display_flag != 1) {
            // Frames are not taken while the display is off: a gap.
            breakLiveStretch();
            continue;
        }
        const LiveFrameDecoder::Result result = Live.feed(read.bytes, senser_data.Factory_ID);
        storeLive(result);
        queueLiveSamples(result, read.arrivalMs);
        // A good frame of the length this sensor sends answers the display
        // command; it answers nothing else, so a text answer that comes
        // while frames stream is still taken for its command.
        if (result.goodFrames > 0 && Host_CMD_Package == DisplayAnswer) {
            Host_CMD_Package = NoAnswer;
            CMD_Answered = 1;
        }
    }
}

void Setting::queueLiveSamples(const LiveFrameDecoder::Result &result, qint64 arrivalMs)
{
    // A bad frame between two good ones breaks the stretch (the decoder marks
    // the good frame after it, in this read or a later one).
    if (result.samples.isEmpty())
        return;
    Live_Held += result.samples;
    queueStamped(
        Live_Clock.stampRead(arrivalMs, result.frames, result.goodFrames + result.badFrames));
}

void Setting::queueStamped(const QVector<SampleClock::Stamp> &stamps)
{
    for (const SampleClock::Stamp &stamp : stamps) {
        LiveSample sample = Live_Held.takeFirst();
        sample.timeMs = stamp.timeMs;
        sample.newStretch = stamp.newStretch;
        queueLiveSample(sample);
    }
    // A frame that came late waits for the next ones; if none come, the
    // timer hands it on.
    if (Live_Clock.heldFrames() > 0) {
        if (!Live_Hold_Timer.isActive())
            Live_Hold_Timer.start(100, Qt::PreciseTimer, this);
    } else {
        Live_Hold_Timer.stop();
    }
}

void Setting::breakLiveStretch()
{
    queueStamped(Live_Clock.breakStretch());
}

void Setting::storeLive(const LiveFrameDecoder::Result &result)
{
    // Every byte shows data arriving; a run of more than 50 bad frames that
    // the read ends on shows it stopped.
    if (result.bytesSeen)
        frame_data_flowing = 1;
    SenserData &d = senser_data;
    if (result.goodFrames > 0) {
        const LiveFrame &f = result.lastGood;
        d.Time_Year = f.year;
        d.Time_Month = f.month;
        d.Time_Day = f.day;
        d.Time_Hour = f.hour;
        d.Time_Minute = f.minute;
        d.Time_Second = f.second;
        d.Wave_Direction = f.waveDirection;
        d.Realtime_Height = f.realtimeHeight;
        d.Wave_Period = f.wavePeriod;
        d.Status_Byte = f.status;
        d.Wave_Height = f.waveHeight;
        d.Attitude_Roll = f.roll;
        d.Attitude_Pitch = f.pitch;
        // A short frame carries neither: they keep what they held.
        if (f.isLong) {
            d.Countdown = f.countdown;
            d.Realtime_Direction = static_cast<float>(f.realtimeDirection);
        }
        bad_frame_count = quint8(result.badAfterLastGood);
    } else {
        bad_frame_count = quint8(bad_frame_count + result.badFrames);
    }
    if (result.workState != 0)
        d.Work_State = result.workState;
    if (result.goodFrames + result.badFrames > 0)
        frame_valid_flag = result.lastFrameGood ? 1 : 0;
    if (result.endsOnBadFrame && bad_frame_count > 50)
        frame_data_flowing = 0;
}

void Setting::storeResults(const ObsResult::Report &report)
{
    SenserData &d = senser_data;
    d.Res_Max_Height = report.maxHeight;
    d.Res_Max_Cycle = report.maxCycle;
    d.Res_Third_Height = report.thirdHeight;
    d.Res_Third_Cycle = report.thirdCycle;
    d.Res_Tenth_Height = report.tenthHeight;
    d.Res_Tenth_Cycle = report.tenthCycle;
    d.Res_Mean_Height = report.meanHeight;
    d.Res_Mean_Cycle = report.meanCycle;
    d.Res_Heading = report.heading;
    d.Res_Wave_Num = report.waveNumber;
}

void Setting::dispatch()
{
    QString sentence = Rx.Rx_Sentence;
    if (sentence.size() > Sentence::MaxReceivedLength)
        return;

    int star = -1;
    sentence = Sentence::trimAfterChecksum(sentence, &star);
    qCDebug(odvDebug) << "location_srting" << star;

    ui->textEdit_datarecieve->textCursor().insertText(sentence.toUpper());
    ui->textEdit_datarecieve->moveCursor(QTextCursor::End);

    const bool isResult =
        sentence.contains(QLatin1String("$UDWCR")) || sentence.contains(QLatin1String("$UDWRS"));
    if (isResult && Host_CMD_Package != ResultAnswer) {
        qCDebug(odvDebug) << "get new data";
        Resume_CMD_Package = Host_CMD_Package;
        Resume_CMD_Answered = CMD_Answered;
        Host_CMD_Package = ResultAnswer;
        obs_data_flag = 1;
        result_log_pending = 1;
        last_result_text = sentence;
        if (senser_data.Record_Enable == 1)
            ++senser_data.Record_Count;
    } else if (sentence.contains(QLatin1String("$UDMSC,SUCCE"))) {
        magcali_step = 2;
        magcali_running = 1;
    } else if (sentence.contains(QLatin1String("$UDMSC,FAILE"))) {
        magcali_step = 3;
        magcali_running = 1;
    }

    qCDebug(odvDebug) << "Host_CMD_Package" << Host_CMD_Package;
    switch (Host_CMD_Package) {
    case CalibrationAnswer:
        if (sentence.contains(QLatin1String("START"))) {
            magcali_running = 1;
            magcali_step = 1;
            magcali_count = 0;
            placeOver(magcali, this);
            magcali->show();
            CMD_Answered = 1;
            Host_CMD_Package = NoAnswer;
        }
        break;
    case TimeAnswer:
        handleTimeAnswer(sentence);
        break;
    case IntervalAnswer:
        handleIntervalAnswer(sentence);
        break;
    case ResultAnswer:
        handleResultAnswer(sentence);
        break;
    case LoggerAnswer:
        handleLoggerAnswer(sentence);
        break;
    case ModeAnswer:
        handleModeAnswer(sentence);
        break;
    case AnalysisAnswer:
        handleAnalysisAnswer(sentence);
        break;
    case SyncAnswer:
        handleSyncAnswer(sentence);
        break;
    default: // NoAnswer, ResetAnswer, DisplayAnswer and unknown codes: nothing to do
        break;
    }
}
