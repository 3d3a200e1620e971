/*
 * Shows the wave history as a table and three plots, computed on worker threads so that the window
 * stays responsive. The GUI thread gathers the input into a Job; a Task reads the folder, merges
 * the live data and computes the rows; the thread's finished signal leads to takeResult(), which
 * fills `shown`, the table and the plots. Starting a new computation cancels the running one, and
 * only the current task's rows are taken. In live mode an arriving result brings about a delayed
 * recomputation; showing a folder or a range ends that mode.
 */
#include "wavehistorywindow.h"

#include "arrivedresults.h"
#include "historyfolder.h"
#include "senserdata.h"
#include "sampleseries.h"
#include "shownseries.h"
#include "texts.h"
#include "view.h"
#include "viewcurves.h"

#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <qwt_date.h>
#include <qwt_date_scale_draw.h>
#include <qwt_date_scale_engine.h>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_draw.h>
#include <qwt_text.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <atomic>
#include <cmath>

// What a computation needs: the days of a record folder to read, and the
// live part (this run's results and samples), all taken on the GUI thread.
struct WaveHistoryWindow::Job {
    QString root;
    QDate from, to;
    // When false, `root`, `from` and `to` are not used and the history consists of the live part
    // alone.
    bool readFolder = false;
    WaveHistory::Samples live;
    QVector<WaveHistory::Result> liveResults;
    double rowsFrom = -qInf(); // rows of the results from then on (earlier ones bound spans)
    bool english = false;
};

// One computation on a worker thread: the window reads its progress and
// sets its cancel flag; its results are read once the thread has finished.
struct WaveHistoryWindow::Task {
    std::shared_ptr<const Job> job;
    // Progress in thousandths, the same unit as the progress bar's range. This and `cancel` are
    // atomic because both threads use them during the run; the plain fields below belong to the
    // worker until its thread has finished.
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
    QVector<WaveHistory::Row> rows;
    int files = 0;
    QStringList refused;
    bool cancelled = false;
    qint64 ms = 0;

    void run();
};

// Reads the folder, lets the live data replace the part it overlaps, then computes the rows.
// Cancelling during the reading returns at once without rows. Cancelling later may leave some rows
// behind, but the task is marked cancelled and takeResult() passes over them.
void WaveHistoryWindow::Task::run()
{
    QElapsedTimer clock;
    clock.start();
    WaveHistory::Samples samples;
    QVector<WaveHistory::Result> results;
    double rowsFrom = job->rowsFrom;
    // Reading takes most of the time, the rows the rest.
    constexpr int ReadShare = 700;
    if (job->readFolder) {
        HistoryFolder::Loaded loaded =
            HistoryFolder::load(job->root, job->from, job->to, [this](qint64 done, qint64 total) {
                // Multiplying before dividing keeps the fraction in integer arithmetic: 50 of 200
                // gives 700 * 50 / 200 = 175. A total of zero counts as fully read, which also
                // avoids a division by zero.
                permille = total > 0 ? int(ReadShare * done / total) : ReadShare;
                return !cancel.load();
            });
        if (loaded.cancelled) {
            cancelled = true;
            return;
        }
        samples = std::move(loaded.samples);
        results = std::move(loaded.results);
        // The later limit wins. Results before it stay in the list, since they still bound the
        // span of the first row.
        rowsFrom = std::max(rowsFrom, loaded.from);
        files = loaded.files;
        refused = loaded.refused;
    }
    // This run's results are logged as they arrive (when recording): the
    // day log's entries from then on are the same results.
    if (!job->liveResults.isEmpty()) {
        // The cut lies 5 s before the first live result, so that a log entry stamped slightly
        // earlier than its live twin goes too; observations() would drop it only if both times
        // were equal. With a first live result at 36000 s, log entries from 35995 s on are
        // removed. This takes the live results to be in order of arrival.
        const double first = job->liveResults.front().time - 5;
        results.erase(
            std::remove_if(results.begin(), results.end(),
                           [first](const WaveHistory::Result &r) { return r.time >= first; }),
            results.end());
        results += job->liveResults;
    }
    // The live samples take over from the files' where they begin.
    if (!job->live.time.empty()) {
        // Finds the first file sample that is not earlier than the first live one. With files
        // reaching 1000 s and live samples from 900 s, only the file samples before 900 s stay, so
        // the joined series has no doubles and remains sorted for the binary searches in
        // computeRow(). If the live samples begin after the files end, everything is kept.
        const auto cut =
            std::lower_bound(samples.time.begin(), samples.time.end(), job->live.time.front());
        const std::size_t keep = std::size_t(cut - samples.time.begin());
        // The columns are cut to one common length; a column left longer would pair the appended
        // live values with the wrong times.
        for (std::vector<double> *c : {&samples.time, &samples.height, &samples.period,
                                       &samples.direction, &samples.rtDirection})
            c->resize(keep);
        samples.append(job->live);
    }
    const QVector<WaveHistory::Observation> observations =
        WaveHistory::observations(results, rowsFrom);
    rows = WaveHistory::computeRows(observations, samples, job->english, [this](int done, int all) {
        // The rows move the bar from 700 to 1000: 5 of 10 rows give 700 + 300 * 5 / 10 = 850.
        permille = ReadShare + (1000 - ReadShare) * done / std::max(1, all);
        return !cancel.load();
    });
    // Read once more at the end, so that a cancel set during the last row counts as well.
    cancelled = cancel.load();
    ms = clock.elapsed();
}

