// File > Open: one or more record files of the observation page drawn on its
// plots in place of the live data, each at its own time on one time axis.

#include "debuglog.h"
#include "mainwindow.h"

#include "datafolder.h"
#include "analysismenu.h"
#include "messagebox.h"
#include "recordfileopen.h"
#include "recordfilereader.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "setting.h"
#include "texts.h"
#include "view.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStatusBar>

namespace
{

// The folder the last opened file was in, for the next File > Open.
QString lastOpenFolder;

// The folder File > Open starts in: where the last opened file was, else the
// record folder.
QString openFolder()
{
    if (!lastOpenFolder.isEmpty() && QFileInfo(lastOpenFolder).isDir())
        return lastOpenFolder;
    const QString records = record_folder.isEmpty() ? dataFolder() : record_folder;
    return QFileInfo(records).isDir() ? records : QDir::homePath();
}

// Why each file that is not drawn is left out, one paragraph a file.
QString refusals(const RecordFileSet &set)
{
    QStringList lines;
    for (const RecordFileSet::File &file : set.files) {
        if (file.refused.isEmpty())
            continue;
        const QString name = QDir::toNativeSeparators(file.path);
        if (file.read)
            lines << Texts::pick("%1 不是记录文件（%2）：读取 %3 行，跳过 %4 行。",
                                 "%1 is not a record file (%2): %3 lines read, %4 skipped.")
                         .arg(name, file.refused)
                         .arg(file.lines + 1)
                         .arg(file.skipped + (file.start.isValid() ? 0 : 1));
        else
            lines << Texts::pick("无法打开文件 %1：%2", "Cannot open the file %1: %2")
                         .arg(name, file.refused);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void MainWindow::on_actiondakai_triggered()
{
    const QStringList names =
        QFileDialog::getOpenFileNames(this, Texts::pick("打开文件", "Open File"), openFolder(),
                                      Texts::pick("文本文件(*.txt)", "Text Files(*.txt)"));
    if (names.isEmpty())
        return;
    lastOpenFolder = QFileInfo(names.first()).absolutePath();
    openRecordFiles(this, names);
}

void openRecordFiles(MainWindow *window, const QStringList &names)
{

    // A long read shows its progress after half a second and can be
    // abandoned; the plots keep what they show until every file is read.
    QProgressDialog progress(
        Texts::pick("正在读取 %1", "Reading %1").arg(QDir::toNativeSeparators(names.first())),
        Texts::pick("取消", "Cancel"), 0, 1000, window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);

    RecordFileSet set;
    set.load(names, QDate::currentDate(), [&progress](qint64 done, qint64 total) {
        progress.setValue(int(qMin<qint64>(999, done * 1000 / qMax<qint64>(1, total))));
        return !progress.wasCanceled();
    });
    progress.reset();
    if (set.cancelled)
        return;

    const QString refused = refusals(set);
    if (!set.series) {
        // Nothing to draw: the plots and the sensor stay as they are.
        MessageBox::warning(window, QStringLiteral("Warning"), refused);
        return;
    }

    // The live display and a running recording go on: the file is drawn in
    // place of the live plots until "Back to live".
    window->formview->FilePlot_Start(set.origin, set.dated());
    window->formview->File_Series = set.series;
    window->formview->file_point_count = set.samples();
    qCDebug(odvDebug) << "Record_i" << window->formview->file_point_count;
    window->formview->FilePlot_Show();
    QStringList drawn;
    for (const RecordFileSet::File &file : set.files)
        if (file.read && file.refused.isEmpty())
            drawn << file.path;
    window->formview->showFileBar(drawn);
    AnalysisMenu::recordFilesShown(window, drawn);

    const quint32 skipped = set.skipped();
    window->statusBar()->showMessage(
        skipped == 0
            ? QString()
            : Texts::pick("已跳过 %1 行（不是记录数据）", "%1 lines skipped (not record lines)")
                  .arg(skipped));
    QStringList warnings;
    if (set.cutShort)
        warnings << Texts::pick("一次最多载入 %1 行数据：只显示前 %1 行。",
                                "At most %1 lines are loaded at once: only the first %1 "
                                "lines are shown.")
                        .arg(RecordFile::MaxLoadedLines);
    if (!refused.isEmpty())
        warnings << refused;
    if (!warnings.isEmpty())
        MessageBox::warning(window, QStringLiteral("Warning"), warnings.join(QLatin1Char('\n')));
}
