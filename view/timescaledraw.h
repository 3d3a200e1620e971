#pragma once

// The time axis of the observation page's plots: x is seconds since a base
// clock time, and each tick is labelled with that clock time.

#include <QString>
#include <QTime>

#include <qwt_scale_draw.h>

class TimeScaleDraw : public QwtScaleDraw
{
public:
    explicit TimeScaleDraw(const QTime &base);

    // The base time plus `value` truncated toward zero to whole seconds, as
    // hh:mm:ss; the clock wraps after 23:59:59. Empty when the base is invalid.
    QwtText label(double value) const override;

    QTime Base_Time;
};

// The clock time of `now` to the whole second as h:m:s without leading zeros
// (10:06:07.800 gives "10:6:7").
QString clockText(const QTime &now);

// Reads hours:minutes:seconds with one or two digits per field; anything else
// gives an invalid time.
QTime parseClockText(const QString &text);
