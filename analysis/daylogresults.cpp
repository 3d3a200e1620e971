#include "daylogresults.h"

#include "obsresult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace DayLogResults
{
namespace
{

const QString StampFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss");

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
    const QFileInfo info(recordFile);
    const QDateTime written = QDateTime::fromString(info.completeBaseName(), StampFormat);
    QDate day = QDate::fromString(info.dir().dirName(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() && written.isValid())
        day = written.date();
    if (!day.isValid())
        return span;
    span.logPath =
        info.dir().filePath(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("log.txt"));

    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return span;
    const QByteArray header = file.readLine(64).trimmed();
    // h:m:s.ms; without leading zeros
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(?:\\.(\\d{1,3}))?;"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(header));
    if (!m.hasMatch())
        return span;
    const QTime first(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                      m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
    if (!first.isValid())
        return span;
    span.start = QDateTime(day, first);
    span.end = written.isValid() ? written : QDateTime();
    // Written after midnight: the first sample was on the day before.
    if (span.end.isValid() && span.start > span.end)
        span.start = span.start.addDays(-1);
    return span;
}

QVector<Entry> forRecordFile(const QString &recordFile)
{
    QVector<Entry> chosen;
    const Span span = spanOf(recordFile);
    if (!span.start.isValid() || !span.end.isValid())
        return chosen;
    QFile log(span.logPath);
    if (!log.open(QIODevice::ReadOnly))
        return chosen;
    // The log's stamps have whole seconds; the entry that completes the file
    // is written in the same step as the file, at most a second or two later.
    const QDateTime from = span.start.addSecs(-1);
    const QDateTime to = span.end.addSecs(3);
    for (const Entry &e : parse(log.readAll()))
        if (e.written >= from && e.written <= to)
            chosen.append(e);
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
