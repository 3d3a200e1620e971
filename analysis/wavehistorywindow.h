#pragma once

// Analysis > Wave History: one row per observation, the sensor's result
// beside the PC's statistics of that observation's samples, with Hm0, Tp and
// the direction plotted over time beside the table. It shows the day live
// (today's record files and day log, this run's results and the live
// samples; a row is added as each result arrives) or the days of an opened
// record folder. The rows are computed on a worker thread, with progress and
// Cancel; they can be saved as CSV or NetCDF.

#include "statisticstable.h"
#include "wavehistory.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class View;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class QwtPlot;
class QwtPlotCurve;

class WaveHistoryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit WaveHistoryWindow(View *view, QWidget *parent = nullptr);
    ~WaveHistoryWindow() override;

    // Texts in the language shown; call while its catalogue is installed.
    void retranslate();

    // Shows the day live (today, the record folder in use).
    void showLive();
    // Shows the days from..to of the record folder `root`.
    void showFolder(const QString &root, const QDate &from, const QDate &to);
    // Stops a computation that runs; the rows shown stay.
    void cancel();
    bool busy() const { return worker != nullptr; }
    bool live() const { return liveMode; }

    const QVector<WaveHistory::Row> &rows() const { return shown; }

    // Where the exports find the program's version and the sensor's numbers.
    void setSourceInfo(std::function<StatisticsTable::Source()> info)
    {
        sourceInfo = std::move(info);
    }
    // Asks for a folder; by default the platform's folder dialog (tests
    // answer in its place).
    std::function<QString(QWidget *parent, const QString &caption, const QString &start)>
        chooseFolder;

    QTableWidget *table() const { return rowTable; }
    QwtPlot *heightPlot() const { return plots[0]; }
    QwtPlot *periodPlot() const { return plots[1]; }
    QwtPlot *directionPlot() const { return plots[2]; }

public slots:
    void openFolder();
    void showRange();
    void saveCsv();
    void saveNetcdf();

signals:
    // A computation ended (finished or cancelled) and its rows are shown.
    void computed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Job;
    struct Task;
    void start(std::shared_ptr<Job> job);
    void takeResult();
    void pollProgress();
    void resultArrived();
    void fillTable();
    void fillPlots();
    void showStatus();
    void save(bool netcdf);
    StatisticsTable::Source source() const;
    std::shared_ptr<Job> liveJob() const;

    View *view;
    QLabel *sourceLabel = nullptr;
    QPushButton *liveButton = nullptr;
    QPushButton *folderButton = nullptr;
    QLabel *fromLabel = nullptr;
    QLabel *toLabel = nullptr;
    QDateEdit *fromEdit = nullptr;
    QDateEdit *toEdit = nullptr;
    QPushButton *rangeButton = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *csvButton = nullptr;
    QPushButton *netcdfButton = nullptr;
    QLabel *statusLabel = nullptr;
    QTableWidget *rowTable = nullptr;
    QwtPlot *plots[3] = {};
    QwtPlotCurve *pcCurves[3] = {};
    QwtPlotCurve *sensorCurves[2] = {};

    QThread *worker = nullptr;
    std::shared_ptr<Task> task;
    QTimer progressTimer;
    QTimer liveDelay; // a result's samples reach the page within its tick
    bool liveMode = true;
    bool pendingLive = false;
    bool liveStale = false; // results arrived while it was hidden
    QString folderRoot;
    QVector<WaveHistory::Row> shown;
    std::function<StatisticsTable::Source()> sourceInfo;

    // The status line: what happened last, said again in a new language.
    enum class Status { None, Computing, Done, Cancelled, Saved, Failed } status = Status::None;
    int statusFiles = 0, statusRefused = 0;
    qint64 statusMs = 0;
    QString statusPath, statusReason;

    struct Texts {
        QString title, liveSource, folderSource, chooseCaption, saveCaption, computing, done,
            cancelled, saved, cannotSave, refused, noRows;
        QStringList headers;
        QString good;
    } texts;
};
