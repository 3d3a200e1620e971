#pragma once

// The series and the spectrum as NetCDF files (classic format, CF
// conventions), for the tools oceanographers read: each variable with its
// units, its CF standard name where one exists, its long name; the analysis
// settings and the sensor's numbers as global attributes.

#include "csvtext.h"
#include "shownseries.h"
#include "statisticstable.h"
#include "wavestatistics.h"

#include <QString>

namespace NetcdfExport
{

// time, heave, period, wave direction and real-time direction of the samples.
bool writeSeries(const QString &path, const ShownSeries::Samples &samples,
                 const CsvText::TimeBase &base, const StatisticsTable::Source &source,
                 QString *reason);

// The spectrum with its 90 % limits over frequency, and the parameters as
// scalar variables.
bool writeSpectrum(const QString &path, const wave::WaveStatistics &statistics,
                   const StatisticsTable::Source &source, const wave::AnalysisOptions &options,
                   QString *reason);

} // namespace NetcdfExport
