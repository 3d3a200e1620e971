#include "attidute.h"
#include "ui_attidute.h"

#include "senserdata.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

attidute::attidute(QWidget *parent) : QWidget(parent), ui(new Ui::attidute)
{
    // The form names the widget "attidute" only when it has no name yet; the
    // page's form names its dial "widget" right after this constructor.
    ui->setupUi(this);
}

attidute::~attidute()
{
    delete ui;
}

namespace
{

// The dial's centre, and the radius within which roll and pitch change what
// is drawn: the ball (65 px and its 1 px rim), the rim ticks (60 to 65 px with
// a 3 px square pen, so at most 67.2 px out) and the pitch labels. The outer
// ring (75 px) and the inner disc (70 px) never change.
constexpr int CentreX = 140;
constexpr int CentreY = 75;
constexpr int MovingRadius = 68;

} // namespace

// Called on every gated tick of the observation page. The dial is repainted
// only when a whole-degree value changed; the comparison is made on 8 bits, so
// values 256 degrees apart count as equal.
void attidute::SlotFunction_Attidute()
{
    const int roll = senser_data.Attitude_Roll / 100; // truncates toward zero
    const int pitch = senser_data.Attitude_Pitch / 100;

    if (quint8(roll) == Last_Roll && quint8(pitch) == Last_Pitch)
        return;

    Last_Roll = quint8(roll);
    Last_Pitch = quint8(pitch);
    // Only the square around the ball: the page behind the dial and the parts
    // that never change are painted again there only, the same pixels a whole
    // repaint would give.
    update(CentreX - MovingRadius, CentreY - MovingRadius, 2 * MovingRadius + 1,
           2 * MovingRadius + 1);
}

void attidute::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(CentreX, CentreY);

    const QPen ringPen(QBrush(Qt::gray, Qt::SolidPattern), 1, Qt::DashDotLine, Qt::RoundCap,
                       Qt::RoundJoin);

    // Always the current angles, not the ones the slot last compared.
    const double roll = senser_data.Attitude_Roll / 100;
    const double pitch = senser_data.Attitude_Pitch / 100;

    Draw_OuterRing(painter, ringPen);
    Draw_InnerDisc(painter, ringPen);
    Draw_Horizon(painter, ringPen, roll, pitch);
    Draw_Scale(painter, roll);
}

// Saves the painter state; Draw_Scale restores it.
void attidute::Draw_OuterRing(QPainter &painter, const QPen &ringPen)
{
    painter.save();
    painter.setPen(ringPen);

    QLinearGradient gradient(0, -75, 0, 75);
    gradient.setColorAt(0, Qt::darkGray);
    gradient.setColorAt(1, Qt::lightGray);
    painter.setBrush(gradient);
    painter.drawEllipse(-75, -75, 150, 150);
}

// The reversed gradient of the ring gives the bevel.
void attidute::Draw_InnerDisc(QPainter &painter, const QPen &ringPen)
{
    painter.setPen(ringPen);

    QLinearGradient gradient(0, -70, 0, 70);
    gradient.setColorAt(0, Qt::lightGray);
    gradient.setColorAt(1, Qt::darkGray);
    painter.setBrush(gradient);
    painter.drawEllipse(-70, -70, 140, 140);
}

// The ball: red below, blue above, the boundary 0.8 px per degree of pitch
// below the centre (above it for negative pitch), turned clockwise by roll.
void attidute::Draw_Horizon(QPainter &painter, const QPen &ringPen, double roll, double pitch)
{
    QLinearGradient gradient;
    if (pitch == 0) {
        gradient.setStart(2, 1);
        gradient.setFinalStop(2, -1);
    } else {
        gradient.setStart(2, pitch);
        gradient.setFinalStop(2, -pitch);
    }

    if (pitch >= 0) {
        gradient.setColorAt(0.1, Qt::red);
        gradient.setColorAt(0.11, QColor(0, 160, 230));
        gradient.setColorAt(0.9, Qt::blue);
    } else {
        gradient.setColorAt(0.1, Qt::blue);
        gradient.setColorAt(0.11, Qt::red);
        gradient.setColorAt(0.9, Qt::red);
    }

    painter.rotate(roll);
    painter.setPen(ringPen);
    painter.setBrush(gradient);
    painter.drawEllipse(-65, -65, 130, 130);
}

// Pitch labels turn with the ball; the four rim ticks are turned back by the
// roll so that they stay at the left, right, bottom and top on screen.
void attidute::Draw_Scale(QPainter &painter, double roll)
{
    const float c = std::cos(float(roll / 57.3));
    const float s = std::sin(float(roll / 57.3));

    painter.setPen(
        QPen(QBrush(Qt::white, Qt::SolidPattern), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    painter.drawText(QPoint(-30, -30), QStringLiteral("-- 45 --"));
    painter.drawText(QPoint(-30, 10), QStringLiteral("-- 0° --"));
    painter.drawText(QPoint(-30, 40), QStringLiteral("-- 45 --"));

    painter.drawLine(int(-65 * c), int(65 * s), int(-60 * c), int(60 * s));
    painter.drawLine(int(60 * c), int(-60 * s), int(65 * c), int(-65 * s));
    painter.drawLine(int(60 * s), int(60 * c), int(65 * s), int(65 * c));
    painter.drawLine(int(-60 * s), int(-60 * c), int(-65 * s), int(-65 * c));

    painter.restore();
}
