/*
 * Saves bytes or a picture of a plot under a given path. PNG pictures are encoded in memory and go
 * through the same write as other content, while an SVG is drawn by Qwt straight into a
 * neighbouring part file that is then renamed.
 */
#include "savedfile.h"

#include "safewrite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace SavedFile
{

bool write(const QString &path, const QByteArray &content, QString *reason)
{
    return SafeWrite::replaceWhole(path, content, reason);
}

bool savePlot(QwtPlot *plot, const QString &path, QString *reason)
{
    // Each side is raised on its own: a plot of 1000 x 300 is saved as 1000 x 500.
    const QSize size = plot->size().expandedTo(QSize(800, 500));
    QwtPlotRenderer renderer;
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) {
        // The renderer writes the drawing itself and reports nothing: look
        // at what arrived. 96 dots per inch: millimetres = pixels * 25.4 / 96.
        const QString part = path + QStringLiteral(".part.svg");
        // 800 pixels become about 211.7 mm.
        renderer.renderDocument(plot, part, QStringLiteral("svg"), QSizeF(size) * 25.4 / 96, 96);
        if (QFileInfo(part).size() <= 0) {
            QFile::remove(part);
            *reason = QStringLiteral("the drawing could not be written");
            return false;
        }
        QFile::remove(path);
        if (!QFile::rename(part, path)) {
            QFile::remove(part);
            *reason = QStringLiteral("the file could not be put in place");
            return false;
        }
        return true;
    }
    // Any suffix other than svg, even none, ends up here and gets PNG content.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&image);
        renderer.render(plot, &painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *reason = QStringLiteral("the picture could not be encoded");
        return false;
    }
    return write(path, png, reason);
}

} // namespace SavedFile
