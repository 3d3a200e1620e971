// Feeds arbitrary serial input through the receive path: sentence assembly,
// the cut after the checksum, the result decoder and the live-frame decoder,
// then the same reads through the settings page itself (dispatch, answer
// handlers, live frames), with message boxes answered at once. Nothing may
// reach dispatch that did not start with a "$".
//
// Input layout:
//   byte 0      generation: bits 0-1 pick the factory number (0 short, 1 long,
//               2 not yet synchronised, 3 switch with every chunk); bits 2-5
//               the answer code the page waits for (0..15); bit 6 the
//               dynamic wave display
//   byte 1      n = number of chunk lengths that follow (0..15)
//   bytes 2..   n chunk lengths (0 gives an empty read), used in turn
//   rest        the bytes the port delivers
// Without lengths the rest arrives as one read.

#include "liveframe.h"
#include "messagebox.h"
#include "obsresult.h"
#include "rxassembly.h"
#include "senserdata.h"
#include "sentence.h"
#include "setting.h"
#include "ui_setting.h"

#include <QApplication>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

qint32 factoryIdFor(int generation, std::size_t chunkIndex)
{
    switch (generation) {
    case 0:
        return 30133000;
    case 1:
        return 30133001;
    case 2:
        return 0;
    default:
        return chunkIndex % 2 ? 30133001 : 30133000;
    }
}

void handleSentence(const QString &sentence)
{
    int star = 0;
    const QString kept = Sentence::trimAfterChecksum(sentence, &star);
    check(star == sentence.indexOf(QLatin1Char('*')));
    check(star < 0 ? kept == sentence : kept.size() <= star + 5 && sentence.startsWith(kept));

    const ObsResult::Report report = ObsResult::parse(kept);
    Setting::storeResults(report);
    const QString sector = ObsResult::headingSector(ObsResult::field(kept, 9));
    check(!sector.isEmpty() && sector.size() <= 3);
    const double q = ObsResult::headingQuotient(senser_data.Res_Heading);
    check(q >= 0.0 && q < 65536.0 / 22.5);
    check(!ObsResult::waveNumber(kept).contains(QLatin1Char('*')));

    check(Sentence::checksum(kept).size() == 2);
    const QByteArray bytes = kept.toLatin1();
    check(Sentence::fromHexText(Sentence::toHexText(bytes)) == bytes);
    Sentence::fromHexText(kept);
}

