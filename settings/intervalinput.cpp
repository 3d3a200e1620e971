/*
 * Builds the number digit by digit and writes the caller's value only on success.
 */
#include "intervalinput.h"

bool IntervalInput::parse(const QString &typed, int *seconds)
{
    const QString text = typed.trimmed();
    // Nine digits make at most 999999999, so the sum below cannot overflow an int.
    if (text.isEmpty() || text.size() > 9)
        return false;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > MaxSeconds)
        return false;
    *seconds = value;
    return true;
}
