#pragma once

// The rows of the wave statistics table and the CSV files of the table and
// the spectrum. The texts come in translated; numbers are rounded for the
// eye in the table and written in full in the CSV. A part of the analysis
// that has no numbers shows "not enough data" and why, never a NaN.

#include "wavestatistics.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace StatisticsTable
{

struct Texts {
    QString notEnoughData;
    QString noData, tooShort, noWaves, tooFewWaves, outOfRange; // reasons
    QString used;                                               // "%1 s of %2 s" (used, span)
    QString usedName, stretchesName, filledName;
    QString hm0, tp, tm01, tm02, tmMinus10, m0, band, dof;
    QString waves, hMax, tHMax, hTenth, tTenth, hThird, tThird, hMean, tz;
};

struct Row {
    QString key;   // stable name in the CSV file: Hm0, Tp, ...
    QString name;  // shown, translated
    QString value; // shown
    QString unit;
    double number = 0;
    bool hasNumber = false;
    bool heading = false; // a line that names a part of the analysis
};

QString reason(wave::Shortfall shortfall, const Texts &texts);
QVector<Row> rows(const wave::WaveStatistics &statistics, const Texts &texts);

// parameter,value,unit,note
QByteArray csv(const QVector<Row> &rows);
// frequency_hz,density_m2_per_hz
QByteArray spectrumCsv(const wave::Spectrum &spectrum);

} // namespace StatisticsTable
