#pragma once

// The time axis of the observation page's plots: x is seconds since an origin
// (a date and clock time both plots share), and each tick is labelled with
// the clock time it stands for. Labels carry as many decimals of the second
// as the tick step needs, so no two ticks read the same; where the axis spans
// more than one day, the first tick and each tick on a new day also show the
// date.

#include <QDateTime>
#include <QString>
#include <QTime>

#include <qwt_scale_draw.h>

class TimeScaleDraw : public QwtScaleDraw
{
public:
    explicit TimeScaleDraw(const QDateTime &origin);

    QwtText label(double value) const override;

    // The origin plus `value` seconds (to the millisecond); invalid for a
    // value that is not a finite number or an invalid origin.
    QDateTime at(double value) const;

    QDateTime Base_Time;
};

namespace TimeLabels
{

// Decimals of the second a tick step needs: 0 for a step of a second or more,
// else enough that consecutive ticks differ (0.5 gives 1, 0.05 gives 2).
int decimalsFor(double step);

// hh:mm:ss with `decimals` (0 to 3) digits of the second, cut, not rounded.
QString clockLabel(const QTime &time, int decimals);

// The label of the tick at `value` among the major `ticks` (ascending) of an
// axis whose x counts seconds from `origin`.
QString tickLabel(const QDateTime &origin, double value, const QList<double> &ticks);

} // namespace TimeLabels

// The clock time of `now` to the whole second as h:m:s without leading zeros
// (10:06:07.800 gives "10:6:7").
QString clockText(const QTime &now);

// Reads hours:minutes:seconds with one or two digits per field; anything else
// gives an invalid time.
QTime parseClockText(const QString &text);
