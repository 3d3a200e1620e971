// What the operator looks for at a glance on the observation page: how old
// the last good live frame is (in a warning colour once it is late; the
// Communication lamp turns red then, it is not left green), and the state of
// the recording (the record folder, the last file written and its lines, the
// lines held in memory until the next file, the free disk).

#include "view.h"
#include "ui_view.h"

#include "quietupdate.h"
#include "recordkeeper.h"
#include "senserdata.h"
#include "statusrules.h"
#include "texts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>

#include "datafolder.h"

namespace
{

QLabel *smallLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font: 8pt \"Arial Unicode MS\";"));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

int View::dataLines(const QStringList &lines)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const QString &line) { return line.contains(QLatin1Char(',')); }));
}

namespace
{

QString gigabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0 * 1024.0), 'f', 1);
}

} // namespace

void View::makeIndicators()
{
    Frame_Age_Label = smallLabel(ui->groupBox_5, "label_FrameAge");
    ui->gridLayout->addWidget(Frame_Age_Label, ui->gridLayout->rowCount(), 0, 1, -1);
    Record_State_Label = smallLabel(ui->groupBox_6, "label_RecordState");
    Record_State_Label->setWordWrap(true);
    ui->verticalLayout_2->addWidget(Record_State_Label);
    showIndicators();
}

qint64 View::frameAgeMs() const
{
    if (Last_Frame_Ms == 0)
        return -1;
    return qMax<qint64>(0, QDateTime::currentMSecsSinceEpoch() - Last_Frame_Ms);
}

void View::showIndicators()
{
    if (Frame_Age_Label == nullptr)
        return;
    const qint64 age = frameAgeMs();
    const bool late = link_open_flag == 1 && (age < 0 || age > FrameLateMs);
    QString ageText;
    if (link_open_flag != 1)
        ageText = Texts::pick("最后一帧：未连接", "Last frame: no link");
    else if (age < 0)
        ageText = Texts::pick("最后一帧：尚无", "Last frame: none yet");
    else
        ageText = Texts::pick("最后一帧：%1 秒前", "Last frame: %1 s ago")
                      .arg(QString::number(double(age) / 1000.0, 'f', 1));
    QuietUpdate::setTextIfChanged(Frame_Age_Label, ageText);
    QuietUpdate::setStyleSheetIfChanged(
        Frame_Age_Label, late && realtime_display_flag == 1
                             ? QStringLiteral("font: bold 8pt \"Arial Unicode MS\"; color: white; "
                                              "background-color: rgb(220, 90, 0);")
                             : QStringLiteral("font: 8pt \"Arial Unicode MS\";"));

    // A lamp lit green by a frame long ago does not stay green.
    if (Lamps_Lit && link_open_flag == 1 && (age < 0 || age > FrameLateMs))
        QuietUpdate::setStyleSheetIfChanged(ui->label_Comm,
                                            StatusRules::lampStyle(StatusRules::Lamp::Red));

    QuietUpdate::setTextIfChanged(Record_State_Label, recordStateText());
}

QString View::recordStateText()
{
    const QString folder = record_folder.isEmpty() ? dataFolder() : record_folder;
    QStorageInfo disk(QFileInfo(folder).exists() ? folder : QDir::homePath());
    const QString free = disk.isValid() ? gigabytes(disk.bytesAvailable()) : QStringLiteral("?");
    Record_State_Label->setToolTip(QDir::toNativeSeparators(folder));
    if (Record_Start_Flag != 1)
        return Texts::pick("未记录 · 磁盘剩余 %1 GB", "Not recording · free disk %1 GB").arg(free);
    const int inMemory =
        dataLines(Record_Buffer) + (Record_Keeper != nullptr ? Record_Keeper->unsavedLines() : 0);
    QString text = Texts::pick("记录中：内存中 %1 行 · 磁盘剩余 %2 GB",
                               "Recording: %1 lines in memory · free disk %2 GB")
                       .arg(inMemory)
                       .arg(free);
    if (!Record_Last_File.isEmpty())
        text += Texts::pick("\n上一个文件：%1（%2 行）", "\nLast file: %1 (%2 lines)")
                    .arg(QFileInfo(Record_Last_File).fileName())
                    .arg(Record_Last_File_Lines);
    return text;
}
