#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QSize fittedWindowSize(const QSize &wanted, const QSize &minimum, const QSize &frame,
                       const QRect &available)
{
    if (!available.isValid())
        return wanted;
    const int width = std::min(wanted.width(), available.width() - frame.width());
    const int height = std::min(wanted.height(), available.height() - frame.height());
    return QSize(std::max(width, minimum.width()), std::max(height, minimum.height()));
}

void fitWindowToScreen(QWidget *window)
{
    QScreen *screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || window->isMaximized() || window->isFullScreen())
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize size = fittedWindowSize(window->size(),
                                        window->minimumSizeHint().expandedTo(window->minimumSize()),
                                        frame, available);
    if (size != window->size())
        window->resize(size);
    QRect frameRect(window->frameGeometry().topLeft(), size + frame);
    if (!available.contains(frameRect)) {
        frameRect.moveLeft(
            std::max(available.left(),
                     std::min(frameRect.left(), available.right() - frameRect.width() + 1)));
        frameRect.moveTop(
            std::max(available.top(),
                     std::min(frameRect.top(), available.bottom() - frameRect.height() + 1)));
        window->move(frameRect.topLeft());
    }
}
