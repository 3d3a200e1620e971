#pragma once

// Writing what the operator saves: whole files that either appear complete
// under their name or not at all, and pictures of plots.

#include <QByteArray>
#include <QString>

class QwtPlot;

namespace SavedFile
{

// Writes `content` to `path`; on failure `reason` says why and an existing
// file of that name is left as it was.
bool write(const QString &path, const QByteArray &content, QString *reason);

// The plot as a PNG picture (suffix ".png") or an SVG drawing (".svg"), at
// the plot's size on screen (at least 800 x 500 pixels).
bool savePlot(QwtPlot *plot, const QString &path, QString *reason);

} // namespace SavedFile
