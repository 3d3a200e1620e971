#pragma once

// Analysis > Wave Statistics: the spectrum of the heave the observation page
// shows, the parameters computed from it, and beside them the sensor's own
// last observation result. While open it follows the live data about once a
// second; it can save its table, its spectrum and a picture of the spectrum.

#include "statisticstable.h"
#include "wavestatistics.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class View;
class QComboBox;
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

    // Texts of the window in the language whose catalogue is installed now.
    void retranslate();

    // Analyses the shown series again now (unless nothing changed).
    void refresh();

    const wave::WaveStatistics &statistics() const { return current; }
    QwtPlot *spectrumPlot() const { return plot; }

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
    void showSensorResult();
    void showSpectrum();

    // analysiswindow_save.cpp
    bool saveBytes(const QString &caption, const QString &name, const QString &filters,
                   const QStringList &suffixes,
                   const std::function<bool(const QString &, QString *)> &write);

    View *view;
    QComboBox *rangeBox = nullptr;
    QLabel *rangeLabel = nullptr;
    QLabel *sourceLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QPushButton *tableButton = nullptr;
    QPushButton *spectrumButton = nullptr;
    QPushButton *imageButton = nullptr;
    QGroupBox *ownBox = nullptr;
    QGroupBox *sensorBox = nullptr;
    QTableWidget *table = nullptr;
    QTableWidget *sensorTable = nullptr;
    QwtPlot *plot = nullptr;
    QwtPlotCurve *curve = nullptr;
    QwtPlotMarker *peak = nullptr;
    QTimer timer;
    QElapsedTimer sinceLast;
    qint64 pauseMs = 0;

    wave::WaveStatistics current;
    QString fingerprint;

    struct Texts {
        StatisticsTable::Texts table;
        QStringList sensorNames;
        QString live, file, none, parameter, value, unit, frequency, density;
        QString saveTable, saveSpectrum, saveImage, cannotSave, saved;
    } texts;
};
