#pragma once

// Observation-result sentences ("$UDWCR" / "$UDWRS", ten fields) and the
// sixteen compass-sector names.

#include <QString>
#include <QStringList>

namespace ObsResult {

// Field k (1..10): the text between the k-th and the (k+1)-th comma, or up to
// the end of the sentence when there is no further comma; empty when missing.
QString field(const QString &sentence, int k);

// Field 10 trimmed, cut before its first "*", trimmed again.
QString waveNumber(const QString &sentence);

// Stores fields 1..9 and the wave number into the Res_ members of senser_data.
void store(const QString &sentence);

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