namespace
{

// Hours as hh:mm, and midnight as the date, so that a range of days reads.
class DayScaleDraw : public QwtDateScaleDraw
{
public:
    DayScaleDraw() : QwtDateScaleDraw(Qt::LocalTime) {}

protected:
    QString dateFormatOfDate(const QDateTime &date, QwtDate::IntervalType type) const override
    {
        // Applies to ticks an hour or less apart. A midnight tick would otherwise read 00:00, and
        // the days of a longer range could not be told apart.
        if (type <= QwtDate::Hour && date.time() == QTime(0, 0))
            return QStringLiteral("MM-dd");
        return QwtDateScaleDraw::dateFormatOfDate(date, type);
    }
};

QwtPlot *makePlot(QWidget *parent, const char *name)
{
    // The parent widget owns the plot, and the plot owns the grid, the scale draw and the scale
    // engine given to it, so nothing here needs deleting.
    auto *plot = new QwtPlot(parent);
    plot->setObjectName(QLatin1String(name));
    plot->setCanvasBackground(Qt::white);
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::gray, 0, Qt::DotLine);
    grid->attach(plot);
    auto *scale = new DayScaleDraw;
    scale->setDateFormat(QwtDate::Hour, QStringLiteral("hh:mm"));
    scale->setDateFormat(QwtDate::Minute, QStringLiteral("hh:mm"));
    scale->setDateFormat(QwtDate::Day, QStringLiteral("MM-dd"));
    plot->setAxisScaleDraw(QwtPlot::xBottom, scale);
    plot->setAxisScaleEngine(QwtPlot::xBottom, new QwtDateScaleEngine(Qt::LocalTime));
    plot->setAxisMaxMajor(QwtPlot::xBottom, 5);
    // The time scale asks for room for all its labels side by side; the
    // plot takes what the window leaves it (the scale thins its labels).
    plot->setMinimumSize(320, 150);
    // The three canvases line up whatever their left scales' labels.
    plot->axisScaleDraw(QwtPlot::yLeft)->setMinimumExtent(48);
    return plot;
}

// Points, not lines: observations may lie hours apart, where nothing was
// measured or recorded.
QwtPlotCurve *makeCurve(QwtPlot *plot, const QColor &color, QwtSymbol::Style symbol)
{
    auto *curve = new QwtPlotCurve;
    curve->setStyle(QwtPlotCurve::NoCurve);
    curve->setSymbol(new QwtSymbol(symbol, QBrush(color), QPen(color), QSize(6, 6)));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    // Without a line the symbol is what identifies a curve, so the legend shows it: circles for
    // the PC's values, crosses for the sensor's.
    curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol);
    curve->attach(plot);
    return curve;
}

QString shownNumber(double value, int decimals)
{
    // NaN marks a figure that could not be computed; it becomes an empty cell rather than the text
    // "nan".
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QString();
}

QString shownTime(double seconds, bool withDate)
{
    // Rounded to the millisecond because a time held as a double can lie a hair below a whole
    // second, and truncation would then show the second before. The text is in local time.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)))
        .toString(withDate ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("hh:mm:ss"));
}

} // namespace

