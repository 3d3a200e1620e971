#include "usermanual.h"

#include "messagebox.h"
#include "senserdata.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace UserManual
{

QString path()
{
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()) +
           QStringLiteral("/user-manual.pdf");
}

Opener desktopOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

bool open(const QString &file, QWidget *parent, const Opener &opener)
{
    const bool english = language_flag == 1;
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile()) {
        MessageBox::warning(parent, QStringLiteral("Warning"),
                            english
                                ? QStringLiteral("The user manual was not found:\n%1").arg(shown)
                                : QStringLiteral("找不到使用说明：\n%1").arg(shown));
        return false;
    }
    if (!opener(QUrl::fromLocalFile(file))) {
        MessageBox::warning(
            parent, QStringLiteral("Warning"),
            english
                ? QStringLiteral("No program to show PDF files was found. The user manual "
                                 "is:\n%1")
                      .arg(shown)
                : QStringLiteral("没有找到可以打开 PDF 文件的程序。使用说明在：\n%1").arg(shown));
        return false;
    }
    return true;
}

} // namespace UserManual
