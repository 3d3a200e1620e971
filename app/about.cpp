/*
 * Sets up the form as a window of its own, even with a parent.
 */
#include "about.h"

#include "ui_about.h"

#include "resourceinit.h"

#include <QIcon>

about::about(QWidget *parent) : QWidget(parent), ui(new Ui::about)
{
    setWindowFlags(Qt::Window);
    setWindowIcon(programIcon());
    ui->setupUi(this);
}

about::~about()
{
    delete ui;
}
