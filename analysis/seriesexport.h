#pragma once

// File > Export: the series the observation page's plots show (live or an
// opened record file) as a CSV file, whole or only the time range the upper
// plot shows now.

#include "shownseries.h"

#include <QByteArray>
#include <QDateTime>

class View;

namespace SeriesExport
{

enum class Range { Whole, Shown };

// The samples of the shown series over the range, all columns.
ShownSeries::Samples samples(const View &view, Range range);

// The CSV text of the shown series over the range; `now` dates live samples.
QByteArray compose(const View &view, Range range, const QDateTime &now);

} // namespace SeriesExport
