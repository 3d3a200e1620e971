/*
 * Turns measured values and moments into the text of record files and day logs and into their
 * paths, keeping no state. Every date comes from dayText() or stamp(), so folders, file names and
 * log entries share one spelling. The disk is looked at only by freeRecordPath(), when its caller
 * passes no check.
 */
#include "recordformat.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace RecordFormat
{

QString headerLine(const QTime &time)
{
    // The last number counts milliseconds and is no decimal fraction: 42 ms gives ".42", 420 ms
    // ".420".
    return QStringLiteral("%1:%2:%3.%4;")
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second())
        .arg(time.msec());
}

QString number(float value)
{
    // QString::number ignores the locale: "." and a lower-case "e" always.
    return QString::number(double(value), 'g', 6);
}

QString dataLine(float height, float cycle, float heading, float rtHeading)
{
    return number(height) + QLatin1Char(',') + number(cycle) + QLatin1Char(',') + number(heading) +
           QLatin1Char(',') + number(rtHeading) + QLatin1Char(';');
}

QString dayText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd"));
}

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
}

QString dayFolder(const QString &folder, const QDateTime &when)
{
    return folder + QLatin1Char('/') + dayText(when);
}

QString freeRecordPath(const QString &folder, const QDateTime &firstLine, const QDateTime &when,
                       const QString &tag, const std::function<bool(const QString &)> &exists)
{
    const auto taken =
        exists ? exists : [](const QString &path) { return QFileInfo::exists(path); };
    const QDateTime day = firstLine.isValid() ? firstLine : when;
    const QString base = dayFolder(folder, day) + QLatin1Char('/') + stamp(when) + tag;
    QString path = base + QStringLiteral(".txt");
    // Nothing is created here, so a second call before the file exists returns the same path.
    for (int copy = 2; taken(path); ++copy)
        path = base + QStringLiteral("_%1.txt").arg(copy);
    return path;
}

QString logPath(const QString &folder, const QDateTime &when)
{
    return dayFolder(folder, when) + QLatin1Char('/') + dayText(when) + QStringLiteral("log.txt");
}

QString logEntry(const QDateTime &when, const QString &resultText)
{
    // CR LF comes first in the pattern, so the pair matches once and becomes one LF, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString text = resultText;
    text.replace(lineBreak, QStringLiteral("\n"));
    return stamp(when) + text;
}

QByteArray fileContent(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace RecordFormat
