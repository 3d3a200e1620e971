// Local data recording of the observation page: the record switch, the record
// folder, the record lines of each data step, the file roll-over and the day
// log. Every record line also goes to a journal on the disk, so what was
// recorded survives a crash; record files and log entries that cannot be
// written stay in memory and are tried again at the next roll-over or stop.

#include "debuglog.h"
#include "view.h"
#include "ui_view.h"

#include "datafolder.h"
#include "livesample.h"
#include "looks.h"
#include "messagebox.h"
#include "recordformat.h"
#include "recordkeeper.h"
#include "recordrecovery.h"
#include "sampleclock.h"
#include "senserdata.h"
#include "texts.h"
#include "unsavedrecords.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

RecordKeeper *View::recordKeeper()
{
    if (Record_Keeper == nullptr)
        Record_Keeper = new RecordKeeper(this);
    return Record_Keeper;
}

void View::on_pushButton_Save_clicked()
{
    // Starts in the folder the records go to now (the data folder by default).
    const QString current = record_folder.isEmpty() ? dataFolder() : record_folder;
    const QString chosen = QFileDialog::getExistingDirectory(
        this, Texts::pick("选择记录路径", "Select Record Path"),
        QFileInfo(current).isDir() ? current : QDir::homePath(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog keeps the folder the records go to.
    if (!chosen.isEmpty())
        record_folder = chosen;
    qCDebug(odvDebug) << "save file path" << record_folder;

    if (!chosen.isEmpty())
        MessageBox::information(this, Texts::pick("保存路径", "FILE Dir"),
                                Texts::pick("选择成功", "Selected Successfully"));
    else
        MessageBox::warning(
            this, Texts::translated("View", "警告", "Warning"),
            Texts::translated("View", "请选择路径", "You did not select any dir path."));
}

void View::on_pushButton_Start_clicked()
{
    qCDebug(odvDebug) << "Record_Start_Flag" << Record_Start_Flag;

    if (realtime_display_flag != 1) {
        MessageBox::warning(
            this, Texts::translated("View", "警告", "Warning"),
            Texts::translated("View", "打开“动态波形显示”功能", "push'Dynamic Wave Display'button"),
            QMessageBox::Yes);
        return;
    }

    if (Record_Start_Flag == 1) {
        finishRecording();
        showRecordTrouble();
        MessageBox::information(this, Texts::translated("View", "信息", "message"),
                                Texts::translated("View", "关闭数据记录", "Stop record data"),
                                QMessageBox::Yes);
        return;
    }

    Record_Buffer.clear();
    recordKeeper()->segmentStart = QDateTime();
    Record_Last_Ms = 0;
    Record_Start_Flag = 1;
    Record_Head_Flag = 1;
    senser_data.Record_Enable = 1;
    ui->pushButton_Start->setStyleSheet(Looks::openFace());
    MessageBox::information(this, Texts::translated("View", "信息", "message"),
                            Texts::translated("View", "启动数据记录", "start record data"),
                            QMessageBox::Yes);
}

void View::finishRecording(Unsaved unsaved)
{
    if (Record_Start_Flag != 1)
        return;
    // The samples received so far go in first.
    takeQueuedSamples();
    // Nothing is recorded after the stop, also not while the question about
    // unsaved lines below is open.
    Record_Start_Flag = 0;
    senser_data.Record_Count = 0;
    senser_data.Record_Enable = 0;
    ui->pushButton_Start->setStyleSheet(Looks::closeFace());
    if (result_log_pending == 1) {
        result_log_pending = 0;
        Log_Save();
    }
    Record_Save();
    recordKeeper()->writeLog(record_folder, Record_Buffer);
    // Lines not in a record file are not dropped without the operator's word.
    if (unsaved == Unsaved::Ask)
        settleUnsavedRecords(this, recordKeeper(), record_folder);
    // With everything written the journal is not needed any more; otherwise
    // it keeps what is still to be written for the next start.
    if (recordKeeper()->allWritten())
        recordKeeper()->journal.remove();
}

void View::appendRecordLines(const LiveSample &sample)
{
    if (Record_Start_Flag != 1)
        return;
    RecordKeeper *keeper = recordKeeper();

    // A record file holds one stretch: its header's time and half a second
    // per line give every line's time. After a gap the next file begins.
    if (!Record_Buffer.isEmpty() && Record_Last_Ms != 0 &&
        (sample.newStretch || sample.timeMs - Record_Last_Ms != SampleClock::PeriodMs))
        rollRecordFile();
    Record_Last_Ms = sample.timeMs;

    // Every record file starts with its header.
    QStringList added;
    if (Record_Head_Flag == 1 || Record_Buffer.isEmpty()) {
        const QDateTime taken = QDateTime::fromMSecsSinceEpoch(sample.timeMs);
        qCDebug(odvDebug) << "time" << taken.time();
        added << RecordFormat::headerLine(taken.time());
        Record_Head_Flag = 0;
        if (Record_Buffer.isEmpty())
            keeper->segmentStart = taken;
    }
    added << RecordFormat::dataLine(sample.height, sample.cycle, sample.heading, sample.rtHeading);
    Record_Buffer << added;

    // The journal starts each file's lines with the date and time of its first.
    QStringList journalLines = added;
    if (Record_Buffer.size() == added.size())
        journalLines.prepend(JournalFormat::markerLine(keeper->segmentStart));
    keeper->rememberFolder(record_folder);
    const bool journalled = keeper->journal.append(
        record_folder, journalLines, [&]() { return keeper->journalContent(Record_Buffer); });
    keeper->noteJournal(journalled);
    tellRecordTrouble();
}

void View::rollRecordFile()
{
    Record_Save();
    recordKeeper()->writeLog(record_folder, Record_Buffer);
}

void View::checkRecordRollover()
{
    if (Record_Start_Flag != 1)
        return;
    // A result's log entry goes to the journal before anything else is
    // written, and to the day log after the roll-over it may bring.
    const bool result = result_log_pending == 1;
    if (result) {
        result_log_pending = 0;
        Log_Save();
    }
    if (senser_data.Record_Count >= senser_data.DataRecord_Times) {
        qCDebug(odvDebug) << "record times" << senser_data.Record_Count
                          << senser_data.DataRecord_Times;
        rollRecordFile();
        senser_data.Record_Count = 0;
    } else if (result) {
        recordKeeper()->writeLog(record_folder, Record_Buffer);
    }
    tellRecordTrouble();
}

void View::Record_Save()
{
    // Files that could not be written before go first, then the buffer. A
    // stop before any data step still gives its (empty) file.
    const WriteOutcome outcome =
        recordKeeper()->saveFiles(record_folder, QDateTime::currentDateTime(), Record_Buffer);
    if (outcome.ok) {
        Record_Last_File = outcome.path;
        Record_Last_File_Lines = dataLines(Record_Buffer);
    }
    Record_Buffer.clear();
    Record_Head_Flag = 1;
}

void View::Log_Save()
{
    const QDateTime now = QDateTime::currentDateTime();
    recordKeeper()->addLogEntry(record_folder, {now, RecordFormat::logEntry(now, last_result_text)},
                                Record_Buffer);
}

void View::tellRecordTrouble()
{
    // Raised inside the tick: shown once it has returned, so ticks, plots and
    // recording go on while the box is open.
    if (Record_Trouble_Due || !recordKeeper()->hasMessages())
        return;
    Record_Trouble_Due = true;
    QTimer::singleShot(0, this, [this]() {
        Record_Trouble_Due = false;
        showRecordTrouble();
    });
}

void View::showRecordTrouble()
{
    for (const QString &text : recordKeeper()->takeMessages())
        MessageBox::warning(this, QStringLiteral("Warning"), text);
}

void View::recoverRecordJournals()
{
    QStringList folders = journalFolders(journalFolderList());
    folders.prepend(record_folder.isEmpty() ? dataFolder() : record_folder);
    const RecoveryReport report = recoverJournals(folders);

    // Folders that still hold a journal stay listed for the next start.
    QStringList still;
    for (const QString &journal : report.kept)
        still << QDir::cleanPath(QFileInfo(journal).absolutePath());
    still.removeDuplicates();
    still.removeAll(QDir::cleanPath(dataFolder()));
    keepJournalFolders(journalFolderList(), still);

    QStringList written;
    for (const QString &path : report.written)
        written << QDir::toNativeSeparators(path);
    if (!written.isEmpty())
        MessageBox::information(
            this, Texts::pick("信息", "message"),
            Texts::pick("上次的数据记录没有正常结束，记录的数据已保存到：\n%1",
                        "A recording did not end normally; what it recorded was saved to:\n%1")
                .arg(written.join(QLatin1Char('\n'))));
    for (const WriteOutcome &failure : report.failures)
        MessageBox::warning(
            this, QStringLiteral("Warning"),
            Texts::pick("无法写入 %1：%2\n未完成的数据记录保留在记录日志中，下次启动时再试。",
                        "Cannot write %1: %2\nThe unfinished recording stays in its journal and is "
                        "tried again at the next start.")
                .arg(QDir::toNativeSeparators(failure.path), writeProblem(failure)));
}
