// The byte path of the link: sentence assembly over a stream of sentences and
// live frames, and live-frame decoding, in bytes per second.

#include "liveframe.h"
#include "rxassembly.h"
#include "senserdata.h"

#include <benchmark/benchmark.h>

namespace
{

QByteArray frame(int i)
{
    QByteArray f(27, '\0');
    f[0] = char(0xB5);
    f[1] = char(0x5B);
    f[2] = char(27);
    for (int k = 3; k < 25; ++k)
        f[k] = char((i * 7 + k * 13) & 0x7F);
    quint32 sum = 0;
    for (int k = 2; k <= 24; ++k)
        sum += quint8(f[k]);
    f[25] = char((sum >> 8) & 0xFF);
    f[26] = char(sum & 0xFF);
    return f;
}

// What the port delivers while the display runs: frames, with now and then an
// answer or a result sentence, in reads of 64 bytes.
QList<QByteArray> stream()
{
    QByteArray all;
    for (int i = 0; i < 4000; ++i) {
        all += frame(i);
        if (i % 20 == 0)
            all += "$UDWCR,1.52,8.1,1.01,7.2,1.31,7.6,0.71,6.4,225.3,97*5A\r\n";
    }
    QList<QByteArray> reads;
    for (int at = 0; at < all.size(); at += 64)
        reads << all.mid(at, 64);
    return reads;
}

void BM_SentenceAssembly(benchmark::State &state)
{
    const QList<QByteArray> reads = stream();
    qint64 bytes = 0;
    for (const QByteArray &read : reads)
        bytes += read.size();
    for (auto _ : state) {
        RxAssembly assembly;
        for (const QByteArray &read : reads)
            benchmark::DoNotOptimize(assembly.feed(read));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_LiveFrameDecoding(benchmark::State &state)
{
    const QList<QByteArray> reads = stream();
    qint64 bytes = 0;
    for (const QByteArray &read : reads)
        bytes += read.size();
    resetSharedState();
    for (auto _ : state) {
        LiveFrameDecoder decoder;
        for (const QByteArray &read : reads)
            benchmark::DoNotOptimize(decoder.feed(read, 30133001));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(BM_SentenceAssembly);
BENCHMARK(BM_LiveFrameDecoding);
