/*
 * Turns two kinds of text into values a test can compare: the simulator's frame log, decoded line
 * by line, and the record files, read whole and sorted by start time. The two readers share no
 * state. Files that cannot be opened are passed over without an error, so an empty result can mean
 * a wrong path as well as no data.
 */
#include "framelog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

QVector<SentFrame> readFrameLog(const QString &path)
{
    QVector<SentFrame> sent;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sent;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() < 2 || parts.contains("bad"))
            continue;
        const QByteArray f = QByteArray::fromHex(parts[1]);
        if (f.size() != 27)
            continue;
        // High byte first. The casts to quint8 keep bytes from 0x80 up from being sign-extended:
        // 0x87 0xF0 gives 34800, a heading of 348.00.
        const auto u16 = [&](int at) { return quint16((quint8(f[at]) << 8) | quint8(f[at + 1])); };
        SentFrame s;
        s.ms = parts[0].toLongLong();
        s.heading = u16(9) / 100.0;
        // The height is signed: 0xFB2E reads as 64302, becomes -1234 and so -1.234.
        s.height = qint16(u16(11)) / 1000.0;
        s.cycle = u16(13) / 1000.0;
        s.rtHeading = u16(23) / 100.0;
        sent.append(s);
    }
    return sent;
}

QVector<RecordFile> readRecordFiles(const QString &folder)
{
    QVector<RecordFile> files;
    const QStringList days = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &day : days) {
        const QDir dir(folder + '/' + day);
        for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            if (name.endsWith(QLatin1String("log.txt")))
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
                // Written in text mode: CR LF between lines on Windows.
#ifdef Q_OS_WIN
            const QString lineEnd = QStringLiteral("\r\n");
#else
            const QString lineEnd = QStringLiteral("\n");
#endif
            // split() returns at least one part, even for an empty file, so takeFirst() below has
            // something to take. A line end at the end of the file leaves an empty last entry.
            QStringList lines = QString::fromLatin1(file.readAll()).split(lineEnd);
            RecordFile record;
            // "h:m:s.ms;" with the milliseconds as a whole number ("7.42" is 42 ms).
            const QStringList header =
                lines.takeFirst().chopped(1).split(QRegularExpression("[:.]"));
            // With any other number of parts the start stays a null QTime, which sorts before
            // midnight; the file is returned all the same.
            if (header.size() == 4)
                record.start = QTime(header[0].toInt(), header[1].toInt(), header[2].toInt(),
                                     header[3].toInt());
            record.lines = lines;
            files.append(record);
        }
    }
    std::sort(files.begin(), files.end(),
              [](const RecordFile &a, const RecordFile &b) { return a.start < b.start; });
    return files;
}
