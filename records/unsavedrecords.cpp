/*
 * Asks the operator what to do with record lines the keeper could not write, and repeats the
 * question until none are left, they are discarded, or the box ends without an answer. The keeper
 * holds the lines and does the writing; the loop here only picks the target folder and reads back
 * the count and the reason.
 */
#include "unsavedrecords.h"

#include "recordkeeper.h"
#include "texts.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QString unsavedRecordsText(int lines, const QString &reason)
{
    // The reason is filled in last, so a percent sign in it is not taken for a placeholder.
    return Texts::pick("有 %1 行记录数据没有保存到记录文件（%2）。\n"
                       "请另选文件夹、重试，或丢弃这些数据。",
                       "%1 recorded lines are not saved in a record file (%2).\n"
                       "Choose another folder, try again, or discard them.")
        .arg(lines)
        .arg(reason);
}

bool settleUnsavedRecords(QWidget *parent, RecordKeeper *keeper, const QString &folder,
                          const std::function<QString()> &chooseFolder)
{
    QString reason = keeper->lastProblem();
    while (keeper->unsavedLines() > 0) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                        unsavedRecordsText(keeper->unsavedLines(), reason),
                        QMessageBox::Open | QMessageBox::Retry | QMessageBox::Discard, parent);
        box.button(QMessageBox::Open)->setText(Texts::pick("另选文件夹…", "Another Folder…"));
        box.button(QMessageBox::Retry)->setText(Texts::pick("重试", "Try Again"));
        box.button(QMessageBox::Discard)->setText(Texts::pick("丢弃", "Discard"));
        box.setDefaultButton(QMessageBox::Retry);
        box.setEscapeButton(QMessageBox::Retry); // closing the box drops nothing
        box.exec();
        // Ended without an answer: the program is ending from outside (a
        // signal ended every event loop). The lines stay in the journal.
        if (box.clickedButton() == nullptr)
            return true;
        const auto answer = box.standardButton(box.clickedButton());
        if (answer == QMessageBox::Discard) {
            keeper->discardUnsaved();
            return false;
        }
        // Set afresh in each round: after a failed attempt in another folder, Try Again goes back
        // to the recording's own folder.
        QString target = folder;
        if (answer == QMessageBox::Open) {
            target = chooseFolder ? chooseFolder()
                                  : QFileDialog::getExistingDirectory(
                                        parent, Texts::pick("选择保存路径", "Select Record Path"),
                                        folder, QFileDialog::ShowDirsOnly);
            // Cancelling the folder choice writes nothing and asks the same question again.
            if (target.isEmpty())
                continue;
        }
        // The result is not needed, since the loop condition counts again. If segments of 40 and
        // 60 lines wait and only the first can be written, the next question speaks of 60 lines
        // and the new reason.
        keeper->retryUnsaved(target, QDateTime::currentDateTime());
        reason = keeper->lastProblem();
    }
    return true;
}
