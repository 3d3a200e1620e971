/*
 * Centres a window, with its frame, over the owner's top-level window, after fitting its size to
 * that window's screen.
 */
#include "windowplace.h"

#include <QScreen>
#include <QWidget>

QPoint centredTopLeft(const QRect &owner, const QSize &frame, const QRect &available)
{
    QPoint corner(owner.x() + (owner.width() - frame.width()) / 2,
                  owner.y() + (owner.height() - frame.height()) / 2);
    // Owner x 900, width 300, frame 400: centred at 850, held to 600 on an area 0 to 1000. The
    // outer qMax lets the left edge win when the frame is too wide.
    corner.setX(qMax(available.left(),
                     qMin(corner.x(), available.left() + available.width() - frame.width())));
    corner.setY(qMax(available.top(),
                     qMin(corner.y(), available.top() + available.height() - frame.height())));
    return corner;
}

void placeOver(QWidget *window, const QWidget *owner)
{
    if (window == nullptr || owner == nullptr || window->isVisible())
        return;
    const QWidget *top = owner->window();
    const QScreen *screen = top->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is known only once shown: the owner's tells.
    const QSize decoration =
        top->isVisible() ? top->frameGeometry().size() - top->geometry().size() : QSize(0, 0);
    QSize inside = window->size();
    // The minimum size comes last, so it outranks the screen's room.
    inside = inside.boundedTo(available.size() - decoration).expandedTo(window->minimumSize());
    if (inside != window->size())
        window->resize(inside);
    // A hidden owner has no useful position, so the screen's area stands in.
    const QRect ownerFrame = top->isVisible() ? top->frameGeometry() : available;
    window->move(centredTopLeft(ownerFrame, inside + decoration, available));
}
