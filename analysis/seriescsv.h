#pragma once

// The samples of the observation page's plots as a CSV file: lines starting
// "# " that say what the columns hold (the sign of the height, the sense of
// the directions), the header line, then one row per sample with its
// ISO 8601 time, the height, the period of the last wave, its direction and
// the real-time direction.

#include "csvtext.h"
#include "shownseries.h"

#include <QByteArray>

namespace SeriesCsv
{

QByteArray notes();
QByteArray header();
QByteArray compose(const ShownSeries::Samples &samples, const CsvText::TimeBase &base);

} // namespace SeriesCsv
