#include "daylogresults.h"

#include "obsresult.h"
#include "recordfilereader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace DayLogResults
{
namespace
{

const QString StampFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss");
// Days of logs read for one file at most (a file spans a few at most).
constexpr int MaxLogDays = 8;

// A stamp followed by a result sentence's word starts an entry.
const QRegularExpression &entryStart()
{
    static const QRegularExpression re(
        QStringLiteral("(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?=\\$UDW)"));
    return re;
}

} // namespace

QVector<Entry> parse(const QByteArray &content)
{
    QVector<Entry> entries;
    const QString text = QString::fromLatin1(content);
    QRegularExpressionMatchIterator it = entryStart().globalMatch(text);
    int previousEnd = -1;
    QDateTime previousWritten;
    const auto close = [&](int upTo) {
        if (previousEnd < 0)
            return;
        const QString sentence = text.mid(previousEnd, upTo - previousEnd).trimmed();
        if (!sentence.isEmpty())
            entries.append({previousWritten, sentence});
    };
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QDateTime written = QDateTime::fromString(m.captured(1), StampFormat);
        if (!written.isValid())
            continue;
        close(m.capturedStart());
        previousEnd = m.capturedEnd();
        previousWritten = written;
    }
    close(text.size());
    return entries;
}

Span spanOf(const QString &recordFile)
{
    Span span;
    const QTime first = RecordFile::peekHeader(recordFile);
    const QDate day = RecordFile::firstSampleDay(recordFile, first);
    if (!day.isValid() || !first.isValid())
        return span;
    span.start = QDateTime(day, first);
    span.end = RecordFile::writtenAt(recordFile);
    if (!span.end.isValid())
        return span;

    // The day logs lie in the day folders beside the file's.
    const QDir folder = QFileInfo(recordFile).absoluteDir();
    const bool inDayFolder = RecordFile::dayOfFolder(recordFile).isValid();
    for (QDate d = day; d <= span.end.date() && span.logPaths.size() < MaxLogDays;
         d = d.addDays(1)) {
        const QString name = d.toString(QStringLiteral("yyyy-MM-dd"));
        span.logPaths << (inDayFolder
                              ? folder.filePath(QStringLiteral("../") + name + QLatin1Char('/') +
                                                name + QStringLiteral("log.txt"))
                              : folder.filePath(name + QStringLiteral("log.txt")));
    }
    for (QString &path : span.logPaths)
        path = QDir::cleanPath(path);
    return span;
}

QVector<Entry> forRecordFile(const QString &recordFile)
{
    QVector<Entry> chosen;
    const Span span = spanOf(recordFile);
    if (!span.start.isValid() || !span.end.isValid())
        return chosen;
    // The log's stamps have whole seconds; the entry that completes the file
    // is written in the same step as the file, at most a second or two later.
    const QDateTime from = span.start.addSecs(-1);
    const QDateTime to = span.end.addSecs(3);
    for (const QString &path : span.logPaths) {
        QFile log(path);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const Entry &e : parse(log.readAll()))
            if (e.written >= from && e.written <= to)
                chosen.append(e);
    }
    return chosen;
}

QStringList values(const QString &sentence)
{
    QStringList out;
    for (int k = 1; k <= 9; ++k)
        out << ObsResult::field(sentence, k).trimmed();
    out << ObsResult::waveNumber(sentence);
    return out;
}

} // namespace DayLogResults
