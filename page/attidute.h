#pragma once

// The attitude dial of the observation page: an artificial horizon turned by
// the sensor's roll and shifted by its pitch.

#include <QWidget>

namespace Ui
{
class attidute;
}
class QPainter;
class QPen;

class attidute : public QWidget
{
    Q_OBJECT

public:
    explicit attidute(QWidget *parent = nullptr);
    ~attidute() override;

    quint8 Last_Roll = 0;
    quint8 Last_Pitch = 0;

public slots:
    void SlotFunction_Attidute();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Draw_OuterRing(QPainter &painter, const QPen &ringPen);
    void Draw_InnerDisc(QPainter &painter, const QPen &ringPen);
    void Draw_Horizon(QPainter &painter, const QPen &ringPen, double roll, double pitch);
    void Draw_Scale(QPainter &painter, double roll);

    Ui::attidute *ui = nullptr;
};