// Creates the widgets without their texts and connects them. retranslate() has to come last, since
// it writes into the table, the curves, the plots and the labels and so needs them all to exist.
WaveHistoryWindow::WaveHistoryWindow(View *view, QWidget *parent)
    : QWidget(parent, Qt::Window), view(view)
{
    setObjectName(QStringLiteral("WaveHistoryWindow"));
    // As large as a 1366 x 768 screen allows, frame and panel included.
    QSize size(1280, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 70));
    resize(size);

    sourceLabel = new QLabel(this);
    sourceLabel->setObjectName(QStringLiteral("historySource"));
    liveButton = new QPushButton(this);
    liveButton->setObjectName(QStringLiteral("historyLive"));
    folderButton = new QPushButton(this);
    folderButton->setObjectName(QStringLiteral("historyFolder"));
    fromLabel = new QLabel(this);
    toLabel = new QLabel(this);
    fromEdit = new QDateEdit(QDate::currentDate(), this);
    fromEdit->setObjectName(QStringLiteral("historyFrom"));
    toEdit = new QDateEdit(QDate::currentDate(), this);
    toEdit->setObjectName(QStringLiteral("historyTo"));
    for (QDateEdit *edit : {fromEdit, toEdit}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    rangeButton = new QPushButton(this);
    rangeButton->setObjectName(QStringLiteral("historyShowRange"));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("historyProgress"));
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    progress->setMaximumWidth(160);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("historyCancel"));
    csvButton = new QPushButton(this);
    csvButton->setObjectName(QStringLiteral("historySaveCsv"));
    netcdfButton = new QPushButton(this);
    netcdfButton->setObjectName(QStringLiteral("historySaveNetcdf"));

    auto *top = new QHBoxLayout;
    top->addWidget(liveButton);
    top->addWidget(folderButton);
    top->addSpacing(12);
    top->addWidget(fromLabel);
    top->addWidget(fromEdit);
    top->addWidget(toLabel);
    top->addWidget(toEdit);
    top->addWidget(rangeButton);
    top->addSpacing(12);
    top->addWidget(progress);
    top->addWidget(cancelButton);
    top->addStretch(1);
    top->addWidget(csvButton);
    top->addWidget(netcdfButton);

    rowTable = new QTableWidget(this);
    rowTable->setObjectName(QStringLiteral("historyTable"));
    rowTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rowTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowTable->verticalHeader()->setVisible(false);
    rowTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rowTable->horizontalHeader()->setMaximumSectionSize(220);
    rowTable->setTextElideMode(Qt::ElideRight);

    auto *plotBox = new QWidget(this);
    auto *plotLayout = new QVBoxLayout(plotBox);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plots[0] = makePlot(plotBox, "historyHeightPlot");
    plots[1] = makePlot(plotBox, "historyPeriodPlot");
    plots[2] = makePlot(plotBox, "historyDirectionPlot");
    // A fixed scale shows the whole circle with a tick at each quarter, whatever directions the
    // data holds.
    plots[2]->setAxisScale(QwtPlot::yLeft, 0, 360, 90);
    pcCurves[0] = makeCurve(plots[0], QColor(0, 0, 255), QwtSymbol::Ellipse);
    sensorCurves[0] = makeCurve(plots[0], QColor(220, 0, 0), QwtSymbol::XCross);
    pcCurves[1] = makeCurve(plots[1], QColor(0, 0, 255), QwtSymbol::Ellipse);
    pcCurves[2] = makeCurve(plots[2], QColor(0, 0, 255), QwtSymbol::Ellipse);
    sensorCurves[1] = makeCurve(plots[2], QColor(220, 0, 0), QwtSymbol::XCross);
    // The period plot has a single curve, named by its axis title, so it goes without a legend.
    for (QwtPlot *plot : {plots[0], plots[2]})
        plot->insertLegend(new QwtLegend, QwtPlot::TopLegend);
    for (QwtPlot *plot : plots)
        plotLayout->addWidget(plot, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(rowTable);
    splitter->addWidget(plotBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The table starts with three fifths of the width and the plots with two, 768 and 512 of 1280
    // pixels; the stretch factors above share out later growth in the same proportion.
    splitter->setSizes({size.width() * 3 / 5, size.width() * 2 / 5});

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("historyStatus"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(statusLabel);

    connect(liveButton, &QPushButton::clicked, this, &WaveHistoryWindow::showLive);
    connect(folderButton, &QPushButton::clicked, this, &WaveHistoryWindow::openFolder);
    connect(rangeButton, &QPushButton::clicked, this, &WaveHistoryWindow::showRange);
    connect(cancelButton, &QPushButton::clicked, this, &WaveHistoryWindow::cancel);
    connect(csvButton, &QPushButton::clicked, this, &WaveHistoryWindow::saveCsv);
    connect(netcdfButton, &QPushButton::clicked, this, &WaveHistoryWindow::saveNetcdf);
    progressTimer.setInterval(100);
    connect(&progressTimer, &QTimer::timeout, this, &WaveHistoryWindow::pollProgress);
    // Starting a timer that is already running begins its 1.5 s anew, so results in quick
    // succession lead to one computation and not to one each.
    liveDelay.setSingleShot(true);
    liveDelay.setInterval(1500);
    connect(&liveDelay, &QTimer::timeout, this, [this] {
        // The mode can change while the timer runs; a folder opened in the meantime must not be
        // replaced by the live view.
        if (liveMode)
            showLive();
    });
    connect(&ResultBell::instance(), &ResultBell::arrived, this, &WaveHistoryWindow::resultArrived);

    // Kept as a function object, so the way a folder is chosen can be exchanged. Whatever takes
    // its place must return an empty string for "nothing chosen", which openFolder() checks.
    chooseFolder = [](QWidget *parent, const QString &caption, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, caption, start);
    };
    progress->setVisible(false);
    cancelButton->setVisible(false);
    retranslate();
}

WaveHistoryWindow::~WaveHistoryWindow()
{
    // A computation still running ends at its next step.
    if (task)
        task->cancel = true;
    // Includes the threads of tasks replaced earlier, which start() has already cancelled. They
    // are children of the window and would be destroyed with it, and a QThread must not be
    // destroyed while it runs.
    const QList<QThread *> threads = findChildren<QThread *>();
    for (QThread *thread : threads)
        thread->wait();
}

// Fetches the texts anew, then refills the table and the status line, which are put together from
// them. The quality texts in `shown` come from the computation and keep the language it was given.
void WaveHistoryWindow::retranslate()
{
    texts.title = tr("波浪历史");
    setWindowTitle(texts.title);
    liveButton->setText(tr("今天（实时）"));
    folderButton->setText(tr("打开记录文件夹…"));
    fromLabel->setText(tr("从"));
    toLabel->setText(tr("到"));
    rangeButton->setText(tr("显示"));
    cancelButton->setText(tr("取消"));
    csvButton->setText(tr("导出 CSV…"));
    netcdfButton->setText(tr("导出 NetCDF…"));
    texts.liveSource = tr("今天的观测：当前记录文件夹 %1 和本次运行的实时数据");
    texts.folderSource = tr("记录文件夹 %1，%2 至 %3");
    texts.chooseCaption = tr("选择记录文件夹或某一天的文件夹");
    texts.saveCaption = tr("导出波浪历史");
    texts.computing = tr("正在计算…");
    texts.done = tr("%1 次观测，读取 %2 个记录文件，用时 %3 秒");
    texts.cancelled = tr("已取消");
    texts.saved = tr("已保存 %1");
    texts.cannotSave = tr("无法保存 %1：%2");
    texts.refused = tr("（%1 个文件未读取）");
    texts.noRows = tr("没有观测结果");
    // The order has to match the cells built in fillTable(), and the length of this list sets the
    // number of columns.
    texts.headers = QStringList{tr("结果时间"),        tr("传感器 H1/3 (m)"),
                                tr("传感器 T1/3 (s)"), tr("传感器 Hmax (m)"),
                                tr("传感器主波向"),    tr("波数"),
                                tr("样本数"),          tr("Hm0 (m)"),
                                tr("Tp (s)"),          tr("Tm02 (s)"),
                                tr("H1/3 (m)"),        tr("Hmax (m)"),
                                tr("平均波向"),        tr("质量")};
    rowTable->setColumnCount(texts.headers.size());
    rowTable->setHorizontalHeaderLabels(texts.headers);
    pcCurves[0]->setTitle(tr("Hm0（本机）"));
    sensorCurves[0]->setTitle(tr("H1/3（传感器）"));
    pcCurves[1]->setTitle(tr("Tp（本机）"));
    pcCurves[2]->setTitle(tr("平均波向（本机）"));
    sensorCurves[1]->setTitle(tr("主波向（传感器）"));
    plots[0]->setAxisTitle(QwtPlot::yLeft, tr("波高 (m)"));
    plots[1]->setAxisTitle(QwtPlot::yLeft, tr("Tp (s)"));
    plots[2]->setAxisTitle(QwtPlot::yLeft, tr("波向 (°)"));
    QwtText convention(tr("按传感器的计法：自北逆时针"));
    QFont small = plots[2]->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    convention.setFont(small);
    plots[2]->setFooter(convention);
    for (QwtPlot *plot : plots)
        plot->replot();
    fillTable();
    showStatus();
}

void WaveHistoryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened for the first time, or results came while it was hidden.
    if (liveMode && (shown.isEmpty() || liveStale) && !busy())
        showLive();
}

