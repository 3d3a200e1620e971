#pragma once

// The wave history as a NetCDF file (CF conventions, featureType
// timeSeries): one time per observation (the result's time), the span of
// samples used, the sensor's results and the PC's statistics. Directions
// under CF's standard name sea_surface_wave_from_direction are compass
// bearings (clockwise from north); the sensor counts its angles
// counter-clockwise, so they are written as 360 - a, and the long names and
// comments say so.

#include "statisticstable.h"
#include "wavehistory.h"

#include <QString>
#include <QVector>

namespace HistoryNetcdf
{

bool write(const QString &path, const QVector<WaveHistory::Row> &rows,
           const StatisticsTable::Source &source, QString *reason);

} // namespace HistoryNetcdf
