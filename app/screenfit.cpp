#include "screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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

namespace
{

// Watches a window's frame; a new frame size (the window manager's
// decorations arriving or changing) fits the window once more. Moves and
// resizes by the operator leave the frame as it is and are not undone.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) : QObject(window), window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && (event->type() == QEvent::Show || event->type() == QEvent::Move ||
                                  event->type() == QEvent::Resize)) {
            const QSize frame = window->frameGeometry().size() - window->geometry().size();
            if (!fitted || frame != lastFrame) {
                fitted = true;
                lastFrame = frame;
                // After the event: the window's geometry is settled then.
                QPointer<QWidget> target(window);
                QMetaObject::invokeMethod(
                    this,
                    [target] {
                        if (target != nullptr && target->isVisible())
                            fitWindowToScreen(target);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QWidget *window;
    QSize lastFrame;
    bool fitted = false;
};

} // namespace

void keepWindowOnScreen(QWidget *window)
{
    window->installEventFilter(new FrameWatch(window));
}
