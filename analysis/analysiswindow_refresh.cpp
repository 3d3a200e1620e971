// Following the shown series: what range to analyse, when to analyse again,
// and showing the results.

#include "analysiswindow.h"

#include "obsresult.h"
#include "senserdata.h"
#include "viewcurves.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>

#include <algorithm>
#include <cmath>

namespace
{

// The analysis follows the data at most once a second, and never spends
// more than a twentieth of the time on it, however long the range.
constexpr qint64 MinimumPauseMs = 1000;
constexpr qint64 ShareOfTime = 20;

void setRow(QTableWidget *table, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
        QTableWidgetItem *item = table->item(row, c);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            table->setItem(row, c, item);
        }
        if (item->text() != cells[c])
            item->setText(cells[c]);
    }
}

} // namespace

void AnalysisWindow::tick()
{
    showSensorResult();
    if (!sinceLast.isValid() || sinceLast.elapsed() >= pauseMs)
        refresh();
}

void AnalysisWindow::refresh()
{
    const ShownSeries::Curves curves = ViewCurves::curves(*view);
    const ShownSeries::Kind kind = ShownSeries::kindOf(curves);
    double first = 0, last = 0;
    const bool any = ShownSeries::timeSpan(curves, &first, &last);
    double from = first, to = last;
    switch (rangeBox->currentIndex()) {
    case Last1024:
        // 2048 samples at 2 Hz end at the last one.
        from = last - 1024 + 0.25;
        break;
    case UpperPlot:
        ViewCurves::upperPlotRange(*view, &from, &to);
        break;
    default:
        break;
    }

    // The copy of the samples counts towards the time the analysis takes.
    QElapsedTimer clock;
    clock.start();
    ShownSeries::Samples samples;
    if (any)
        samples = ShownSeries::read(curves, from, to, false);
    const QString print = QStringLiteral("%1 %2 %3 %4 %5 %6")
                              .arg(int(kind))
                              .arg(rangeBox->currentIndex())
                              .arg(from, 0, 'g', 12)
                              .arg(to, 0, 'g', 12)
                              .arg(samples.time.size())
                              .arg(samples.time.empty() ? 0.0 : samples.time.back(), 0, 'g', 12);
    sourceLabel->setText(kind == ShownSeries::Kind::Live   ? texts.live
                         : kind == ShownSeries::Kind::File ? texts.file
                                                           : texts.none);
    showSensorResult();
    if (print == fingerprint)
        return;
    fingerprint = print;

    current = wave::analyseHeave(samples.time, samples.height);
    pauseMs = std::max(MinimumPauseMs, clock.elapsed() * ShareOfTime) - MinimumPauseMs;
    sinceLast.start();
    showStatistics();
}

void AnalysisWindow::showStatistics()
{
    const QVector<StatisticsTable::Row> rows = StatisticsTable::rows(current, texts.table);
    table->clearSpans();
    table->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        setRow(table, i, {rows[i].name, rows[i].value, rows[i].unit});
        // "not enough data" and its reason take the value and unit columns.
        if (rows[i].heading)
            table->setSpan(i, 1, 1, 2);
    }
    showSpectrum();
}

void AnalysisWindow::showSpectrum()
{
    const wave::Spectrum &s = current.spectrum;
    const wave::SpectralParameters &p = current.spectral;
    QVector<QPointF> points;
    if (p.valid) {
        for (std::size_t k = 0; k < s.frequency.size(); ++k)
            if (s.frequency[k] >= p.fLow && s.frequency[k] <= p.fHigh)
                points.append(QPointF(s.frequency[k], s.density[k]));
    }
    curve->setSamples(points);
    // Without a spectrum the axes show the frequencies a spectrum would cover.
    plot->setAxisAutoScale(QwtPlot::xBottom, p.valid);
    plot->setAxisAutoScale(QwtPlot::yLeft, p.valid);
    if (!p.valid) {
        plot->setAxisScale(QwtPlot::xBottom, 0, 1);
        plot->setAxisScale(QwtPlot::yLeft, 0, 1);
    }
    if (p.valid && p.peakBin >= 0 && std::size_t(p.peakBin) < s.density.size()) {
        peak->setValue(p.peakFrequency, s.density[std::size_t(p.peakBin)]);
        peak->setLabel(QwtText(QStringLiteral("Tp = %1 s").arg(p.tp, 0, 'f', 2)));
        peak->setVisible(true);
    } else {
        peak->setVisible(false);
    }
    plot->setTitle(p.valid ? QString()
                           : texts.table.notEnoughData + QStringLiteral(": ") +
                                 StatisticsTable::reason(current.spectralShortfall, texts.table));
    plot->replot();
}

void AnalysisWindow::showSensorResult()
{
    const SenserData &d = senser_data;
    const QString heading = d.Res_Heading.trimmed().isEmpty()
                                ? QString()
                                : ObsResult::headingSector(d.Res_Heading) + QStringLiteral(" (") +
                                      d.Res_Heading.trimmed() + QStringLiteral("°)");
    const QStringList values{d.Res_Max_Height,  d.Res_Max_Cycle,    d.Res_Third_Height,
                             d.Res_Third_Cycle, d.Res_Tenth_Height, d.Res_Tenth_Cycle,
                             d.Res_Mean_Height, d.Res_Mean_Cycle,   heading,
                             d.Res_Wave_Num};
    sensorTable->setRowCount(values.size());
    for (int i = 0; i < values.size(); ++i)
        setRow(sensorTable, i, {texts.sensorNames.value(i), values[i].trimmed()});
}
