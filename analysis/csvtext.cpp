/*
 * Turns values into CSV text: `number` and `time` make plain strings, and `row` sends its fields
 * through `field` for quoting before joining them.
 */
#include "csvtext.h"

#include <cmath>

namespace CsvText
{

QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, so the outer ones stay single.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray row(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out.append(field(f));
    return out.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QString number(double value, int digits)
{
    if (!std::isfinite(value))
        return QString();
    // QString::number never uses the locale's separators.
    return QString::number(value, 'g', digits);
}

QString time(const TimeBase &base, double seconds)
{
    if (!std::isfinite(seconds))
        return QString();
    // The clamp keeps huge finite times within the range of a 64-bit integer.
    const qint64 ms = std::llround(std::fmax(-9e15, std::fmin(9e15, seconds * 1000)));
    if (base.origin.isValid()) {
        const QDateTime at = base.origin.addMSecs(ms);
        // A local time would print without its UTC offset; the fixed-offset form includes it.
        return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs);
    }
    if (base.clock.isValid()) {
        const qint64 day = 24LL * 3600 * 1000;
        // A remainder can be negative, hence the second step: 00:00:01 less 2 s gives -1000 ms,
        // then 86399000, which is 23:59:59.
        const int msOfDay =
            int(((qint64(base.clock.msecsSinceStartOfDay()) + ms) % day + day) % day);
        return QTime::fromMSecsSinceStartOfDay(msOfDay).toString(QStringLiteral("HH:mm:ss.zzz"));
    }
    return QStringLiteral("PT") + QString::number(double(ms) / 1000, 'f', 3) + QLatin1Char('S');
}

} // namespace CsvText
