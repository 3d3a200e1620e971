// Reading a record file of N data lines, as File > Open does.

#include "recordfilereader.h"
#include "sampleseries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Builds the input once per line count and reuses it: the static folder lives until the process
// ends, so a repeated run finds the file and skips the generation. An empty path means the file
// could not be opened for writing.
QString recordFile(int lines)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record-%1.txt").arg(lines));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The header has no line end of its own. Each data line brings its "\r\n" in front, so the
    // file ends at the last ';'.
    QByteArray content("9:5:7.42;");
    content.reserve(lines * 28);
    for (int i = 0; i < lines; ++i) {
        const double t = i * 0.5;
        content += "\r\n" + QByteArray::number(-1.2 * std::sin(t * 0.8), 'g', 6) + ',' +
                   QByteArray::number(6 + i % 7 * 0.35, 'g', 6) + ',' +
                   QByteArray::number(225 + 30 * std::sin(t / 600), 'g', 6) + ',' +
                   QByteArray::number(225 + 40 * std::sin(t * 0.37), 'g', 6) + ';';
    }
    file.write(content);
    return path;
}

void BM_LoadRecordFile(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString path = recordFile(lines);
    for (auto _ : state) {
        // A new reader and a new series in each pass, so every iteration pays for the growth of
        // the columns too.
        RecordFileReader reader;
        LiveSeries series;
        if (!reader.open(path, nullptr)) {
            state.SkipWithError("cannot open the generated file");
            break;
        }
        reader.setTarget(&series, 0, RecordFile::MaxLoadedLines);
        // The loading happens in the condition; the loop ends when readSome() returns false.
        while (reader.readSome()) {
        }
        if (reader.lineCount() != quint32(lines)) {
            state.SkipWithError("wrong number of lines");
            break;
        }
        benchmark::DoNotOptimize(series.Time_Series.last());
        state.counters["bytes_per_line"] = double(series.bytes()) / lines;
    }
    // Scaled by the iterations and divided by the time: 1200000 lines at 0.5 s a pass show as 2.4
    // million.
    state.counters["lines_per_second"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

} // namespace

BENCHMARK(BM_LoadRecordFile)->Arg(1200000)->Unit(benchmark::kMillisecond);
