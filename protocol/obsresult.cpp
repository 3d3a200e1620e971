#include "obsresult.h"

#include "senserdata.h"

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

void store(const QString &sentence)
{
    SenserData &d = senser_data;
    d.Res_Max_Height = field(sentence, 1);
    d.Res_Max_Cycle = field(sentence, 2);
    d.Res_Third_Height = field(sentence, 3);
    d.Res_Third_Cycle = field(sentence, 4);
    d.Res_Tenth_Height = field(sentence, 5);
    d.Res_Tenth_Cycle = field(sentence, 6);
    d.Res_Mean_Height = field(sentence, 7);
    d.Res_Mean_Cycle = field(sentence, 8);
    d.Res_Heading = field(sentence, 9);
    d.Res_Wave_Num = waveNumber(sentence);
}

QString sectorName(unsigned index)
{
    static const char *const names[16] = {"N", "NNW", "NW", "WWN", "W", "WWS", "WS", "SSW",
                                          "S", "SSE", "SE", "EES", "E", "EEN", "NE", "NNE"};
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
