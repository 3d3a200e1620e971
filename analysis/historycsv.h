#pragma once

// The wave history as a CSV file: commented lines ("# ") that say where the
// numbers come from and how directions count, then one row per observation:
// the result's time, the span of samples used, the sensor's ten values and
// the PC's statistics of those samples.

#include "statisticstable.h"
#include "wavehistory.h"

#include <QByteArray>
#include <QVector>

namespace HistoryCsv
{

// The column names, in order.
QStringList columns();

QByteArray compose(const QVector<WaveHistory::Row> &rows, const StatisticsTable::Source &source);

} // namespace HistoryCsv
