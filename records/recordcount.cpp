/*
 * Turns typed text or a stored number into a record count within the limits, and words the message
 * for a refused entry.
 */
#include "recordcount.h"

#include <QRegularExpression>

RecordCount::Entry RecordCount::parse(const QString &typed)
{
    const int nul = typed.indexOf(QChar(0));
    const QString text = (nul >= 0 ? typed.left(nul) : typed).trimmed();
    // Leading zeros stay outside the captured digits: "+007" gives 7. At most three digits reach
    // toInt(), so it cannot overflow; "000" captures "0" and fails the range test.
    static const QRegularExpression number(QStringLiteral("^\\+?0*([0-9]{1,3})$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return {};
    const int value = match.captured(1).toInt();
    if (value < Lowest || value > Highest)
        return {};
    return {true, quint8(value)};
}

quint8 RecordCount::fromStored(int stored)
{
    return quint8(stored >= Lowest && stored <= Highest ? stored : Default);
}

QString RecordCount::refusal(bool english, int kept)
{
    if (english)
        return QStringLiteral("The record count must be a whole number from %1 to %2; it stays %3.")
            .arg(Lowest)
            .arg(Highest)
            .arg(kept);
    return QStringLiteral("记录次数应为%1到%2之间的整数，仍为%3。")
        .arg(Lowest)
        .arg(Highest)
        .arg(kept);
}
