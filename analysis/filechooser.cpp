/*
 * Asks where to save a file and offers the folder of the last answer the next time. saveFileName
 * puts the suggested name into that folder, lets the hook or the platform's dialog answer, and
 * keeps the folder of the answer. Hook and folder are static and shared by all callers, so a test
 * that sets either has to reset it.
 */
#include "filechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace FileChooser
{
namespace
{
Hook &hook()
{
    static Hook instance;
    return instance;
}

// The folder the last file was saved in during this run.
QString &lastFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString remembered(const QString &suggestedPath)
{
    const QString folder = lastFolder();
    // The folder may have been removed since the last save; the suggestion then stands unchanged.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return suggestedPath;
    return QDir(folder).filePath(QFileInfo(suggestedPath).fileName());
}

void forgetFolder()
{
    lastFolder().clear();
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

QString saveFileName(const Request &request, QString *selectedFilter)
{
    QString filter;
    QString path;
    Request asked = request;
    asked.suggestedPath = remembered(request.suggestedPath);
    if (hook())
        path = hook()(asked, &filter);
    else
        path = QFileDialog::getSaveFileName(asked.parent, asked.caption, asked.suggestedPath,
                                            asked.filters, &filter);
    // A cancelled question leaves the remembered folder as it was.
    if (!path.isEmpty())
        lastFolder() = QFileInfo(path).absolutePath();
    if (selectedFilter != nullptr)
        *selectedFilter = filter;
    return path;
}

QString withSuffix(const QString &path, const QString &selectedFilter,
                   const QStringList &allowedSuffixes)
{
    if (path.isEmpty())
        return path;
    // The suffix is lowered before the look-up, so the allowed ones have to be given in lower
    // case.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (allowedSuffixes.contains(suffix))
        return path;
    // Only the first pattern counts: "JPEG (*.jpg *.jpeg)" gives jpg. "All (*)" does not match and
    // falls back to the first allowed suffix.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(selectedFilter);
    const QString chosen =
        match.hasMatch() ? match.captured(1).toLower() : allowedSuffixes.value(0, QString());
    // An unknown suffix is kept and added to: "plot.v2" with "*.svg" becomes "plot.v2.svg".
    return chosen.isEmpty() ? path : path + QLatin1Char('.') + chosen;
}

} // namespace FileChooser