Setting &page()
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static Setting *instance = [] {
        MessageBox::setHook([](const MessageBox::Request &) { return QMessageBox::Ok; });
        return new Setting();
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;

    if (size < 2)
        return 0;
    const int generation = data[0] & 0x03;
    const std::size_t lengthCount = data[1] % 16;
    if (size < 2 + lengthCount)
        return 0;
    const std::uint8_t *lengths = data + 2;
    const std::uint8_t *payload = lengths + lengthCount;
    const std::size_t payloadSize = size - 2 - lengthCount;

    const auto chunkAt = [&](std::size_t &offset, std::size_t &chunkIndex,
                             std::size_t &emptyReads) {
        std::size_t take = payloadSize - offset;
        if (lengthCount > 0) {
            take = std::min<std::size_t>(take, lengths[chunkIndex % lengthCount]);
            // Empty reads are allowed, but not an endless run of them.
            if (take == 0 && ++emptyReads > 64)
                take = 1;
        }
        const QByteArray chunk(reinterpret_cast<const char *>(payload + offset), int(take));
        offset += take;
        ++chunkIndex;
        return chunk;
    };

    // The assembler alone: every sentence it completes runs from one "$" to
    // the first CR LF after it and holds a "*"; the same bytes read in one go
    // give the same sentences.
    resetSharedState();
    RxAssembly rx;
    LiveFrameDecoder live;
    QStringList sentences;

    std::size_t offset = 0;
    std::size_t chunkIndex = 0;
    std::size_t emptyReads = 0;
    while (offset < payloadSize) {
        const qint32 factoryId = factoryIdFor(generation, chunkIndex);
        const QByteArray chunk = chunkAt(offset, chunkIndex, emptyReads);

        const QString previous = rx.Rx_Sentence;
        const QStringList completed = rx.feed(chunk);
        check(rx.Rx_Buffer.size() <= RxAssembly::BufferCap);
        check(rx.Rx_Ready == (completed.isEmpty() ? 0 : 1));
        check(rx.Rx_Buffer.isEmpty() || rx.Rx_Buffer.startsWith(QLatin1Char('$')));
        check(completed.isEmpty() ? rx.Rx_Sentence == previous
                                  : rx.Rx_Sentence == completed.last());
        check(rx.frameBytesToSkip() >= 0 && rx.frameBytesToSkip() <= LiveFrameDecoder::LongLength);
        for (const QString &sentence : completed) {
            check(sentence.startsWith(QLatin1Char('$')));
            check(sentence.count(QLatin1Char('$')) == 1);
            check(sentence.indexOf(QLatin1String("\r\n")) == sentence.size() - 2);
            check(sentence.contains(QLatin1Char('*')));
            check(!sentence.contains(QChar(0)));
            handleSentence(sentence);
        }
        sentences += completed;

        senser_data.Factory_ID = factoryId;
        const quint8 badBefore = bad_frame_count;
        const LiveFrameDecoder::Result result = live.feed(chunk, factoryId);
        Setting::storeLive(result);
        check(result.goodLongFrames <= result.goodFrames);
        check(result.goodFrames + result.badFrames <= chunk.size() / 24 + 1);
        check(live.Live_Count >= 0 && live.Live_Count < LiveFrameDecoder::LongLength);
        check(live.Live_Search >= 0 && live.Live_Search < 3);
        if (result.goodFrames == 0)
            check(bad_frame_count == quint8(badBefore + result.badFrames));
        if (!chunk.isEmpty() && bad_frame_count <= 50)
            check(frame_data_flowing == 1);
        check(senser_data.Realtime_Direction >= 0.0f && senser_data.Realtime_Direction <= 65535.0f);
        ObsResult::directionSector(senser_data.Wave_Direction);
    }
    {
        RxAssembly whole;
        check(whole.feed(QByteArray(reinterpret_cast<const char *>(payload), int(payloadSize))) ==
              sentences);
    }

    // The settings page, as the port would feed it, with the same reads:
    // it dispatches exactly those sentences, so its Data Received box shows
    // only text that began with a "$" (the ones of at most 69 characters).
    {
        resetSharedState();
        Setting &settings = page();
        settings.Rx = RxAssembly();
        settings.Rx_Queue.clear();
        settings.Live.restart();
        settings.Live_Pending.clear();
        settings.Host_CMD_Package = quint8((data[0] >> 2) & 0x0f);
        settings.ui->textEdit_datarecieve->clear();
        realtime_display_flag = (data[0] >> 6) & 1;
        offset = 0;
        chunkIndex = 0;
        emptyReads = 0;
        while (offset < payloadSize) {
            senser_data.Factory_ID = factoryIdFor(generation, chunkIndex);
            settings.processReceived(chunkAt(offset, chunkIndex, emptyReads));
            check(settings.Rx.Rx_Buffer.size() <= RxAssembly::BufferCap);
            check(settings.Rx_Queue.isEmpty());
            check(settings.Live.Live_Count < LiveFrameDecoder::LongLength);
        }
        int shown = 0;
        for (const QString &sentence : sentences)
            shown += sentence.size() <= Sentence::MaxReceivedLength ? 1 : 0;
        const QString text = settings.ui->textEdit_datarecieve->toPlainText();
        check(text.isEmpty() || text.startsWith(QLatin1Char('$')));
        check(text.count(QLatin1Char('$')) == shown);
    }
    return 0;
}