// Takes a copy of the arrived results and the page's live series on the GUI thread. Both can go on
// growing there while the worker runs, so the worker must not read them directly.
std::shared_ptr<WaveHistoryWindow::Job> WaveHistoryWindow::liveJob() const
{
    auto job = std::make_shared<Job>();
    const QDate today = QDate::currentDate();
    const double dayStart = double(QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch()) / 1000.0;
    job->root = record_folder;
    job->from = job->to = today;
    // With no record folder set, or one that does not exist, the history is made from this run's
    // data alone.
    job->readFolder = !record_folder.isEmpty() && QDir(record_folder).exists();
    for (const ArrivedResult &r : arrivedResults()) {
        const double t = double(r.timeMs) / 1000.0;
        // Results from up to 4096 s before midnight come along. They get no row, as rowsFrom is
        // midnight, but they bound the first span of the day: a result at 23:50 keeps the span of
        // one at 00:05 from reaching back past 23:50.
        if (t >= dayStart - WaveHistory::LongestRecord)
            job->liveResults.append({t, r.sentence});
    }
    // The page's live samples, while it shows them (x counts from its time origin).
    if (ShownSeries::kindOf(ViewCurves::curves(*view)) == ShownSeries::Kind::Live &&
        view->Live_Series && view->timeOrigin().isValid()) {
        const LiveSeries &s = *view->Live_Series;
        const double origin = double(view->timeOrigin().toMSecsSinceEpoch()) / 1000.0;
        const double from = dayStart - WaveHistory::LongestRecord;
        for (qsizetype i = 0; i < s.Time_Series.size(); ++i) {
            const double t = origin + s.Time_Series[i];
            // Samples older than the longest record before midnight cannot belong to an
            // observation of today. Dropping a time that repeats or goes back keeps the series
            // strictly rising, which the binary searches in run() and computeRow() depend on.
            if (t < from || (!job->live.time.empty() && t <= job->live.time.back()))
                continue;
            job->live.append(t, s.Height_Series[i], s.Cycle_Series[i], s.MainDir_Series[i],
                             s.RtDir_Series[i]);
        }
    }
    job->rowsFrom = dayStart;
    job->english = ::Texts::english();
    return job;
}

