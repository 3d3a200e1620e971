/*
 * Turns seconds on an axis into clock text, and clock times into short text and back. The axis
 * draw passes each value to tickLabel with all major ticks, because decimals and date depend on
 * the neighbouring ticks. Both tickLabel and at() add rounded milliseconds to the same origin, so
 * they agree on the instant.
 */
#include "timescaledraw.h"

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <cmath>

namespace TimeLabels
{

int decimalsFor(double step)
{
    step = std::fabs(step);
    if (!std::isfinite(step) || step >= 1.0 - 1e-9 || step <= 0)
        return 0;
    // For 0.05 the logarithm gives about 1.301, rounded up to 2. The small subtraction keeps
    // rounding noise at 0.1 from giving 2 instead of 1.
    const int decimals = int(std::ceil(-std::log10(step) - 1e-9));
    return qBound(1, decimals, 3);
}

QString clockLabel(const QTime &time, int decimals)
{
    QString text = time.toString(QStringLiteral("hh:mm:ss"));
    // Padding comes before the cut: 7 ms becomes "007", so one decimal shows .0 and not .7.
    if (decimals > 0)
        text += QLatin1Char('.') +
                QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')).left(decimals);
    return text;
}

QString tickLabel(const QDateTime &origin, double value, const QList<double> &ticks)
{
    // The limit keeps the milliseconds within 1e14, so the conversion to qint64 cannot overflow.
    if (!origin.isValid() || !std::isfinite(value) || std::fabs(value) > 1e11)
        return QString();
    const auto atValue = [&](double v) { return origin.addMSecs(qint64(std::llround(v * 1000))); };
    const QDateTime at = atValue(value);

    double step = 1.0;
    if (ticks.size() >= 2)
        step = (ticks.last() - ticks.first()) / double(ticks.size() - 1);
    QString text = clockLabel(at.time(), decimalsFor(step));

    // The date goes with the first tick and every tick on a new day, when
    // the axis spans more than one day.
    if (ticks.size() >= 2 && atValue(ticks.first()).date() != atValue(ticks.last()).date()) {
        int index = -1;
        for (int i = 0; i < ticks.size(); ++i) {
            // The tolerance grows with the value, as rounding errors do, but never drops below
            // 1e-6.
            if (std::fabs(ticks[i] - value) <= 1e-6 * std::max(1.0, std::fabs(value))) {
                index = i;
                break;
            }
        }
        // A value that matches no tick keeps index -1 and gets no date.
        if (index == 0 || (index > 0 && atValue(ticks[index - 1]).date() != at.date()))
            text += QLatin1Char('\n') + at.date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return text;
}

} // namespace TimeLabels

TimeScaleDraw::TimeScaleDraw(const QDateTime &origin) : Base_Time(origin) {}

QDateTime TimeScaleDraw::at(double value) const
{
    if (!Base_Time.isValid() || !std::isfinite(value) || std::fabs(value) > 1e11)
        return QDateTime();
    return Base_Time.addMSecs(qint64(std::llround(value * 1000)));
}

QwtText TimeScaleDraw::label(double value) const
{
    return QwtText(
        TimeLabels::tickLabel(Base_Time, value, scaleDiv().ticks(QwtScaleDiv::MajorTick)));
}

QString clockText(const QTime &now)
{
    return QStringLiteral("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second());
}

QTime parseClockText(const QString &text)
{
    return QTime::fromString(text, QStringLiteral("h:m:s"));
}
