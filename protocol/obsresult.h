#pragma once

// Observation-result sentences ("$UDWCR" / "$UDWRS", ten fields) and the
// sixteen compass-sector names.

#include <QString>
#include <QStringList>

namespace ObsResult
{

// Field k (1..10): the text between the k-th and the (k+1)-th comma, or up to
// the end of the sentence when there is no further comma; empty when missing.
QString field(const QString &sentence, int k);

// Field 10 trimmed, cut before its first "*", trimmed again.
QString waveNumber(const QString &sentence);

// The texts of one result sentence, as the settings page shows and keeps them.
struct Report {
    QString maxHeight;   // field 1
    QString maxCycle;    // field 2
    QString thirdHeight; // field 3
    QString thirdCycle;  // field 4
    QString tenthHeight; // field 5
    QString tenthCycle;  // field 6
    QString meanHeight;  // field 7
    QString meanCycle;   // field 8
    QString heading;     // field 9, degrees
    QString waveNumber;  // see waveNumber()
};

// Fields 1..9 and the wave number; a field the sentence lacks is empty.
Report parse(const QString &sentence);

// The sixteen names, north through west, south and east; index above 15 is "N".
QString sectorName(unsigned index);

// Settings page: heading in degrees as text, read as a single-precision number
// (0 when not a number), + 11.3, truncated, low 16 bits, / 22.5. Returns q
// before truncation (logged as "heading_main").
double headingQuotient(const QString &headingText);
QString headingSector(const QString &headingText);

// Observation page: direction in hundredths of a degree.
QString directionSector(quint16 waveDirection);

} // namespace ObsResult
