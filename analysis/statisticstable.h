#pragma once

// The rows of the wave statistics table and the CSV files of the table and
// the spectrum. The texts come in the chosen language (texts(english)); numbers
// are rounded for the eye in the table and written in full in the CSV. A
// part of the analysis that has no numbers shows "not enough data" and why,
// never a NaN. The CSV files begin with commented lines ("# ") that say what
// the numbers are: where they come from, when, and how they were computed.

#include "wavestatistics.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace StatisticsTable
{

struct Texts {
    QString notEnoughData;
    QString noData, tooShort, noWaves, tooFewWaves, outOfRange, tooMuchMissing; // reasons
    QString used;                                                               // "%1 s of %2 s"
    QString usedSpectrumName, usedWavesName, stretchesName, filledName, missingName;
    QString spikesName, flatName, qualityName, qualityGood;
    QString flagMissing, flagFillRefused, flagPeakEdge, flagEdgePiling, flagRatio, flagSpikes,
        flagFlat;
    QString spectralHeading, wavesHeading, directionsHeading;
    QString hm0, hm0Interval, tp, tpInterval, fp, tm01, tm02, tmMinus10, tc, width, epsilon, qp, m0,
        band, dof, densityInterval;
    QString waves, highPassed, hMax, tHMax, hTenth, tTenth, hThird, tThird, hMean, hRms, tz,
        crestMax, troughMin, ratioThirdHm0, ratioMaxThird;
    QString sensorWaves, waveDirection, waveSpread, realtimeDirection, realtimeSpread,
        highestDirection, fromSensor, noDirection;
    // Uncertain and unclear results, shown greyed with the reason.
    QString uncertain, fewDegrees, unclear, unclearWhy, qpResolution;
    // The sea state.
    QString tpd, steepness, bfi, swellHm0, swellTm01, windHm0, windTm01, energyFlux, skewness,
        kurtosis;
    QString hThirdInterval, hMaxExpected, hMaxInterval;
    QString upWaves, upHMax, upHThird, upTThird, upHMean, upTz;
    // Quality control (QARTOD): the tests and the flags.
    QString qcGap, qcSpike, qcRange, qcShift, qcAcceleration, qcHm0, qcTp, qcDirection;
    QString flagPass, flagNotEvaluated, flagSuspect, flagFail, flagMissingData;
    QString qcGapWhy, qcSpikeWhy, qcRangeWhy, qcShiftWhy, qcAccelerationWhy, qcBulkWhy;
};

// Texts in English or Chinese.
Texts texts(bool english);

struct Row {
    QString key;     // stable ASCII name in the CSV file: Hm0, Tp, ...
    QString name;    // shown, translated
    QString value;   // shown
    QString unit;    // shown
    QString csvUnit; // ASCII
    QString note;    // a remark for the CSV (ASCII)
    double number = 0;
    bool hasNumber = false;
    bool heading = false; // a line that names a part of the analysis
    bool csvOnly = false; // a second number of a shown row (an interval's upper limit)
    bool greyed = false;  // uncertain or unclear: shown greyed, `why` says why
    QString why;          // shown (translated)
    int qcFlag = 0;       // a quality control row: its flag (1, 2, 3, 4 or 9), shown in colour
};

// The flag's word in the table, "pass (1)".
QString flagText(qartod::Flag flag, const Texts &texts);

QString reason(wave::Shortfall shortfall, const Texts &texts, double missingShare = 0);
QVector<Row> rows(const wave::WaveStatistics &statistics, const Texts &texts);

// The compass sector (the program's sixteen names) and degrees, "SE (226°)".
QString direction(double degrees);

// What the exports say about where the numbers come from.
struct Source {
    QString program = QStringLiteral("Ondrel Wave Viewer");
    QString version;
    QString factory, user;      // the sensor's numbers, empty when unknown
    QString kind;               // "live" or "record file"
    QDateTime start, end;       // first and last sample (invalid when the date is unknown)
    QString startText, endText; // the times as the series shows them, when no date
};

// The commented lines that begin each CSV file.
QByteArray metadata(const Source &source, const wave::WaveStatistics &statistics,
                    const wave::AnalysisOptions &options);

// metadata, then parameter,value,unit,note
QByteArray csv(const QVector<Row> &rows, const QByteArray &metadata = QByteArray());
// metadata, then
// frequency_Hz,density_m2_per_Hz,density_low90_m2_per_Hz,density_high90_m2_per_Hz,in_band
QByteArray spectrumCsv(const wave::WaveStatistics &statistics,
                       const QByteArray &metadata = QByteArray());

} // namespace StatisticsTable
