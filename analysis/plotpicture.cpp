/*
 * Draws a plot with its title, axis titles, legend and time range into one picture, as pixels or
 * as SVG text. save() settles the size and computes one Layout, which savePng() and saveSvg() both
 * read along with the legend places from legendItems(). Each builds the whole file in memory and
 * passes it to SavedFile::write() as its last step, so a failure while drawing or encoding comes
 * before the target is touched.
 */
#include "plotpicture.h"

#include "savedfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace PlotPicture
{
namespace
{

// Where everything goes, in pixels.
struct Layout {
    QSize whole;
    QRect plot;
    // The title, bottom axis and range baselines serve the SVG only. savePng() centres those texts
    // in boxes of its own, so moving one of them means changing both places.
    int titleBaseline = 0, bottomAxisBaseline = 0, legendBaseline = 0, rangeBaseline = 0;
    int leftAxisX = 0, rightAxisX = 0;
    int fontPixels = 14, titlePixels = 18;
};

Layout layoutFor(const QSize &plotSize)
{
    Layout l;
    // A plot of 800 x 500 gives a picture of 856 x 614 with the plot at (28, 36). QRect::bottom()
    // is then 36 + 500 - 1 = 535, which puts the three baselines below it at 557, 581 and 603.
    const int top = 36, side = 28, bottom = 78;
    l.plot = QRect(QPoint(side, top), plotSize);
    l.whole = QSize(plotSize.width() + 2 * side, plotSize.height() + top + bottom);
    l.titleBaseline = 24;
    l.bottomAxisBaseline = l.plot.bottom() + 22;
    l.legendBaseline = l.plot.bottom() + 46;
    l.rangeBaseline = l.plot.bottom() + 68;
    l.leftAxisX = 18;
    l.rightAxisX = l.whole.width() - 10;
    return l;
}

// The legend's entries one after another, centred: a sample of the curve
// (a short line or three dots) and its name.
struct LegendItem {
    int x; // left of the sample
    int textX;
    // Points into the Labels passed to legendItems(), so an item must not outlive them.
    const LegendEntry *entry;
};
QVector<LegendItem> legendItems(const Labels &labels, const Layout &l, const QFont &font)
{
    QFontMetrics metrics(font);
    int width = 0;
    // Each entry takes 30 for the sample, 6 for a gap, the name, and 24 to the next entry; the
    // loop below must use the same sum. Names 40 and 60 wide make 100 + 120 = 220, so in a picture
    // 856 wide the samples start at 318 and 418.
    for (const LegendEntry &e : labels.legend)
        width += 30 + 6 + metrics.horizontalAdvance(e.name) + 24;
    int x = (l.whole.width() - width) / 2;
    QVector<LegendItem> items;
    for (const LegendEntry &e : labels.legend) {
        items.append({x, x + 36, &e});
        x += 30 + 6 + metrics.horizontalAdvance(e.name) + 24;
    }
    return items;
}

// Sizes are in pixels, not points, so the text does not change with the screen's resolution and
// matches the font-size written to the SVG.
QFont pixelFont(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

bool savePng(QwtPlot *plot, const Labels &labels, const Layout &l, const QString &path,
             QString *reason)
{
    QImage image(l.whole, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is encoded.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QwtPlotRenderer renderer;
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
        renderer.render(plot, &p, QRectF(l.plot));
        p.setPen(Qt::black);
        p.setFont(pixelFont(l.titlePixels, true));
        p.drawText(QRect(0, 0, l.whole.width(), l.plot.top()), Qt::AlignCenter, labels.title);
        const QFont font = pixelFont(l.fontPixels);
        p.setFont(font);
        QFontMetrics metrics(font);
        p.drawText(QRect(0, l.plot.bottom() + 4, l.whole.width(), 24), Qt::AlignCenter,
                   labels.bottomAxis);
        p.drawText(QRect(0, l.plot.bottom() + 50, l.whole.width(), 24), Qt::AlignCenter,
                   labels.timeRange);
        // Axis titles read upwards on the left, downwards on the right.
        p.save();
        // After the move and the turn, x runs along the plot's height, so the text box is as wide
        // as the plot is high and centred on 0. Starting it one ascent above 0 puts the baseline
        // near leftAxisX. save() and restore() keep the turn from the drawing that follows.
        p.translate(l.leftAxisX, l.plot.center().y());
        p.rotate(-90);
        p.drawText(
            QRect(-l.plot.height() / 2, -metrics.ascent(), l.plot.height(), metrics.height()),
            Qt::AlignCenter, labels.leftAxis);
        p.restore();
        p.save();
        p.translate(l.rightAxisX, l.plot.center().y());
        p.rotate(90);
        p.drawText(
            QRect(-l.plot.height() / 2, -metrics.ascent(), l.plot.height(), metrics.height()),
            Qt::AlignCenter, labels.rightAxis);
        p.restore();
        // Half an ascent above the baseline, so the sample runs through the middle of the letters.
        const int y = l.legendBaseline - metrics.ascent() / 2;
        for (const LegendItem &item : legendItems(labels, l, font)) {
            // With the round cap a point drawn 4 wide is a round dot, the same size as the SVG's
            // circle of radius 2.
            QPen pen(item.entry->color, item.entry->dots ? 4 : 2);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            if (item.entry->dots) {
                // The dots lie at 5, 15 and 25, evenly within the 30 pixels of a sample.
                for (int k = 0; k < 3; ++k)
                    p.drawPoint(item.x + 5 + 10 * k, y);
            } else {
                p.drawLine(item.x, y, item.x + 30, y);
            }
            p.setPen(Qt::black);
            p.drawText(item.textX, l.legendBaseline, item.entry->name);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *reason = QStringLiteral("the picture could not be encoded");
        return false;
    }
    return SavedFile::write(path, png, reason);
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

bool saveSvg(QwtPlot *plot, const Labels &labels, const Layout &l, const QString &path,
             QString *reason)
{
    // The plot as its own drawing first, then nested in one that holds the
    // labels as text elements.
    QTemporaryDir folder;
    // The inner drawing exists only while `folder` does; the directory is deleted on return.
    const QString inner = folder.path() + QStringLiteral("/plot.svg");
    QwtPlotRenderer renderer;
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
    // The size is wanted in millimetres: 800 pixels at 96 per inch are 800 * 25.4 / 96 = 211.67
    // mm, which the same resolution turns back into 800.
    renderer.renderDocument(plot, inner, QStringLiteral("svg"), QSizeF(l.plot.size()) * 25.4 / 96,
                            96);
    QFile file(inner);
    // renderDocument() returns nothing, so a failure shows only as a file that is absent or empty.
    if (!folder.isValid() || !file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        *reason = QStringLiteral("the drawing could not be written");
        return false;
    }
    QString drawing = QString::fromUtf8(file.readAll());
    const int start = drawing.indexOf(QLatin1String("<svg"));
    if (start < 0) {
        *reason = QStringLiteral("the drawing could not be written");
        return false;
    }
    // Drops the XML declaration and whatever else precedes the root element, as these may not
    // stand inside another document.
    drawing = drawing.mid(start);
    // Place the plot's own drawing: its size in pixels, at the plot's place.
    const int tagEnd = drawing.indexOf(QLatin1Char('>'));
    QString tag = drawing.left(tagEnd);
    // An attribute given twice is not well-formed XML, so the old ones go before the new are
    // added. The leading white space in the pattern keeps names such as stroke-width from
    // matching. A viewBox stays and scales the drawing to its new size.
    tag.remove(QRegularExpression(QStringLiteral("\\s(width|height|x|y)=\"[^\"]*\"")));
    tag += QStringLiteral(" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
               .arg(l.plot.left())
               .arg(l.plot.top())
               .arg(l.plot.width())
               .arg(l.plot.height());
    drawing = tag + drawing.mid(tagEnd);

    const QFont font = pixelFont(l.fontPixels);
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
                          "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
               .arg(l.whole.width())
               .arg(l.whole.height());
    out += QStringLiteral("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
    const auto text = [&out](double x, double y, int pixels, const QString &anchor,
                             const QString &content, const QString &extra = QString()) {
        // Anchor, extra and content are filled in by one call, so a "%5" inside a label stays
        // text. `extra` goes in unescaped, straight after a closing quote, and so must begin with
        // a space.
        out += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" font-family=\"sans-serif\" "
                              "text-anchor=\"%4\"%5>%6</text>\n")
                   .arg(x)
                   .arg(y)
                   .arg(pixels)
                   .arg(anchor, extra, escaped(content));
    };
    const double middle = l.whole.width() / 2.0;
    text(middle, l.titleBaseline, l.titlePixels, QStringLiteral("middle"), labels.title,
         QStringLiteral(" font-weight=\"bold\""));
    text(middle, l.bottomAxisBaseline, l.fontPixels, QStringLiteral("middle"), labels.bottomAxis);
    text(middle, l.rangeBaseline, l.fontPixels, QStringLiteral("middle"), labels.timeRange);
    const double cy = l.plot.center().y();
    // The text turns about its own anchor point, so x and y keep their meaning in the picture.
    text(l.leftAxisX, cy, l.fontPixels, QStringLiteral("middle"), labels.leftAxis,
         QStringLiteral(" transform=\"rotate(-90 %1 %2)\"").arg(l.leftAxisX).arg(cy));
    text(l.rightAxisX, cy, l.fontPixels, QStringLiteral("middle"), labels.rightAxis,
         QStringLiteral(" transform=\"rotate(90 %1 %2)\"").arg(l.rightAxisX).arg(cy));
    const int y = l.legendBaseline - l.fontPixels / 3;
    for (const LegendItem &item : legendItems(labels, l, font)) {
        const QString color = item.entry->color.name();
        if (item.entry->dots) {
            for (int k = 0; k < 3; ++k)
                out += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"2\" fill=\"%3\"/>\n")
                           .arg(item.x + 5 + 10 * k)
                           .arg(y)
                           .arg(color);
        } else {
            out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\" "
                                  "stroke-width=\"2\"/>\n")
                       .arg(item.x)
                       .arg(y)
                       .arg(item.x + 30)
                       .arg(color);
        }
        text(item.textX, l.legendBaseline, l.fontPixels, QStringLiteral("start"), item.entry->name);
    }
    out += drawing;
    out += QStringLiteral("\n</svg>\n");
    return SavedFile::write(path, out.toUtf8(), reason);
}

} // namespace

bool save(QwtPlot *plot, const Labels &labels, const QString &path, QString *reason)
{
    // Each side is raised on its own: a plot of 1000 x 300 is drawn at 1000 x 500.
    const QSize size = plot->size().expandedTo(QSize(800, 500));
    const Layout l = layoutFor(size);
    // The case of the suffix does not matter, and any suffix other than svg gives a PNG.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("svg"))
        return saveSvg(plot, labels, l, path, reason);
    return savePng(plot, labels, l, path, reason);
}

} // namespace PlotPicture
