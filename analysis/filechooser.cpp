#include "filechooser.h"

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
} // namespace

void setHook(Hook h)
{
    hook() = std::move(h);
}

QString saveFileName(const Request &request, QString *selectedFilter)
{
    QString filter;
    QString path;
    if (hook())
        path = hook()(request, &filter);
    else
        path = QFileDialog::getSaveFileName(request.parent, request.caption, request.suggestedPath,
                                            request.filters, &filter);
    if (selectedFilter != nullptr)
        *selectedFilter = filter;
    return path;
}

QString withSuffix(const QString &path, const QString &selectedFilter,
                   const QStringList &allowedSuffixes)
{
    if (path.isEmpty())
        return path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (allowedSuffixes.contains(suffix))
        return path;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(selectedFilter);
    const QString chosen =
        match.hasMatch() ? match.captured(1).toLower() : allowedSuffixes.value(0, QString());
    return chosen.isEmpty() ? path : path + QLatin1Char('.') + chosen;
}

} // namespace FileChooser
