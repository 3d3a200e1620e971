#pragma once

// The compass calibration window: asks the operator to turn the sensor, fills
// its bar second by second and tells the outcome.

#include <QWidget>

namespace Ui
{
class Magcali;
}

class Magcali : public QWidget
{
    Q_OBJECT

public:
    explicit Magcali(QWidget *parent = nullptr);
    ~Magcali() override;

    Ui::Magcali *ui = nullptr;

public slots:
    void Slot_FormCali_Function();
    void on_pushButton_clicked();
};
