/*
 * Reads answer sentences by position and by marker words. parseSync checks the field count first,
 * then takes the card state from the whole text and the rest from the comma-separated fields.
 * Unreadable numbers become 0 and do not reject the report.
 */
#include "answers.h"

#include "sentence.h"

#include <QStringList>

namespace Answers
{

namespace
{

// Field k of the report (0 is the sentence word); empty when the report is
// shorter.
QString reportField(const QStringList &fields, int k)
{
    return k < fields.size() ? fields.at(k) : QString();
}

// A decimal number; anything that is not one counts as 0.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A number too large for int also fails the conversion and gives 0.
    return ok ? value : 0;
}

} // namespace

char stateChar(const QString &sentence)
{
    const int start = sentence.indexOf(QLatin1Char('$'));
    // In "$UDGSC,1" the "$" is at 0 and the "1" at 7; text before the "$" shifts both alike.
    const int at = start + 7;
    return start >= 0 && at < sentence.size() ? sentence.at(at).toLatin1() : '\0';
}

std::optional<SyncReport> parseSync(const QString &sentence)
{
    if (Sentence::fieldCount(sentence) < SyncReportFields)
        return std::nullopt;

    SyncReport report;
    // The first match wins, so a report holding both NOSD and SDERR counts as a missing card.
    if (sentence.contains(QLatin1String("NOSD")))
        report.sdState = SdMissing;
    else if (sentence.contains(QLatin1String("SDERR")))
        report.sdState = SdError;
    else if (sentence.contains(QLatin1String("NOCFG")))
        report.sdState = SdNoConfig;

    const QStringList fields = sentence.split(QLatin1Char(','));
    report.mode = decimal(reportField(fields, 1));
    report.interval = reportField(fields, 2);
    report.intervalShown = decimal(report.interval) == 0 ? QStringLiteral("1024") : report.interval;
    report.logger = decimal(reportField(fields, 3));
    report.analysis = decimal(reportField(fields, 4));
    report.display = decimal(reportField(fields, 5));
    report.factory = reportField(fields, 6);
    report.factoryId = decimal(report.factory);

    QString user = reportField(fields, 7).trimmed();
    // The last field still carries the checksum: "12*5A" leaves "12".
    const int star = user.indexOf(QLatin1Char('*'));
    if (star >= 0)
        user.truncate(star);
    report.user = user;
    return report;
}

} // namespace Answers
