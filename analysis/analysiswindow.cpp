#include "analysiswindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

AnalysisWindow::AnalysisWindow(View *view, QWidget *parent)
    : QWidget(parent, Qt::Window), view(view)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    resize(1280, 720);

    rangeLabel = new QLabel(this);
    rangeBox = new QComboBox(this);
    rangeBox->setObjectName(QStringLiteral("analysisRange"));
    rangeBox->addItems({QString(), QString(), QString()});
    sourceLabel = new QLabel(this);
    sourceLabel->setObjectName(QStringLiteral("analysisSource"));
    tableButton = new QPushButton(this);
    tableButton->setObjectName(QStringLiteral("saveTable"));
    spectrumButton = new QPushButton(this);
    spectrumButton->setObjectName(QStringLiteral("saveSpectrum"));
    imageButton = new QPushButton(this);
    imageButton->setObjectName(QStringLiteral("saveSpectrumImage"));

    auto *top = new QHBoxLayout;
    top->addWidget(rangeLabel);
    top->addWidget(rangeBox);
    top->addSpacing(12);
    top->addWidget(sourceLabel);
    top->addStretch(1);
    top->addWidget(tableButton);
    top->addWidget(spectrumButton);
    top->addWidget(imageButton);

    plot = new QwtPlot(this);
    plot->setObjectName(QStringLiteral("spectrumPlot"));
    plot->setCanvasBackground(Qt::white);
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::gray, 0, Qt::DotLine);
    grid->attach(plot);
    curve = new QwtPlotCurve;
    curve->setPen(QColor(0, 0, 255), 2);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    curve->attach(plot);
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
        return t;
    };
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
    middle->addWidget(plot, 3);
    middle->addLayout(side, 2);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("analysisStatus"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(statusLabel);

    connect(rangeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { refresh(); });
    connect(tableButton, &QPushButton::clicked, this, &AnalysisWindow::saveTable);
    connect(spectrumButton, &QPushButton::clicked, this, &AnalysisWindow::saveSpectrum);
    connect(imageButton, &QPushButton::clicked, this, &AnalysisWindow::saveSpectrumImage);

    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &AnalysisWindow::tick);

    retranslate();
}

void AnalysisWindow::retranslate()
{
    setWindowTitle(tr("波浪统计"));
    rangeLabel->setText(tr("范围"));
    rangeBox->setItemText(Last1024, tr("最近 1024 秒"));
    rangeBox->setItemText(Whole, tr("全部数据"));
    rangeBox->setItemText(UpperPlot, tr("上图显示的范围"));
    tableButton->setText(tr("保存表格…"));
    spectrumButton->setText(tr("保存谱数据…"));
    imageButton->setText(tr("保存谱图…"));
    ownBox->setTitle(tr("本机分析"));
    sensorBox->setTitle(tr("传感器上次观测结果"));

    StatisticsTable::Texts &t = texts.table;
    t.notEnoughData = tr("数据不足");
    t.noData = tr("没有数据");
    t.tooShort = tr("没有 128 秒以上的无间断数据");
    t.noWaves = tr("海面没有起伏");
    t.tooFewWaves = tr("波数少于 10 个");
    t.outOfRange = tr("数值超出范围");
    t.used = tr("%1 秒 / 共 %2 秒");
    t.usedName = tr("所用数据");
    t.stretchesName = tr("无间断段数");
    t.filledName = tr("补点数");
    t.hm0 = tr("有效波高 Hm0");
    t.tp = tr("谱峰周期 Tp");
    t.tm01 = tr("平均周期 Tm01");
    t.tm02 = tr("跨零周期 Tm02");
    t.tmMinus10 = tr("能量周期 Tm-10");
    t.m0 = tr("零阶矩 m0");
    t.band = tr("频率范围");
    t.dof = tr("自由度");
    t.waves = tr("波数");
    t.hMax = tr("最大波高 Hmax");
    t.tHMax = tr("最大波周期 THmax");
    t.hTenth = tr("1/10大波波高 H1/10");
    t.tTenth = tr("1/10大波周期 T1/10");
    t.hThird = tr("1/3大波波高 H1/3");
    t.tThird = tr("1/3大波周期 T1/3");
    t.hMean = tr("平均波高 Hmean");
    t.tz = tr("平均周期 Tz");

    texts.sensorNames = QStringList{tr("最大波高 Hmax (m)"),
                                    tr("最大波周期 Tmax (s)"),
                                    tr("1/3大波波高 H1/3 (m)"),
                                    tr("1/3大波周期 T1/3 (s)"),
                                    tr("1/10大波波高 H1/10 (m)"),
                                    tr("1/10大波周期 T1/10 (s)"),
                                    tr("平均波高 Hmean (m)"),
                                    tr("平均周期 Tmean (s)"),
                                    tr("主波向"),
                                    tr("波数")};
    texts.live = tr("实时数据");
    texts.file = tr("记录文件");
    texts.none = tr("无数据");
    texts.parameter = tr("参数");
    texts.value = tr("数值");
    texts.unit = tr("单位");
    texts.frequency = tr("频率 (Hz)");
    texts.density = tr("谱密度 (m²/Hz)");
    texts.saveTable = tr("保存表格");
    texts.saveSpectrum = tr("保存谱数据");
    texts.saveImage = tr("保存谱图");
    texts.cannotSave = tr("无法保存 %1：%2");
    texts.saved = tr("已保存 %1");

    table->setHorizontalHeaderLabels({texts.parameter, texts.value, texts.unit});
    sensorTable->setHorizontalHeaderLabels({texts.parameter, texts.value});
    plot->setAxisTitle(QwtPlot::xBottom, texts.frequency);
    plot->setAxisTitle(QwtPlot::yLeft, texts.density);
    fingerprint.clear();
    showStatistics();
    showSensorResult();
}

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
