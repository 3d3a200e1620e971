#include "record.h"

#include "languageconfig.h"
#include "senserdata.h"
#include "ui_record.h"
#include "debuglog.h"

#include <QDebug>
#include <QIcon>

record::record(QWidget *parent) : QWidget(parent), ui(new Ui::record)
{
    setWindowFlags(Qt::Window);
    setWindowIcon(QIcon(QStringLiteral(":/wave-icon.ico")));
    ui->setupUi(this);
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
    // Empty, non-numeric, zero and negative entries give 2; entries above 255
    // give 255, the largest count an 8-bit field holds.
    const int number = LanguageConfig::parseCount(ui->textEdit->toPlainText().toLatin1(), 0);
    const quint8 count = number <= 0 ? 2 : quint8(number);
    senser_data.DataRecord_Times = count;
    qCDebug(odvDebug) << "senser_data.DataRecord_Times" << count;
    // The box shows the count that now holds.
    DataRecord_Show(count);
    emit Signal_record();
}

void record::Slot_Formrecord_Function()
{
    // Title, labels and button anew; the text box keeps what it holds.
    const QString typed = ui->textEdit->toPlainText();
    ui->retranslateUi(this);
    if (ui->textEdit->toPlainText() != typed)
        ui->textEdit->setPlainText(typed);
}
