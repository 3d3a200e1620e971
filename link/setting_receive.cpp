// The receive path of the settings page: every byte the sensor sends arrives
// here, is assembled into sentences, shown, recognised and handed to the
// handler of the answer the page waits for; live frames go to their decoder.

#include "debuglog.h"
#include "setting.h"

#include "fieldlink.h"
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
    Field_Link->bytesRead(bytes);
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
            Live_Clock.breakStretch();
            continue;
        }
        const LiveFrameDecoder::Result result = Live.feed(read.bytes, senser_data.Factory_ID);
        queueLiveSamples(result, read.arrivalMs);
        // A good frame of the length this sensor sends answers the display
        // command; it answers nothing else, so a text answer that comes
        // while frames stream is still taken for its command.
        if (result.goodFrames > 0 && Host_CMD_Package == 9) {
            Host_CMD_Package = 0;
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
    const QVector<SampleClock::Stamp> stamps =
        Live_Clock.stampRead(arrivalMs, result.frames, result.goodFrames + result.badFrames);
    for (int i = 0; i < result.samples.size(); ++i) {
        LiveSample sample = result.samples[i];
        sample.timeMs = stamps[i].timeMs;
        sample.newStretch = stamps[i].newStretch;
        queueLiveSample(sample);
    }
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
    if (isResult && Host_CMD_Package != 4) {
        qCDebug(odvDebug) << "get new data";
        Resume_CMD_Package = Host_CMD_Package;
        Resume_CMD_Answered = CMD_Answered;
        Host_CMD_Package = 4;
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
    case 1:
        if (sentence.contains(QLatin1String("START"))) {
            magcali_running = 1;
            magcali_step = 1;
            magcali_count = 0;
            magcali->show();
            CMD_Answered = 1;
            Host_CMD_Package = 0;
        }
        break;
    case 2:
        handleTimeAnswer(sentence);
        break;
    case 3:
        handleIntervalAnswer(sentence);
        break;
    case 4:
        handleResultAnswer(sentence);
        break;
    case 5:
        handleLoggerAnswer(sentence);
        break;
    case 7:
        handleModeAnswer(sentence);
        break;
    case 8:
        handleAnalysisAnswer(sentence);
        break;
    case 10:
        handleSyncAnswer(sentence);
        break;
    default: // 0, 6, 9 and anything above 10: nothing to do
        break;
    }
}
