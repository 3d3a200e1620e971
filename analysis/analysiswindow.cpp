/*
 * Lays out the statistics window, gives it its texts and runs its timer. The constructor creates
 * the widgets without words, sets their starting values, connects them and calls retranslate()
 * last. A new range or split leads to refresh(), which analyses; the confidence box needs only
 * showSpectrum(), which redraws the results held in `current`. Showing the window refreshes it and
 * starts the timer, and hiding it stops the timer.
 */
#include "analysiswindow.h"

#include "texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

namespace
{

// The value under this key is in Hz. Renaming the key would make the window forget a split the
// user has stored.
const char SplitKey[] = "analysis/splitFrequencyHz";

// QSettings can be neither copied nor moved; returning it by value works because C++17 builds the
// object directly at the caller. Each call gives a short-lived object, which writes pending
// changes when it is destroyed.
QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ondrel"),
                     QStringLiteral("wave-viewer"));
}

} // namespace

// Qt::Window makes this a window of its own although it has a parent, which still owns it.
AnalysisWindow::AnalysisWindow(View *view, QWidget *parent)
    : QWidget(parent, Qt::Window), view(view)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    resize(1280, 720);

    rangeLabel = new QLabel(this);
    rangeBox = new QComboBox(this);
    rangeBox->setObjectName(QStringLiteral("analysisRange"));
    // One empty entry for each value of Range, in that order. retranslate() uses the enum as index
    // and refresh() reads the index back as a Range, so the two must grow together.
    rangeBox->addItems({QString(), QString(), QString()});
    sourceLabel = new QLabel(this);
    sourceLabel->setObjectName(QStringLiteral("analysisSource"));
    tableButton = new QPushButton(this);
    tableButton->setObjectName(QStringLiteral("saveTable"));
    spectrumButton = new QPushButton(this);
    spectrumButton->setObjectName(QStringLiteral("saveSpectrum"));
    imageButton = new QPushButton(this);
    imageButton->setObjectName(QStringLiteral("saveSpectrumImage"));
    confidenceBox = new QCheckBox(this);
    confidenceBox->setObjectName(QStringLiteral("showConfidence"));
    confidenceBox->setChecked(false);
    splitLabel = new QLabel(this);
    splitBox = new QDoubleSpinBox(this);
    splitBox->setObjectName(QStringLiteral("splitFrequency"));
    // Set before range and value, because the box rounds both to its decimals: with the default of
    // two, a split of 0.085 could not be held.
    splitBox->setDecimals(3);
    splitBox->setRange(0.04, 0.5);
    splitBox->setSingleStep(0.005);
    splitBox->setSuffix(QStringLiteral(" Hz"));
    splitBox->setKeyboardTracking(false); // analyse again once the number is typed
    {
        // Takes the stored split only if it is a number within the box's limits, so the limits
        // have to be set by now. A stored 0.1 is used; 0.6, or no entry at all, leaves the default
        // of AnalysisOptions.
        bool ok = false;
        const double stored = store().value(QLatin1String(SplitKey)).toDouble(&ok);
        analysisOptions.splitFrequency =
            ok && stored >= splitBox->minimum() && stored <= splitBox->maximum()
                ? stored
                : analysisOptions.splitFrequency;
    }
    // Done before valueChanged is connected, so that filling the box neither writes the setting
    // nor starts an analysis.
    splitBox->setValue(analysisOptions.splitFrequency);
    splitLabel->setBuddy(splitBox);

    auto *top = new QHBoxLayout;
    top->addWidget(rangeLabel);
    top->addWidget(rangeBox);
    top->addSpacing(12);
    top->addWidget(sourceLabel);
    top->addStretch(1);
    top->addWidget(splitLabel);
    top->addWidget(splitBox);
    top->addSpacing(12);
    top->addWidget(confidenceBox);
    top->addWidget(tableButton);
    top->addWidget(spectrumButton);
    top->addWidget(imageButton);

    plot = new QwtPlot(this);
    plot->setObjectName(QStringLiteral("spectrumPlot"));
    plot->setCanvasBackground(Qt::white);
    // Items attached to a QwtPlot are deleted by it, so the grid, curves and marker made here need
    // no delete of their own.
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::gray, 0, Qt::DotLine);
    grid->attach(plot);
    curve = new QwtPlotCurve;
    curve->setPen(QColor(0, 0, 255), 2);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    curve->attach(plot);
    // The 90 % confidence band of the density, off until asked for.
    for (QwtPlotCurve **limit : {&lowCurve, &highCurve}) {
        *limit = new QwtPlotCurve;
        (*limit)->setPen(QColor(0, 0, 255, 140), 1, Qt::DashLine);
        (*limit)->setRenderHint(QwtPlotItem::RenderAntialiased);
        (*limit)->attach(plot);
        (*limit)->setVisible(false);
    }
    peak = new QwtPlotMarker;
    peak->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::red), QSize(9, 9)));
    peak->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    peak->attach(plot);
    peak->setVisible(false);

    const auto makeTable = [this](const QString &name, int columns) {
        auto *t = new QTableWidget(this);
        t->setObjectName(name);
        t->setColumnCount(columns);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->setVisible(false);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        t->horizontalHeader()->setStretchLastSection(true);
        // Long names and flag lists are cut short with "…" (the whole text
        // is the cell's tool tip) so that every column stays in sight.
        t->horizontalHeader()->setMaximumSectionSize(250);
        t->setTextElideMode(Qt::ElideRight);
        return t;
    };
    // Name, value and unit for the PC's results. The sensor table starts with name and value, and
    // showSensorResult() sets its columns anew, one for each day log entry when a record file is
    // shown.
    table = makeTable(QStringLiteral("statisticsTable"), 3);
    sensorTable = makeTable(QStringLiteral("sensorTable"), 2);

    ownBox = new QGroupBox(this);
    auto *ownLayout = new QVBoxLayout(ownBox);
    ownLayout->addWidget(table);
    sensorBox = new QGroupBox(this);
    auto *sensorLayout = new QVBoxLayout(sensorBox);
    sensorLayout->addWidget(sensorTable);

    auto *side = new QVBoxLayout;
    side->addWidget(ownBox, 3);
    side->addWidget(sensorBox, 2);
    auto *middle = new QHBoxLayout;
    middle->addWidget(plot, 5);
    middle->addLayout(side, 4);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("analysisStatus"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(statusLabel);

    // Connected only now: adding the entries above already changed the current index, which would
    // have called refresh() before the plot and tables existed.
    connect(rangeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { refresh(); });
    connect(confidenceBox, &QCheckBox::toggled, this, [this](bool) { showSpectrum(); });
    // The split is not among the things refresh() compares to see whether anything changed.
    // Without clearing the fingerprint, the new split would be stored while the old results stayed
    // on show.
    connect(splitBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double hz) {
                analysisOptions.splitFrequency = hz;
                store().setValue(QLatin1String(SplitKey), hz);
                fingerprint.clear(); // analyse again with the new split
                refresh();
            });
    connect(tableButton, &QPushButton::clicked, this, &AnalysisWindow::saveTable);
    connect(spectrumButton, &QPushButton::clicked, this, &AnalysisWindow::saveSpectrum);
    connect(imageButton, &QPushButton::clicked, this, &AnalysisWindow::saveSpectrumImage);

    // This is how often tick() runs, not how often the series is analysed: tick() skips the
    // analysis while the pause set by refresh() lasts.
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &AnalysisWindow::tick);

    // Has to come last, as it writes into the tables, the plot and the curves made above.
    retranslate();
}

