#pragma once

// A picture of one of the observation page's plots that carries what the
// page shows around it as separate labels: the plot's title, both axis
// titles with their units, a legend of the curves and the time range shown.
// PNG (suffix ".png") or SVG (".svg"); the texts are real text in the SVG.

#include <QColor>
#include <QString>
#include <QVector>

class QwtPlot;

namespace PlotPicture
{

struct LegendEntry {
    QString name;
    QColor color;
    bool dots = false; // drawn as dots, else as a line
};

struct Labels {
    QString title;
    QString leftAxis, rightAxis, bottomAxis;
    QVector<LegendEntry> legend;
    QString timeRange;
};

// Writes the picture; on failure `reason` says why and an existing file of
// that name is left as it was.
bool save(QwtPlot *plot, const Labels &labels, const QString &path, QString *reason);

} // namespace PlotPicture