void WaveHistoryWindow::showLive()
{
    // The mode, the folder and the dates are set before start(), because start() calls
    // showStatus(), which writes them into the source line.
    liveMode = true;
    liveStale = false;
    folderRoot = record_folder;
    fromEdit->setDate(QDate::currentDate());
    toEdit->setDate(QDate::currentDate());
    start(liveJob());
}

void WaveHistoryWindow::showFolder(const QString &root, const QDate &from, const QDate &to)
{
    // From here on arriving results no longer cause a computation, and a delay still running finds
    // the mode off when it ends.
    liveMode = false;
    folderRoot = HistoryFolder::recordFolderOf(root);
    fromEdit->setDate(from);
    toEdit->setDate(to);
    // The job has no live part and leaves rowsFrom at minus infinity, so the first row is decided
    // by the range the folder was loaded for.
    auto job = std::make_shared<Job>();
    job->root = folderRoot;
    job->from = from;
    job->to = to;
    job->readFolder = true;
    job->english = ::Texts::english();
    start(job);
}

void WaveHistoryWindow::openFolder()
{
    const QString start = folderRoot.isEmpty() ? record_folder : folderRoot;
    const QString folder = chooseFolder(this, texts.chooseCaption, start);
    if (folder.isEmpty())
        return;
    // The list is taken to run from the earliest day to the latest, so its ends give the range.
    // With no days found, today is loaded instead, so that the window still changes to the chosen
    // folder.
    const QList<QDate> days = HistoryFolder::daysIn(folder);
    if (days.isEmpty()) {
        showFolder(folder, QDate::currentDate(), QDate::currentDate());
        return;
    }
    showFolder(folder, days.first(), days.last());
}

