#pragma once

// The series and the spectrum as NetCDF files (classic format, CF 1.8
// conventions), for the tools oceanographers read: each variable with its
// units, its CF standard name where one exists (the names and canonical units
// of the CF standard name table), its long name; the analysis settings and
// the sensor's numbers as global attributes.
//
// Directions: the sensor counts its angles from north counter-clockwise
// (90 is west), for the direction the waves come from. CF's
// sea_surface_wave_from_direction is a bearing clockwise from north, so the
// files hold 360 - angle (modulo 360) and say so in every direction
// variable. Heave is written up positive (platform_heave_up), as the plots
// show it; the record files hold it down positive.
//
// With a station (StationSettings) the series is a CF time series
// (featureType timeSeries) at that place with the station id as its
// timeseries_id; without one the file names no feature type.

#include "csvtext.h"
#include "shownseries.h"
#include "stationsettings.h"
#include "statisticstable.h"
#include "wavestatistics.h"

#include <QString>

namespace NetcdfExport
{

// A bearing clockwise from north of an angle the sensor counts
// counter-clockwise from north, in [0, 360); not a number stays so.
double bearingFromSensorAngle(double degrees);

// time, heave, period, wave direction and real-time direction of the samples.
bool writeSeries(const QString &path, const ShownSeries::Samples &samples,
                 const CsvText::TimeBase &base, const StatisticsTable::Source &source,
                 const StationSettings::Station &station, QString *reason);

// The spectrum with its 90 % limits over frequency, and the parameters as
// scalar variables, at a scalar time (the analysed record's first sample,
// with its first and last as bounds; `base` places the record's time stamps).
bool writeSpectrum(const QString &path, const wave::WaveStatistics &statistics,
                   const StatisticsTable::Source &source, const wave::AnalysisOptions &options,
                   const CsvText::TimeBase &base, const StationSettings::Station &station,
                   QString *reason);

} // namespace NetcdfExport
