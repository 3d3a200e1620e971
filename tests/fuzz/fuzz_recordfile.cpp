// Feeds arbitrary bytes to the record-file reader as a whole file, read in
// pieces of a size taken from the first byte, and checks what every file must
// give: one point per line after the header in each series, x half a second
// apart, finite values only; the header and field functions also get the
// bytes directly.
//
// Input layout:
//   byte 0   piece size for the reads (1..255), 0 for a megabyte
//   rest     the file

#include "recordfilereader.h"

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
    while (reader.readSome(piece)) {
    }
    check(reader.atEnd());

    // Lines after the first, whatever the line ends: at most one per byte.
    check(qint64(reader.lineCount()) <= content.size());
    for (const auto &series : reader.series) {
        check(series.size() == int(reader.lineCount()));
        for (int i = 0; i < series.size(); ++i) {
            check(series[i].x() == i * 0.5);
            check(std::isfinite(series[i].y()));
        }
    }
    return 0;
}
