// Following the shown series: what range to analyse, when to analyse again,
// and showing the results.

#include "analysiswindow.h"

#include "daylogresults.h"
#include "obsresult.h"
#include "senserdata.h"
#include "viewcurves.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

namespace
{

// The analysis follows the data at most once a second, and never spends
// more than a twentieth of the time on it, however long the range.
constexpr qint64 MinimumPauseMs = 1000;
// At this factor the pause begins to grow once an analysis takes over 50 ms, as 50 * 20 = 1000 ms,
// the minimum.
constexpr qint64 ShareOfTime = 20;

// A greyed row (an uncertain or unclear result) says why in its tool tip.
void setRow(QTableWidget *table, int row, const QStringList &cells, bool greyed = false,
            const QString &why = QString())
{
    // Stops at the shorter of cells and columns, so surplus cells are dropped. Items are created
    // once and then reused, and each property is written only if it differs: the live sensor table
    // passes here every second, and needless writes would cause repaints and new column widths.
    for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
        QTableWidgetItem *item = table->item(row, c);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            table->setItem(row, c, item);
        }
        // The tip repeats the cell's text, because the column may cut it short, and adds the
        // reason on a second line for greyed rows.
        const QString tip =
            greyed && !why.isEmpty() ? cells[c] + QLatin1Char('\n') + why : cells[c];
        if (item->text() != cells[c])
            item->setText(cells[c]);
        if (item->toolTip() != tip)
            item->setToolTip(tip);
        const QBrush brush = greyed ? table->palette().brush(QPalette::Disabled, QPalette::Text)
                                    : table->palette().brush(QPalette::Active, QPalette::Text);
        if (item->foreground() != brush)
            item->setForeground(brush);
    }
}

// A quality control row's flag in colour, what the test found in its tool tip.
void showFlag(QTableWidgetItem *item, const StatisticsTable::Row &row)
{
    // The item exists only after setRow() has filled the row, so showFlag() has to follow it. The
    // order matters for the tool tip too: setRow() writes the general one, which a flagged row's
    // reason then replaces.
    if (item == nullptr)
        return;
    QColor colour;
    // The numbers are QARTOD flags: 1 pass, 3 suspect, 4 fail, and grey for 2 (not evaluated) and
    // 9 (missing). Any other value, such as 0 for a row without a test, gets no colour.
    switch (row.qcFlag) {
    case 1:
        colour = QColor(200, 240, 200);
        break;
    case 3:
        colour = QColor(255, 225, 160);
        break;
    case 4:
        colour = QColor(255, 190, 190);
        break;
    case 2:
    case 9:
        colour = QColor(230, 230, 230);
        break;
    default:
        break;
    }
    // The empty brush is needed because items are reused: a row that held a failed test before
    // would otherwise keep its red.
    const QBrush brush = colour.isValid() ? QBrush(colour) : QBrush();
    if (item->background() != brush)
        item->setBackground(brush);
    if (row.qcFlag != 0 && !row.why.isEmpty()) {
        const QString tip = row.value + QLatin1Char('\n') + row.why;
        if (item->toolTip() != tip)
            item->setToolTip(tip);
    }
}

} // namespace

// The sensor's result is brought up to date at every tick, while the analysis waits until pauseMs
// have passed since the last one. sinceLast is invalid until the first analysis, which therefore
// runs without waiting.
void AnalysisWindow::tick()
{
    showSensorResult();
    if (!sinceLast.isValid() || sinceLast.elapsed() >= pauseMs)
        refresh();
}

