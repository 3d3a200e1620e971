#include "about.h"

#include "ui_about.h"

#include <QIcon>

about::about(QWidget *parent) : QWidget(parent), ui(new Ui::about)
{
    setWindowFlags(Qt::Window);
    setWindowIcon(QIcon(QStringLiteral(":/wave-icon.ico")));
    ui->setupUi(this);
}

about::~about()
{
    delete ui;
}