void WaveHistoryWindow::showRange()
{
    QDate from = fromEdit->date(), to = toEdit->date();
    // Dates entered the wrong way round are swapped, and showFolder() writes the ordered pair back
    // into the two editors.
    if (to < from)
        std::swap(from, to);
    showFolder(folderRoot.isEmpty() ? record_folder : folderRoot, from, to);
}

// Replaces whatever is being computed. The old thread is not waited for, which would block the
// window: it ends at its next progress call, and its finished handler then sees that its task is
// no longer the current one.
void WaveHistoryWindow::start(std::shared_ptr<Job> job)
{
    if (task)
        task->cancel = true; // the one running gives way
    task = std::make_shared<Task>();
    task->job = std::move(job);
    // The thread and the handler below each hold the task, so a replaced one lives until its
    // thread is done with it. Comparing this pointer with `task` tells a current result from an
    // outdated one.
    std::shared_ptr<Task> mine = task;
    QThread *thread = QThread::create([mine] { mine->run(); });
    // Makes the thread a child of the window, which is how the destructor finds it and waits for
    // it.
    thread->setParent(this);
    // With `this` as the context the handler runs on the GUI thread, where takeResult() may change
    // widgets. The run has ended by then, so the task's plain fields can be read without a lock.
    connect(thread, &QThread::finished, this, [this, mine, thread] {
        if (mine == task)
            takeResult();
        thread->deleteLater();
    });
    worker = thread;
    status = Status::Computing;
    progress->setValue(0);
    progress->setVisible(true);
    cancelButton->setVisible(true);
    progressTimer.start();
    showStatus();
    worker->start();
}

void WaveHistoryWindow::cancel()
{
    // Only raises the flag; the status and the buttons change in takeResult(), once the thread has
    // really ended.
    if (task && busy())
        task->cancel = true;
}

void WaveHistoryWindow::pollProgress()
{
    if (task)
        progress->setValue(task->permille.load());
}

void WaveHistoryWindow::takeResult()
{
    worker = nullptr;
    progressTimer.stop();
    progress->setVisible(false);
    cancelButton->setVisible(false);
    // After a cancel `shown`, the table and the plots stay as they were, so the previous history
    // remains visible under the new status.
    if (task->cancelled) {
        status = Status::Cancelled;
    } else {
        shown = task->rows;
        status = Status::Done;
        statusFiles = task->files;
        statusRefused = task->refused.size();
        statusMs = task->ms;
        fillTable();
        fillPlots();
    }
    showStatus();
    // The job was put together before the result that set pendingLive arrived, so these rows may
    // lack it and another round is due. The delay is used here too, in case more results follow.
    if (pendingLive && liveMode) {
        pendingLive = false;
        liveDelay.start();
    }
    emit computed();
}

void WaveHistoryWindow::resultArrived()
{
    // The rows follow the day while the window shows it live; a result that
    // comes while a computation runs is taken by the next one.
    if (!liveMode)
        return;
    // Hidden, it catches up when it is shown again.
    if (!isVisible()) {
        liveStale = true;
        return;
    }
    // Starting at once would cancel the running computation, and with results coming faster than
    // one takes, none would ever finish. The flag puts the next round off until takeResult().
    if (busy())
        pendingLive = true;
    else
        liveDelay.start();
}

void WaveHistoryWindow::fillTable()
{
    rowTable->setRowCount(shown.size());
    bool severalDays = false;
    // The rows are in time order, so comparing the first and the last is enough. The leading ten
    // characters are the date part, yyyy-MM-dd; it appears in the cells only if the two differ.
    if (!shown.isEmpty())
        severalDays = shownTime(shown.first().observation.end, true).left(10) !=
                      shownTime(shown.last().observation.end, true).left(10);
    // A heading that reads as a number is written in the same form as the PC's mean direction;
    // anything else is shown as the sensor sent it.
    const auto direction = [](const QString &text) {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        return ok ? StatisticsTable::direction(d) : text.trimmed();
    };
    for (int i = 0; i < shown.size(); ++i) {
        const WaveHistory::Row &r = shown[i];
        const QStringList cells{shownTime(r.observation.end, severalDays),
                                r.sensor.thirdHeight.trimmed(),
                                r.sensor.thirdCycle.trimmed(),
                                r.sensor.maxHeight.trimmed(),
                                direction(r.sensor.heading),
                                r.sensor.waveNumber.trimmed(),
                                QString::number(r.samples),
                                shownNumber(r.hm0, 2),
                                shownNumber(r.tp, 2),
                                shownNumber(r.tm02, 2),
                                shownNumber(r.hThird, 2),
                                shownNumber(r.hMax, 2),
                                StatisticsTable::direction(r.direction),
                                r.qualityText};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns are limited to 220 pixels and longer text is elided, so the tooltip is where
            // a long quality text can be read in full.
            item->setToolTip(cells[c]);
            if (c > 0 && c < 12)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // does not pile up items.
            rowTable->setItem(i, c, item);
        }
    }
    // The newest observation is the last row, so it is the one brought into view.
    if (!shown.isEmpty())
        rowTable->scrollToBottom();
}

