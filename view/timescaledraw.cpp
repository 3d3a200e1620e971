#include "timescaledraw.h"

#include <qwt_text.h>

#include <cmath>

TimeScaleDraw::TimeScaleDraw(const QTime &base) : Base_Time(base) {}

QwtText TimeScaleDraw::label(double value) const
{
    if (!Base_Time.isValid() || !std::isfinite(value))
        return QwtText();
    // Whole seconds toward zero, taken modulo a day so any value stays in range.
    const double seconds = std::fmod(std::trunc(value), 86400.0);
    return QwtText(Base_Time.addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss")));
}

QString clockText(const QTime &now)
{
    return QStringLiteral("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second());
}

QTime parseClockText(const QString &text)
{
    return QTime::fromString(text, QStringLiteral("h:m:s"));
}