void AnalysisWindow::retranslate()
{
    // The leading :: is needed because the struct AnalysisWindow::Texts hides the class of the
    // same name inside this class.
    const bool english = ::Texts::english();
    const auto pick = [english](const char *chinese, const char *inEnglish) {
        return QString::fromUtf8(english ? inEnglish : chinese);
    };
    setWindowTitle(pick("波浪统计", "Wave Statistics"));
    rangeLabel->setText(pick("范围", "Range"));
    rangeBox->setItemText(Last1024, pick("最近 1024 秒", "Last 1024 s"));
    rangeBox->setItemText(Whole, pick("全部数据", "Whole series"));
    rangeBox->setItemText(UpperPlot, pick("上图显示的范围", "Range shown on the upper plot"));
    tableButton->setText(pick("保存表格…", "Save Table…"));
    spectrumButton->setText(pick("保存谱数据…", "Save Spectrum…"));
    imageButton->setText(pick("保存谱图…", "Save Spectrum Image…"));
    confidenceBox->setText(pick("90 % 置信区间", "90 % confidence band"));
    splitLabel->setText(pick("涌浪/风浪分界", "Swell/wind-sea split"));
    ownBox->setTitle(pick("本机分析", "Analysis on the PC"));

    texts.table = StatisticsTable::texts(english);
    // The order is a contract with showSensorResult(), which pairs names and values by position
    // and treats index 8, the heading, as degrees. A name put in the middle would shift every
    // label after it.
    texts.sensorNames =
        QStringList{pick("最大波高 Hmax (m)", "Highest wave Hmax (m)"),
                    pick("最大波周期 Tmax (s)", "Its period Tmax (s)"),
                    pick("1/3大波波高 H1/3 (m)", "Highest third H1/3 (m)"),
                    pick("1/3大波周期 T1/3 (s)", "Their period T1/3 (s)"),
                    pick("1/10大波波高 H1/10 (m)", "Highest tenth H1/10 (m)"),
                    pick("1/10大波周期 T1/10 (s)", "Their period T1/10 (s)"),
                    pick("平均波高 Hmean (m)", "Mean height Hmean (m)"),
                    pick("上跨零平均周期 Tmean (s)", "Mean up-crossing period Tmean (s)"),
                    pick("主波向", "Main heading"),
                    pick("波数", "Number of waves")};
    texts.live = pick("实时数据", "Live data");
    texts.file = pick("记录文件", "Record file");
    texts.none = pick("无数据", "No data");
    texts.parameter = pick("参数", "Parameter");
    texts.value = pick("数值", "Value");
    texts.unit = pick("单位", "Unit");
    texts.frequency = pick("频率 (Hz)", "Frequency (Hz)");
    texts.density = pick("谱密度 (m²/Hz)", "Density (m²/Hz)");
    texts.saveTable = pick("保存表格", "Save Table");
    texts.saveSpectrum = pick("保存谱数据", "Save Spectrum");
    texts.saveImage = pick("保存谱图", "Save Spectrum Image");
    texts.cannotSave = pick("无法保存 %1：%2", "Cannot save %1: %2");
    texts.saved = pick("已保存 %1", "Saved %1");
    texts.sensorLive = pick("传感器上次观测结果", "Sensor's Last Observation");
    texts.sensorFile =
        pick("传感器结果（记录文件当天日志）", "Sensor's Results (the file's day log)");
    texts.sensorFileNone = pick("传感器结果（记录文件当天日志中没有）",
                                "Sensor's Results (none in the file's day log)");
    texts.confidence = pick("90 % 置信限", "90 % limits");
    texts.written = pick("记录时间", "Logged");

    table->setHorizontalHeaderLabels({texts.parameter, texts.value, texts.unit});
    lowCurve->setTitle(texts.confidence);
    plot->setAxisTitle(QwtPlot::xBottom, texts.frequency);
    plot->setAxisTitle(QwtPlot::yLeft, texts.density);
    // With sensorShown empty, showSensorResult() writes its title and headers again in the new
    // language. showStatistics() rewords the results already in `current` without analysing; the
    // empty fingerprint makes the next refresh() do the full work.
    fingerprint.clear();
    sensorShown.clear();
    showStatistics();
    showSensorResult();
    showStatus();
}

// Refreshes at once, since the timer's first tick comes a second later and the results may date
// from before the window was hidden.
void AnalysisWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    timer.start();
}

void AnalysisWindow::hideEvent(QHideEvent *event)
{
    timer.stop();
    QWidget::hideEvent(event);
}
