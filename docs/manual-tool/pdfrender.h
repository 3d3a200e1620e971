#pragma once

// Markdown chapters to a PDF: each source is one part of the book, starting
// on a new page; pictures named in the text come from `images`, scaled to the
// width of the text.

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

struct ManualPart {
    QString markdown;
    QString fontFamily; // the part's body font; missing glyphs fall back
};

bool renderPdf(const QString &path, const QList<ManualPart> &parts,
               const QMap<QString, QImage> &images, QString *error);
