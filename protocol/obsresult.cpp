#include "obsresult.h"

#include <climits>
#include <cmath>

namespace ObsResult
{

QString field(const QString &sentence, int k)
{
    if (k < 0)
        return QString();
    return sentence.section(QLatin1Char(','), k, k);
}

QString waveNumber(const QString &sentence)
{
    QString number = field(sentence, 10).trimmed();
    const int star = number.indexOf(QLatin1Char('*'));
    if (star >= 0)
        number.truncate(star);
    return number.trimmed();
}

Report parse(const QString &sentence)
{
    Report r;
    r.maxHeight = field(sentence, 1);
    r.maxCycle = field(sentence, 2);
    r.thirdHeight = field(sentence, 3);
    r.thirdCycle = field(sentence, 4);
    r.tenthHeight = field(sentence, 5);
    r.tenthCycle = field(sentence, 6);
    r.meanHeight = field(sentence, 7);
    r.meanCycle = field(sentence, 8);
    r.heading = field(sentence, 9);
    r.waveNumber = waveNumber(sentence);
    return r;
}

QString sectorName(unsigned index)
{
    // Counter-clockwise from north, as the sensor counts, with the usual
    // 16-point names; the names are only shown, never stored or sent.
    static const char *const names[16] = {"N", "NNW", "NW", "WNW", "W", "WSW", "SW", "SSW",
                                          "S", "SSE", "SE", "ESE", "E", "ENE", "NE", "NNE"};
    return QString::fromLatin1(index < 16 ? names[index] : names[0]);
}

double headingQuotient(const QString &headingText)
{
    bool ok = false;
    float h = headingText.toFloat(&ok);
    if (!ok)
        h = 0.0f;

    const double a = static_cast<double>(h) + 11.3;
    // Truncation toward zero; what does not fit an int (or is not a number)
    // is taken as INT_MIN, whose low 16 bits are 0.
    int truncated = INT_MIN;
    if (std::isfinite(a) && a > static_cast<double>(INT_MIN) - 1.0 &&
        a < static_cast<double>(INT_MAX) + 1.0)
        truncated = static_cast<int>(a);

    const quint16 b = static_cast<quint16>(static_cast<quint32>(truncated) & 0xFFFFu);
    return b / 22.5;
}

QString headingSector(const QString &headingText)
{
    return sectorName(static_cast<unsigned>(headingQuotient(headingText)));
}

QString directionSector(quint16 waveDirection)
{
    const double q = ((waveDirection / 100.0) + 11.3) / 22.5;
    return sectorName(static_cast<quint16>(q));
}

} // namespace ObsResult
