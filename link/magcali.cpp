// Placeholder: the calibration window's behaviour is written next.
#include "magcali.h"

#include "ui_magcali.h"

Magcali::Magcali(QWidget *parent) : QWidget(parent), ui(new Ui::Magcali)
{
    ui->setupUi(this);
}

Magcali::~Magcali()
{
    delete ui;
}

void Magcali::Slot_FormCali_Function() {}
void Magcali::on_pushButton_clicked() {}