void WaveHistoryWindow::fillPlots()
{
    QVector<QPointF> hm0, sensorHeight, tp, direction, sensorDirection;
    double first = 0, last = 0;
    for (const WaveHistory::Row &r : shown) {
        // The date scale counts in milliseconds since the epoch, while the observations are in
        // seconds.
        const double x = r.observation.end * 1000.0;
        if (hm0.isEmpty() && sensorHeight.isEmpty() && tp.isEmpty())
            first = x;
        last = x;
        bool ok = false;
        if (std::isfinite(r.hm0))
            hm0.append({x, r.hm0});
        // An empty or unreadable sensor field fails the conversion and gives no point, where a
        // zero would look like a measurement.
        const double h = r.sensor.thirdHeight.trimmed().toDouble(&ok);
        if (ok)
            sensorHeight.append({x, h});
        if (std::isfinite(r.tp))
            tp.append({x, r.tp});
        if (std::isfinite(r.direction))
            direction.append({x, r.direction});
        const double d = r.sensor.heading.trimmed().toDouble(&ok);
        if (ok)
            sensorDirection.append({x, d});
    }
    pcCurves[0]->setSamples(hm0);
    sensorCurves[0]->setSamples(sensorHeight);
    pcCurves[1]->setSamples(tp);
    pcCurves[2]->setSamples(direction);
    sensorCurves[1]->setSamples(sensorDirection);
    // Half an hour either side keeps the first and last point off the frame.
    const double margin = 30 * 60 * 1000.0;
    for (QwtPlot *plot : plots) {
        // The margins also give a single observation an axis of some width: one at 12:00 is shown
        // from 11:30 to 12:30. Without rows there are no ends to set, so the axis goes back to
        // scaling itself.
        if (shown.isEmpty())
            plot->setAxisAutoScale(QwtPlot::xBottom, true);
        else
            plot->setAxisScale(QwtPlot::xBottom, first - margin, last + margin);
        plot->replot();
    }
}

void WaveHistoryWindow::showStatus()
{
    // Until a folder has been shown the current record folder stands in, as it does in
    // openFolder() and showRange().
    const QString folder =
        QDir::toNativeSeparators(folderRoot.isEmpty() ? record_folder : folderRoot);
    sourceLabel->setText(
        liveMode ? texts.liveSource.arg(folder)
                 : texts.folderSource.arg(folder,
                                          fromEdit->date().toString(QStringLiteral("yyyy-MM-dd")),
                                          toEdit->date().toString(QStringLiteral("yyyy-MM-dd"))));
    QString text;
    switch (status) {
    case Status::None:
        break;
    case Status::Computing:
        text = texts.computing;
        break;
    case Status::Done:
        // Each arg() fills the lowest placeholder still open, so the order of the calls is count,
        // files, seconds. 3456 ms reads 3.5.
        text = shown.isEmpty() ? texts.noRows
                               : texts.done.arg(shown.size())
                                     .arg(statusFiles)
                                     .arg(double(statusMs) / 1000.0, 0, 'f', 1);
        // Added after the "no results" text as well, since files that were not read can be the
        // reason why no rows were found.
        if (statusRefused > 0)
            text += QLatin1Char(' ') + texts.refused.arg(statusRefused);
        break;
    case Status::Cancelled:
        text = texts.cancelled;
        break;
    case Status::Saved:
        text = texts.saved.arg(QDir::toNativeSeparators(statusPath));
        break;
    case Status::Failed:
        text = texts.cannotSave.arg(QDir::toNativeSeparators(statusPath), statusReason);
        break;
    }
    statusLabel->setText(text);
}
