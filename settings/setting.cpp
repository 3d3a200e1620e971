#include "setting.h"

#include "linkwatch.h"
#include "magcali.h"
#include "texts.h"
#include "ui_setting.h"
#include "debuglog.h"

#include <QDateTime>
#include <QDebug>
#include <QTimerEvent>

Setting::Setting(QWidget *parent) : QWidget(parent), ui(new Ui::Setting)
{
    // The form's set-up also runs its text pass and binds the button slots.
    ui->setupUi(this);

    Port_Avail_Flag = 0;
    listOpenablePorts();
    // Without a link the command buttons have nothing to talk to.
    setCommandButtonsEnabled(false);

    ui->comboBox_Rate->setCurrentIndex(3);
    qCDebug(odvDebug) << tr("界面设定成功！");

    magcali = new Magcali();
    // An open calibration window does not keep the program running once the
    // main window is closed.
    magcali->setAttribute(Qt::WA_QuitOnClose, false);
    magcali->hide();
    connect(this, &Setting::Signal_formcali, magcali, &Magcali::Slot_FormCali_Function,
            Qt::DirectConnection);

    Timer_ID = startTimer(1000, Qt::CoarseTimer);
}

Setting::~Setting()
{
    // A watcher among the page's children is deleted after this body has run:
    // it forgets the page now.
    setLinkWatch(nullptr);
    // The calibration window lives as long as the page, which lives until the
    // event loop has ended; it goes with the page.
    delete magcali;
    delete ui;
}

QString Setting::pick(const char *chinese, const char *english)
{
    return Texts::translated("Setting", chinese, english);
}

void Setting::setLinkWatch(LinkWatch *watch)
{
    if (watch == Link_Watch)
        return;
    if (Link_Watch != nullptr)
        Link_Watch->watched = nullptr;
    if (watch != nullptr && watch->watched != nullptr)
        watch->watched->setLinkWatch(nullptr); // one page per watcher
    Link_Watch = watch;
    if (watch != nullptr)
        watch->watched = this;
}

void Setting::Slot_Formset_Function()
{
    applyTexts();
}

void Setting::applyTexts()
{
    // Window title, group boxes, labels, buttons and the three lists anew. The
    // lists keep their selections: the baud rate is the link's, the mode and
    // the time source the operator's. Style sheets, the port list, enabled
    // states and text boxes stay as they are.
    QComboBox *const lists[] = {ui->comboBox_Rate, ui->comboBox_Mode, ui->comboBox_Time};
    int selected[3];
    for (int i = 0; i < 3; ++i)
        selected[i] = lists[i]->currentIndex();
    ui->retranslateUi(this);
    for (int i = 0; i < 3; ++i)
        lists[i]->setCurrentIndex(selected[i]);
    if (Port_Open == 1)
        showSwitchLabel(LinkShown::Open);
    if (Link_Watch != nullptr)
        Link_Watch->applyTexts();
}

void Setting::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == Live_Hold_Timer.timerId())
        queueStamped(Live_Clock.releaseDue(QDateTime::currentMSecsSinceEpoch()));
    if (event->timerId() != Timer_ID)
        return;
    supervise();
}
