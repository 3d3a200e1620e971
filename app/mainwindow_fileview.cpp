// File > Open: a record file of the observation page drawn on its plots in
// place of the live data.

#include "mainwindow.h"

#include "analysismenu.h"
#include "messagebox.h"
#include "recordfilereader.h"
#include "senserdata.h"
#include "setting.h"
#include "view.h"

#include <QDebug>
#include <QFileDialog>
#include <QProgressDialog>

void MainWindow::on_actiondakai_triggered()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Open File"), QStringLiteral("."),
                                                      tr("Text Files(*.txt)"));
    if (name.isEmpty())
        return;

    RecordFileReader reader;
    QString reason;
    if (!reader.open(name, &reason)) {
        // Nothing is read: the plots and the sensor stay as they are.
        MessageBox::warning(this, QStringLiteral("Warning"),
                            language_flag == 1
                                ? QStringLiteral("Cannot open the file %1: %2").arg(name, reason)
                                : QStringLiteral("无法打开文件 %1：%2").arg(name, reason));
        return;
    }

    // A long file shows its progress after half a second and can be
    // abandoned; the plots keep what they show until the whole file is read.
    QProgressDialog progress(language_flag == 1 ? QStringLiteral("Reading %1").arg(name)
                                                : QStringLiteral("正在读取 %1").arg(name),
                             language_flag == 1 ? QStringLiteral("Cancel") : QStringLiteral("取消"),
                             0, 1000, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    const qint64 size = qMax<qint64>(1, reader.size());
    while (reader.readSome()) {
        progress.setValue(int(qMin<qint64>(999, reader.position() * 1000 / size)));
        if (progress.wasCanceled())
            return;
    }
    progress.reset();

    formview->FilePlot_Start(reader.startTime());
    formsetting->RealDis_Stop();
    formview->file_point_count = 0;
    for (int k = 0; k < 4; ++k)
        file_points[k].swap(reader.series[k]);
    formview->file_point_count = reader.lineCount();

    qDebug() << "Record_i" << formview->file_point_count;
    formview->FilePlot_Show();
    AnalysisMenu::recordFilesShown(this, {name});
}
