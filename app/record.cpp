#include "record.h"

#include "messagebox.h"
#include "recordcount.h"
#include "senserdata.h"
#include "texts.h"
#include "ui_record.h"
#include "debuglog.h"

#include <QDebug>
#include "resourceinit.h"

#include <QIcon>
#include <QLabel>

record::record(QWidget *parent) : QWidget(parent), ui(new Ui::record)
{
    setWindowFlags(Qt::Window);
    setWindowIcon(programIcon());
    ui->setupUi(this);
    // Says that a count was taken (or why not) under the button.
    Status_Label = new QLabel(this);
    Status_Label->setObjectName(QStringLiteral("label_Status"));
    Status_Label->setTextFormat(Qt::PlainText);
    Status_Label->setWordWrap(true);
    ui->verticalLayout->addWidget(Status_Label);
}

record::~record()
{
    delete ui;
}

void record::DataRecord_Show(quint8 count)
{
    ui->textEdit->clear();
    count_text = QString::number(count);
    ui->textEdit->append(count_text);
}

void record::on_pushButton_clicked()
{
    // A count from 1 to 255 is stored; anything else is refused with a word,
    // and the count that held goes on holding. The box keeps the entry so
    // that it can be put right.
    const RecordCount::Entry entry = RecordCount::parse(ui->textEdit->toPlainText());
    if (!entry.accepted) {
        qCDebug(odvDebug) << "record count refused" << ui->textEdit->toPlainText();
        Status_Label->clear();
        MessageBox::warning(this, QStringLiteral("Warning"),
                            RecordCount::refusal(Texts::english(), senser_data.DataRecord_Times));
        return;
    }
    senser_data.DataRecord_Times = entry.count;
    qCDebug(odvDebug) << "senser_data.DataRecord_Times" << entry.count;
    // The box shows the count that now holds.
    DataRecord_Show(entry.count);
    Status_Label->setText(
        Texts::pick("已设置：每个记录文件 %1 次观测", "Set: %1 observations a record file")
            .arg(entry.count));
    emit Signal_record();
}

void record::Slot_Formrecord_Function()
{
    // Title, labels and button anew; the text box keeps what it holds.
    const QString typed = ui->textEdit->toPlainText();
    ui->retranslateUi(this);
    Status_Label->clear();
    if (ui->textEdit->toPlainText() != typed)
        ui->textEdit->setPlainText(typed);
}
