/*
 * Finds the PDF manual and has a desktop program show it. path() picks the file; open() checks it
 * and hands its URL to an opener together with a callback. The opener from desktopOpener()
 * normally starts xdg-open and returns at once, so a failure arrives either as false from the call
 * or later through the callback. Both ways end in warnNotShown().
 */
#include "usermanual.h"

#include "messagebox.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace UserManual
{

namespace
{

// The last non-empty line a program wrote, for the operator.
QString lastLine(const QByteArray &output)
{
    const QStringList lines =
        QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

void warnNotShown(QWidget *parent, const QString &file, const QString &reason)
{
    QString text = Texts::pick("没有找到可以打开 PDF 文件的程序。使用说明在：\n%1",
                               "No program to show PDF files was found. The user manual is:\n%1")
                       .arg(QDir::toNativeSeparators(file));
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    MessageBox::warning(parent, QStringLiteral("Warning"), text);
}

} // namespace

QString path(const QString &programFolder)
{
    const QString folder = QDir::fromNativeSeparators(programFolder);
    const QString beside = folder + QStringLiteral("/user-manual.pdf");
    if (QFileInfo(beside).isFile())
        return beside;
    // From /usr/bin this leads to a folder under /usr/share/doc.
    const QString installed = QDir::cleanPath(
        folder + QStringLiteral("/../share/doc/ondrel-wave-viewer/user-manual.pdf"));
    if (QFileInfo(installed).isFile())
        return installed;
    // With neither file present a name is still returned, and open() can show it in its "not
    // found" warning.
    return beside;
}

QString path()
{
    return path(QCoreApplication::applicationDirPath());
}

Opener desktopOpener()
{
    return [](const QUrl &url, const Failed &failed) {
        // Qt hands the file to xdg-open and reports only that it started;
        // xdg-open itself says when it found no viewer ("no method
        // available"), by its exit status.
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // On this way the result of openUrl() is all that is known; `failed` is not called.
        if (xdgOpen.isEmpty() || !url.isLocalFile())
            return QDesktopServices::openUrl(url);
        auto *process = new QProcess(QCoreApplication::instance());
        // Messages on standard error must reach readAll() as well, since lastLine() takes the
        // reason from there.
        process->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, failed](QProcess::ProcessError error) {
                             // Only a failed start is handled here, because finished() does not
                             // follow it. After a crash finished() comes too and reports it, so
                             // the operator is told once and the process is released in one place.
                             if (error != QProcess::FailedToStart)
                                 return;
                             failed(process->errorString());
                             process->deleteLater();
                         });
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         process, [process, failed](int code, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit || code != 0) {
                                 QString reason = lastLine(process->readAll());
                                 if (reason.isEmpty())
                                     reason = QStringLiteral("xdg-open: exit status %1").arg(code);
                                 failed(reason);
                             }
                             process->deleteLater();
                         });
        process->start(xdgOpen, {url.toLocalFile()});
        // Means that the start was requested, not that the manual is on screen.
        return true;
    };
}

bool open(const QString &file, QWidget *parent, const Opener &opener)
{
    if (!QFileInfo(file).isFile()) {
        const QString shown = QDir::toNativeSeparators(file);
        MessageBox::warning(
            parent, QStringLiteral("Warning"),
            Texts::pick("找不到使用说明：\n%1", "The user manual was not found:\n%1").arg(shown));
        return false;
    }
    // A viewer that gives up later is reported after the handler that saw
    // it has returned.
    QPointer<QWidget> owner(parent);
    // The call is queued on the application object, not on the parent, so the warning still
    // appears when the parent has been destroyed in the meantime; `owner` is null then.
    const Failed failed = [owner, file](const QString &reason) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, file, reason] { warnNotShown(owner.data(), file, reason); },
            Qt::QueuedConnection);
    };
    // A refusal known at once comes without a reason, so the warning names just the file.
    if (!opener(QUrl::fromLocalFile(file), failed)) {
        warnNotShown(parent, file, QString());
        return false;
    }
    return true;
}

} // namespace UserManual
