// Feeds arbitrary bytes to the record-file reader as a whole file, read in
// pieces of a size taken from the first byte, and checks what every file must
// give: one sample per record line at its line's half second, finite values
// only; then loads it as File > Open does. The header and field functions
// also get the bytes directly.
//
// Input layout:
//   byte 0   piece size for the reads (1..255), 0 for a megabyte
//   rest     the file

#include "recordfilereader.h"
#include "sampleseries.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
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

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qint64 piece = data[0] == 0 ? (qint64(1) << 20) : qint64(data[0]);
    const QByteArray content(reinterpret_cast<const char *>(data + 1), int(size - 1));

    RecordFile::headerTime(content);
    float fields[4];
    RecordFile::dataFields(content.constData(), content.constData() + content.size(), fields);
    for (float f : fields)
        check(std::isfinite(f));

    const QString path = folder->filePath(QStringLiteral("input.txt"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(content) == content.size());
    }
    RecordFileReader reader;
    QString reason;
    check(reader.open(path, &reason));
    LiveSeries series;
    reader.setTarget(&series, 0, RecordFile::MaxLoadedLines);
    while (reader.readSome(piece)) {
    }
    check(reader.atEnd());

    // Lines after the first, whatever the line ends: at most one per byte;
    // a sample per record line, each at its line's half second.
    check(qint64(reader.lineCount()) <= content.size());
    check(reader.sampleCount() + reader.skippedCount() == reader.lineCount());
    const qsizetype placed = reader.headerValid() ? qsizetype(reader.sampleCount()) : 0;
    check(series.Time_Series.size() == placed);
    const double start =
        reader.headerValid() ? reader.startTime().msecsSinceStartOfDay() / 1000.0 : 0;
    for (qsizetype i = 0; i < placed; ++i) {
        // The line's number (up to rounding: the header's milliseconds).
        const double step = (series.Time_Series[i] - start) * 2;
        const double line = std::round(step);
        check(std::fabs(step - line) < 1e-6 && line >= double(i) &&
              line < double(reader.lineCount()));
        check(std::isfinite(series.Cycle_Series[i]) && std::isfinite(series.Height_Series[i]) &&
              std::isfinite(series.RtDir_Series[i]) && std::isfinite(series.MainDir_Series[i]));
    }

    // What File > Open runs: the same file as a set of one.
    RecordFileSet set;
    set.load({path}, QDate(2026, 12, 18), [](qint64 done, qint64 total) {
        check(done <= total);
        return true;
    });
    check(!set.cancelled && set.files.size() == 1);
    if (set.series)
        check(set.series->Time_Series.size() == placed);
    else
        check(reader.looksInvalid());
    return 0;
}