// Works out the range, reads its samples and compares a fingerprint of them with the last one;
// only a difference leads to a new analysis and a redrawn window. A caller that needs the analysis
// regardless clears `fingerprint` first.
void AnalysisWindow::refresh()
{
    const ShownSeries::Curves curves = ViewCurves::curves(*view);
    const ShownSeries::Kind kind = ShownSeries::kindOf(curves);
    double first = 0, last = 0;
    const bool any = ShownSeries::timeSpan(curves, &first, &last);
    double from = first, to = last;
    // The extra 0.25 is half a sample step and keeps out one sample too many. With the last sample
    // at 2000 s, `from` is 976.25, so the samples from 976.5 to 2000 count, which are 2048;
    // starting at 976 would give 2049. The whole series needs no case, as from and to already span
    // it.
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
    // Without a series the samples stay empty. The analysis below still runs once with a count of
    // 0, so that results of earlier data do not stay on show.
    if (any)
        samples = ShownSeries::read(curves, from, to, true);
    // Two reads that agree in source, range choice, limits, sample count and last time are taken
    // as the same data. Analysis options are not part of it.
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
    // Placed before the early return, so that the sensor's table is kept up even when the series
    // has not changed.
    showSensorResult();
    if (print == fingerprint)
        return;
    fingerprint = print;

    // The input holds bare pointers into `samples`, which must stay alive and unchanged until
    // analyseHeave() returns. Period and directions are passed only if they have exactly one value
    // per height sample, since they share its count.
    wave::HeaveInput input;
    input.time = samples.time.data();
    input.height = samples.height.data();
    input.count = samples.time.size();
    if (samples.period.size() == input.count)
        input.period = samples.period.data();
    if (samples.direction.size() == input.count)
        input.direction = samples.direction.data();
    if (samples.rtDirection.size() == input.count)
        input.rtDirection = samples.rtDirection.data();
    current = wave::analyseHeave(input, analysisOptions);
    // Needs the bulk values just computed, and has to put its flags into `current` before
    // showStatistics() displays them.
    checkAgainstEarlierRecords(int(kind), samples.time.empty() ? 0.0 : samples.time.front());
    // An analysis of 30 ms gives max(1000, 600) - 1000 = 0, so the next tick may analyse again.
    // One of 200 ms gives 4000 - 1000 = 3000 ms. The minimum is taken off because the timer itself
    // already spaces the ticks by that much.
    pauseMs = std::max(MinimumPauseMs, clock.elapsed() * ShareOfTime) - MinimumPauseMs;
    sinceLast.start();
    showStatistics();
}

// The bulk parameters' tests that compare with earlier records: against the
// records of the same source whose ranges ended before this one began.
void AnalysisWindow::checkAgainstEarlierRecords(int kind, double start)
{
    // Live data and record files are not compared with each other, so a change of source starts an
    // empty history. qcKind begins at -1 to differ from the first kind seen.
    if (kind != qcKind) {
        qcHistory.clear();
        qcKind = kind;
    }
    // The upper plot can be moved back in time, so the history may hold records later than this
    // one; they are left out. Testing comes before adding, so a record is not compared with
    // itself.
    std::vector<qartod::Bulk> earlier;
    for (const qartod::Bulk &b : qcHistory.records())
        if (b.time <= start)
            earlier.push_back(b);
    current.bulkQc = qartod::testBulk(earlier, current.bulk);
    // A height that is not finite means there is no usable result, and as a history entry it would
    // spoil later comparisons.
    if (std::isfinite(current.bulk.hm0))
        qcHistory.add(start, current.bulk); // taken once it no longer overlaps the last
}

// Shows what is in `current` without analysing, so retranslate() can call it just to change the
// language.
void AnalysisWindow::showStatistics()
{
    QVector<StatisticsTable::Row> rows = StatisticsTable::rows(current, texts.table);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const StatisticsTable::Row &r) { return r.csvOnly; }),
               rows.end());
    // Headings can move to other rows between two results. A span left from before would cover the
    // unit of a normal row.
    table->clearSpans();
    table->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        setRow(table, i, {rows[i].name, rows[i].value, rows[i].unit}, rows[i].greyed, rows[i].why);
        showFlag(table->item(i, 1), rows[i]);
        // "not enough data" and its reason take the value and unit columns.
        if (rows[i].heading)
            table->setSpan(i, 1, 1, 2);
    }
    showSpectrum();
}

