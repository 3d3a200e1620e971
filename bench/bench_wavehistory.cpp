// Analysis > Wave History over a week's record folder: reading every record
// file and day log of seven days and computing one row per observation.

#include "historyfolder.h"
#include "recordformat.h"
#include "wavehistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

const QDate FirstDay(2026, 3, 2);
constexpr int Days = 7;

// A week recorded without a break at 2 Hz: a result every `interval`
// seconds (1624: 1024 s of observation and the default 600 s pause; 120: a
// result every two minutes), a record file after every second result, as
// the page writes them, and each day's log.
QString weekFolder(int interval)
{
    static QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("week-%1").arg(interval));
    if (QDir(root).exists())
        return root;
    const QDateTime start(FirstDay, QTime(0, 0));
    const qint64 seconds = qint64(Days) * 86400;
    QStringList lines;
    QDateTime fileStart = start;
    int results = 0;
    QMap<QString, QByteArray> logs;
    for (qint64 half = 0; half < seconds * 2; ++half) {
        const double t = double(half) * 0.5;
        if (lines.isEmpty())
            lines << RecordFormat::headerLine(fileStart.time());
        const double h = 0.75 * std::sin(2 * M_PI * t / 8) + 0.3 * std::sin(2 * M_PI * t / 5.3);
        lines << RecordFormat::dataLine(float(-h), 8.0f, float(225 + 10 * std::sin(t / 900)),
                                        224.0f);
        if (half % 2 == 1 && qint64(t + 0.5) % interval == 0) {
            const QDateTime now = start.addSecs(qint64(t + 0.5));
            logs[RecordFormat::logPath(root, now)] +=
                RecordFormat::logEntry(now, QStringLiteral("$UDWCR,2.60,9.10,1.51,8.20,2.00,8.60,"
                                                           "0.95,6.50,225,150*00"))
                    .toLatin1();
            if (++results % 2 == 0) {
                QDir().mkpath(RecordFormat::dayFolder(root, fileStart));
                QFile file(RecordFormat::freeRecordPath(root, fileStart, now));
                if (!file.open(QIODevice::WriteOnly))
                    return QString();
                file.write(RecordFormat::fileContent(lines));
                lines.clear();
                fileStart = now;
            }
        }
    }
    for (auto it = logs.cbegin(); it != logs.cend(); ++it) {
        QDir().mkpath(QFileInfo(it.key()).path());
        QFile log(it.key());
        if (!log.open(QIODevice::WriteOnly))
            return QString();
        log.write(it.value());
    }
    return root;
}

void BM_WaveHistoryWeek(benchmark::State &state)
{
    const int interval = int(state.range(0));
    const QString root = weekFolder(interval);
    if (root.isEmpty()) {
        state.SkipWithError("cannot write the week's folder");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        const HistoryFolder::Loaded loaded =
            HistoryFolder::load(root, FirstDay, FirstDay.addDays(Days - 1));
        const QVector<WaveHistory::Row> computed = WaveHistory::computeRows(
            WaveHistory::observations(loaded.results, loaded.from), loaded.samples);
        rows = computed.size();
        if (loaded.samples.size() < std::size_t(Days) * 86400 * 2 * 95 / 100) {
            state.SkipWithError("samples missing");
            break;
        }
        benchmark::DoNotOptimize(computed.last().hm0);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WaveHistoryWeek)->Arg(1624)->Arg(120)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
