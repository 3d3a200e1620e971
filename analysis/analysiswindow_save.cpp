// Saving the window's table, its spectrum and a picture of the spectrum.

#include "analysiswindow.h"

#include "datafolder.h"
#include "filechooser.h"
#include "messagebox.h"
#include "savedfile.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>

bool AnalysisWindow::saveBytes(const QString &caption, const QString &name, const QString &filters,
                               const QStringList &suffixes,
                               const std::function<bool(const QString &, QString *)> &write)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    FileChooser::Request request;
    request.parent = this;
    request.caption = caption;
    request.suggestedPath =
        QDir(dataFolder())
            .filePath(name + QLatin1Char('_') + stamp + QLatin1Char('.') + suffixes.value(0));
    request.filters = filters;
    QString filter;
    const QString path =
        FileChooser::withSuffix(FileChooser::saveFileName(request, &filter), filter, suffixes);
    if (path.isEmpty())
        return false;
    QString reason;
    if (!write(path, &reason)) {
        MessageBox::warning(this, QStringLiteral("Warning"),
                            texts.cannotSave.arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    statusLabel->setText(texts.saved.arg(QDir::toNativeSeparators(path)));
    return true;
}

void AnalysisWindow::saveTable()
{
    const QByteArray content = StatisticsTable::csv(StatisticsTable::rows(current, texts.table));
    saveBytes(texts.saveTable, QStringLiteral("wave-statistics"), QStringLiteral("CSV (*.csv)"),
              {QStringLiteral("csv")}, [&content](const QString &path, QString *reason) {
                  return SavedFile::write(path, content, reason);
              });
}

void AnalysisWindow::saveSpectrum()
{
    const QByteArray content = StatisticsTable::spectrumCsv(current.spectrum);
    saveBytes(texts.saveSpectrum, QStringLiteral("wave-spectrum"), QStringLiteral("CSV (*.csv)"),
              {QStringLiteral("csv")}, [&content](const QString &path, QString *reason) {
                  return SavedFile::write(path, content, reason);
              });
}

void AnalysisWindow::saveSpectrumImage()
{
    saveBytes(texts.saveImage, QStringLiteral("wave-spectrum"),
              QStringLiteral("PNG (*.png);;SVG (*.svg)"),
              {QStringLiteral("png"), QStringLiteral("svg")},
              [this](const QString &path, QString *reason) {
                  return SavedFile::savePlot(plot, path, reason);
              });
}