// Draws from `current` alone, which lets the confidence box switch the band without a new
// analysis. Without a valid spectrum the curves get empty lists, which clears the old ones.
void AnalysisWindow::showSpectrum()
{
    const wave::Spectrum &s = current.spectrum;
    const wave::SpectralParameters &p = current.spectral;
    QVector<QPointF> points, lows, highs;
    double top = 0;
    const bool band = confidenceBox->isChecked() && p.valid && p.densityHigh > 0;
    if (p.valid) {
        // Only the bins from fLow to fHigh are drawn. The limits are factors on the density: with
        // 0.6 and 1.8, a density of 2.0 gets a band from 1.2 to 3.6. `top` then rises to 3.6, so
        // that the upper limit fits on the axis.
        for (std::size_t k = 0; k < s.frequency.size(); ++k) {
            if (s.frequency[k] < p.fLow || s.frequency[k] > p.fHigh)
                continue;
            points.append(QPointF(s.frequency[k], s.density[k]));
            top = std::max(top, s.density[k]);
            if (band) {
                lows.append(QPointF(s.frequency[k], s.density[k] * p.densityLow));
                highs.append(QPointF(s.frequency[k], s.density[k] * p.densityHigh));
                top = std::max(top, s.density[k] * p.densityHigh);
            }
        }
    }
    curve->setSamples(points);
    lowCurve->setSamples(lows);
    highCurve->setSamples(highs);
    lowCurve->setVisible(band);
    highCurve->setVisible(band);
    // Without a spectrum the axes show the frequencies a spectrum would cover.
    plot->setAxisAutoScale(QwtPlot::xBottom, p.valid);
    // A highest value of 3.6 gives an axis up to 4.14. The other branch also takes a valid
    // spectrum whose densities are all zero, as an axis from 0 to 0 would have no extent.
    if (p.valid && top > 0 && std::isfinite(top)) {
        // Room above the highest point for the peak's label.
        plot->setAxisScale(QwtPlot::yLeft, 0, top * 1.15);
    } else {
        plot->setAxisScale(QwtPlot::xBottom, 0, 1);
        plot->setAxisScale(QwtPlot::yLeft, 0, 1);
    }
    // A peak bin that is negative or past the end of the densities hides the marker, which also
    // keeps the index below within bounds.
    if (p.valid && p.peakBin >= 0 && std::size_t(p.peakBin) < s.density.size()) {
        peak->setValue(p.peakFrequency, s.density[std::size_t(p.peakBin)]);
        peak->setLabel(QwtText(QStringLiteral("Tp = %1 s").arg(p.tp, 0, 'f', 2)));
        peak->setVisible(true);
    } else {
        peak->setVisible(false);
    }
    QString title;
    // Missing data takes precedence over an uncertain spectrum; if neither applies, the empty
    // title removes the one from before.
    if (!p.valid)
        title = texts.table.notEnoughData + QStringLiteral(": ") +
                StatisticsTable::reason(current.spectralShortfall, texts.table,
                                        current.record.missingShare());
    else if (current.spectrumUncertain)
        title = texts.table.uncertain + QStringLiteral(": ") +
                texts.table.fewDegrees.arg(QString::number(s.degreesOfFreedom, 'f', 1),
                                           QString::number(current.minDegreesOfFreedom, 'f', 0));
    plot->setTitle(title);
    // The order matters: placePeakLabel() asks for pixel positions, which follow the new scales
    // only after updateAxes(). The replot comes last so that it draws the label in its final
    // place.
    plot->updateAxes();
    placePeakLabel();
    plot->replot();
}

// The label goes beside the peak on the side with room: below it when the
// peak is in the upper half of the canvas, left of it when it is in the
// right half, so that it stays inside the canvas.
void AnalysisWindow::placePeakLabel()
{
    if (!peak->isVisible())
        return;
    const QwtScaleMap x = plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap y = plot->canvasMap(QwtPlot::yLeft);
    const double px = x.transform(peak->xValue());
    const double py = y.transform(peak->yValue());
    const double width = std::fabs(x.p2() - x.p1());
    const double height = std::fabs(y.p1() - y.p2());
    Qt::Alignment align;
    // On a canvas 600 pixels wide, a peak at 450 lies beyond 300 and gets its label on the left.
    // Pixel rows count downwards, so on a height of 400 a peak at row 100 is in the upper half and
    // gets it below. Taking the minimum of p1 and p2 makes this work whichever way the scale runs.
    align |=
        (width > 0 && px - std::min(x.p1(), x.p2()) > width / 2) ? Qt::AlignLeft : Qt::AlignRight;
    align |=
        (height > 0 && py - std::min(y.p1(), y.p2()) < height / 2) ? Qt::AlignBottom : Qt::AlignTop;
    peak->setLabelAlignment(align);
}

