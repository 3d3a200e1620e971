#include "pdfrender.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <memory>

namespace
{

// Points per inch of the layout: the documents are laid out and painted in
// the same unit, so text and pictures keep their proportions.
constexpr int LayoutDpi = 96;

// Gives every picture of the document its image and a width that fits the
// text column (never wider than the picture itself at 0.6 of its pixels).
void placeImages(QTextDocument &document, const QMap<QString, QImage> &images, qreal width)
{
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        document.addResource(QTextDocument::ImageResource, QUrl(it.key() + QStringLiteral(".png")),
                             it.value());

    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (!part.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = part.charFormat().toImageFormat();
            const QString key = format.name().section(QLatin1Char('.'), 0, 0);
            const QImage image = images.value(key);
            if (image.isNull())
                continue;
            const qreal shown = qMin(width, image.width() * 0.6);
            format.setWidth(shown);
            format.setHeight(shown * image.height() / image.width());
            changes.append({part.position(), part.length(), format});
        }
    }
    for (const Change &change : changes) {
        QTextCursor cursor(&document);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

// A picture that would straddle a page break starts on the next page
// instead: the layout only moves whole lines, and a tall picture line that
// begins near the foot of a page would otherwise be cut in two, its top a
// sliver at the bottom of one page and the rest on the next.
void keepPicturesWhole(QTextDocument &document, qreal pageHeight)
{
    for (int pass = 0; pass < 50; ++pass) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            bool hasImage = false;
            for (auto fragment = block.begin(); !fragment.atEnd() && !hasImage; ++fragment)
                hasImage = fragment.fragment().charFormat().isImageFormat();
            if (!hasImage)
                continue;
            const QRectF box = document.documentLayout()->blockBoundingRect(block);
            const int firstPage = int(box.top() / pageHeight);
            const int lastPage = int((box.bottom() - 1) / pageHeight);
            if (firstPage == lastPage || box.height() > pageHeight ||
                block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(format.pageBreakPolicy() |
                                      QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
            moved = true;
            break; // the blocks after it moved too: look again from the start
        }
        if (!moved)
            return;
    }
}

} // namespace

bool renderPdf(const QString &path, const QList<ManualPart> &parts,
               const QMap<QString, QImage> &images, QString *error)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Ondrel Wave Viewer - User Manual"));
    writer.setCreator(QStringLiteral("Ondrel Wave Viewer"));
    writer.setResolution(LayoutDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
    const QRectF page = writer.pageLayout().paintRectPixels(LayoutDpi);
    const qreal footer = 24;
    const QSizeF body(page.width(), page.height() - footer);

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    int pageNumber = 0;
    for (const ManualPart &part : parts) {
        QTextDocument document;
        document.setDefaultFont(QFont(part.fontFamily, 10));
        document.setDocumentMargin(0);
        document.setMarkdown(part.markdown);
        placeImages(document, images, body.width());
        document.setPageSize(body);
        keepPicturesWhole(document, body.height());

        for (int index = 0; index < document.pageCount(); ++index) {
            if (pageNumber++ > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -index * body.height());
            const QRectF view(0, index * body.height(), body.width(), body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = view;
            painter.setClipRect(view);
            document.documentLayout()->draw(&painter, context);
            painter.restore();

            painter.save();
            painter.setFont(QFont(part.fontFamily, 8));
            painter.setPen(Qt::darkGray);
            painter.drawText(QRectF(0, body.height(), body.width(), footer),
                             Qt::AlignRight | Qt::AlignBottom, QString::number(pageNumber));
            painter.restore();
        }
    }
    if (!painter.end()) {
        *error = QStringLiteral("cannot finish ") + path;
        return false;
    }
    return true;
}
