/*
 * Paints the compass calibration window from the shared magcali_step and magcali_count whenever
 * Setting emits its signal. Step 1 fills the bar and locks the button, steps 2 and 3 tell the
 * outcome and unlock it. Closing, once confirmed, sets the shared values back to zero.
 */
#include "magcali.h"

#include "messagebox.h"
#include "senserdata.h"
#include "texts.h"
#include "ui_magcali.h"
#include "debuglog.h"

#include <QDebug>

Magcali::Magcali(QWidget *parent) : QWidget(parent), ui(new Ui::Magcali)
{
    // Also connects on_pushButton_clicked by name: renaming the slot or the button loses the
    // connection without a compile error.
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Mag-Calibration"));
    ui->progressBar->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background-color: rgb( 80,255,60) }"));
    ui->progressBar->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui->progressBar->setInvertedAppearance(false);
}

Magcali::~Magcali()
{
    delete ui;
}

void Magcali::Slot_FormCali_Function()
{
    switch (magcali_step) {
    case 1:
        qCDebug(odvDebug) << "magcali_step 1";
        // 1.67 % a second reaches 100 at the 60th second; later values lie
        // beyond the bar's range and leave it full.
        ui->progressBar->setValue(int(magcali_count * 1.67));
        ui->label_5->setText(
            Texts::pick("开始校准，转动传感器", "Calibrate Start,Rotate ODV Device"));
        // Stays locked until step 2 or 3 arrives, so the window's button cannot reset a running
        // calibration.
        ui->pushButton->setEnabled(false);
        break;
    case 2:
        qCDebug(odvDebug) << "magcali_step 2";
        ui->label_5->setText(Texts::pick("校准成功", "Calibrate Successfully"));
        // Done: the bar full, whenever the sensor said so.
        ui->progressBar->setValue(ui->progressBar->maximum());
        ui->pushButton->setEnabled(true);
        break;
    case 3:
        qCDebug(odvDebug) << "magcali_step 3";
        ui->label_5->setText(Texts::pick("校准失败", "Calibrate Failed"));
        ui->pushButton->setEnabled(true);
        break;
    // Step 0, as closing leaves it, changes nothing on the window.
    default:
        break;
    }
}

void Magcali::on_pushButton_clicked()
{
    const QMessageBox::StandardButton answer =
        MessageBox::question(this, QStringLiteral("Warning"),
                             Texts::pick("是否关闭当前页面?", "Close the Mag-Calibration window?"),
                             QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Only hidden, since Setting owns the window and deletes it with the page.
    hide();
    magcali_step = 0;
    magcali_count = 0;
    magcali_running = 0;
}
