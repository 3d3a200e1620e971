#pragma once

// Analysis > Wave Statistics: the spectrum of the heave the observation page
// shows, the parameters computed from it, and beside them the sensor's own
// results: its last observation result for live data, the results its day
// log holds for an opened record file. While open it follows the live data
// about once a second; it can save its table, its spectrum (CSV or NetCDF)
// and a picture of the spectrum.

#include "qartod.h"
#include "statisticstable.h"
#include "wavestatistics.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class View;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotMarker;

class AnalysisWindow : public QWidget
{
    Q_OBJECT

public:
    enum Range { Last1024, Whole, UpperPlot };

    explicit AnalysisWindow(View *view, QWidget *parent = nullptr);

    // Texts of the window in the language chosen now.
    void retranslate();

    // Analyses the shown series again now (unless nothing changed).
    void refresh();

    // The record files File > Open drew: their day logs' results are shown
    // while the plots show them.
    void setRecordFiles(const QStringList &paths);

    // Where the exports find the program's version and the sensor's numbers.
    void setSourceInfo(std::function<StatisticsTable::Source()> info)
    {
        sourceInfo = std::move(info);
    }

    const wave::WaveStatistics &statistics() const { return current; }
    const wave::AnalysisOptions &options() const { return analysisOptions; }
    QwtPlot *spectrumPlot() const { return plot; }
    QwtPlotMarker *peakMarker() const { return peak; }

public slots:
    void saveTable();
    void saveSpectrum();
    void saveSpectrumImage();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // analysiswindow_refresh.cpp
    void tick();
    void showStatistics();
    void checkAgainstEarlierRecords(int kind, double start);
    void showSensorResult();
    void showSpectrum();
    void placePeakLabel();

    // analysiswindow_save.cpp
    bool saveBytes(const QString &caption, const QString &name, const QString &filters,
                   const QStringList &suffixes,
                   const std::function<bool(const QString &, QString *)> &write);
    StatisticsTable::Source source() const;
    void showStatus();

    View *view;
    QComboBox *rangeBox = nullptr;
    QLabel *rangeLabel = nullptr;
    QLabel *sourceLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QCheckBox *confidenceBox = nullptr;
    QLabel *splitLabel = nullptr;
    QDoubleSpinBox *splitBox = nullptr; // swell / wind-sea split, Hz (kept in the settings)
    QPushButton *tableButton = nullptr;
    QPushButton *spectrumButton = nullptr;
    QPushButton *imageButton = nullptr;
    QGroupBox *ownBox = nullptr;
    QGroupBox *sensorBox = nullptr;
    QTableWidget *table = nullptr;
    QTableWidget *sensorTable = nullptr;
    QwtPlot *plot = nullptr;
    QwtPlotCurve *curve = nullptr;
    QwtPlotCurve *lowCurve = nullptr;
    QwtPlotCurve *highCurve = nullptr;
    QwtPlotMarker *peak = nullptr;
    QTimer timer;
    QElapsedTimer sinceLast;
    qint64 pauseMs = 0;

    wave::AnalysisOptions analysisOptions;
    // Bulk parameters of successive records (ranges that do not overlap),
    // for the quality control tests that compare with earlier records.
    qartod::History qcHistory;
    int qcKind = -1;
    wave::WaveStatistics current;
    QString fingerprint;
    QStringList recordFiles;
    QString sensorShown; // what the sensor table shows: "live", "file" or ""
    std::function<StatisticsTable::Source()> sourceInfo;

    // The status line: what was said last, said again in a new language.
    enum class Status { None, Saved, Failed } status = Status::None;
    QString statusPath, statusReason;

    struct Texts {
        StatisticsTable::Texts table;
        QStringList sensorNames;
        QString live, file, none, parameter, value, unit, frequency, density;
        QString saveTable, saveSpectrum, saveImage, cannotSave, saved, sensorLive, sensorFile,
            sensorFileNone, confidence, written;
    } texts;
};