void AnalysisWindow::setRecordFiles(const QStringList &paths)
{
    recordFiles = paths;
    // Makes the day logs be read again even if the same files are opened a second time.
    sensorShown.clear();
    showSensorResult();
}

// sensorShown remembers what the table was built for. For a record file that ends the call early,
// so its day logs are not read at every tick; for live data it spares only the title and headers,
// and the values are written each time.
void AnalysisWindow::showSensorResult()
{
    const ShownSeries::Kind kind = ShownSeries::kindOf(ViewCurves::curves(*view));
    if (kind == ShownSeries::Kind::File) {
        // A record file: the results its day log holds for it, else nothing.
        const QString key = QStringLiteral("file:") + recordFiles.join(QLatin1Char('\n'));
        if (sensorShown == key)
            return;
        sensorShown = key;
        QVector<DayLogResults::Entry> entries;
        for (const QString &path : recordFiles)
            entries += DayLogResults::forRecordFile(path);
        sensorBox->setTitle(entries.isEmpty() ? texts.sensorFileNone : texts.sensorFile);
        sensorTable->clearContents();
        sensorTable->setColumnCount(1 + entries.size());
        QStringList headers{texts.parameter};
        for (const DayLogResults::Entry &e : entries)
            headers << e.written.toString(QStringLiteral("hh:mm:ss"));
        sensorTable->setHorizontalHeaderLabels(headers);
        // One row for each sensor name and one more for the time logged: ten names give 11 rows,
        // and three entries give four columns.
        sensorTable->setRowCount(entries.isEmpty() ? 0 : texts.sensorNames.size() + 1);
        if (entries.isEmpty())
            return;
        for (int i = 0; i < texts.sensorNames.size(); ++i) {
            QStringList cells{texts.sensorNames.value(i)};
            for (const DayLogResults::Entry &e : entries) {
                const QStringList values = DayLogResults::values(e.sentence);
                QString value = values.value(i).trimmed();
                // Index 8 is the heading in sensorNames. It becomes the sector with the degrees in
                // brackets; an empty value is left alone so that no bare "(°)" appears.
                if (i == 8 && !value.isEmpty())
                    value = ObsResult::headingSector(value) + QStringLiteral(" (") + value +
                            QStringLiteral("°)");
                cells << value;
            }
            setRow(sensorTable, i, cells);
        }
        QStringList logged{texts.written};
        for (const DayLogResults::Entry &e : entries)
            logged << e.written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        setRow(sensorTable, texts.sensorNames.size(), logged);
        return;
    }
    // Reached for every kind but File, so the live layout also stands while no series is shown.
    if (sensorShown != QLatin1String("live")) {
        sensorShown = QStringLiteral("live");
        sensorBox->setTitle(texts.sensorLive);
        sensorTable->clearContents();
        sensorTable->setColumnCount(2);
        sensorTable->setHorizontalHeaderLabels({texts.parameter, texts.value});
    }
    const SenserData &d = senser_data;
    const QString heading = d.Res_Heading.trimmed().isEmpty()
                                ? QString()
                                : ObsResult::headingSector(d.Res_Heading) + QStringLiteral(" (") +
                                      d.Res_Heading.trimmed() + QStringLiteral("°)");
    // In the order of sensorNames, with the heading at index 8.
    const QStringList values{d.Res_Max_Height,  d.Res_Max_Cycle,    d.Res_Third_Height,
                             d.Res_Third_Cycle, d.Res_Tenth_Height, d.Res_Tenth_Cycle,
                             d.Res_Mean_Height, d.Res_Mean_Cycle,   heading,
                             d.Res_Wave_Num};
    // Also removes the extra row with the time logged when the table last showed a record file.
    sensorTable->setRowCount(values.size());
    for (int i = 0; i < values.size(); ++i)
        setRow(sensorTable, i, {texts.sensorNames.value(i), values[i].trimmed()});
}
