#include "setting.h"

#include "magcali.h"
#include "senserdata.h"
#include "ui_setting.h"

#include <QDebug>
#include <QTimerEvent>

Setting::Setting(QWidget *parent) : QWidget(parent), ui(new Ui::Setting)
{
    // The form's set-up also runs its text pass and binds the button slots.
    ui->setupUi(this);

    Port_Avail_Flag = 0;
    listOpenablePorts();

    ui->comboBox_Rate->setCurrentIndex(3);
    qDebug() << tr("界面设定成功！");

    magcali = new Magcali();
    magcali->hide();
    connect(this, &Setting::Signal_formcali, magcali, &Magcali::Slot_FormCali_Function,
            Qt::DirectConnection);

    Timer_ID = startTimer(1000, Qt::CoarseTimer);
}

Setting::~Setting()
{
    // The calibration window lives as long as the page, which lives until the
    // event loop has ended; it goes with the page.
    delete magcali;
    delete ui;
}

QString Setting::pick(const char *chinese, const char *english)
{
    return tr(language_flag == 1 ? english : chinese);
}

void Setting::Slot_Formset_Function()
{
    applyTexts();
}

void Setting::applyTexts()
{
    // Window title, group boxes, labels, buttons and the three lists anew; the
    // lists come back at their first entries. Style sheets, the port list,
    // enabled states and text boxes stay as they are.
    ui->retranslateUi(this);
    for (QComboBox *list : {ui->comboBox_Rate, ui->comboBox_Mode, ui->comboBox_Time})
        list->setCurrentIndex(0);
    if (Port_Open == 1)
        ui->pushButton_Switch->setText(pick("关闭串口", "Close"));
}

void Setting::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != Timer_ID)
        return;
    supervise();
}
