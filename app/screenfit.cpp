#include "screenfit.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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

namespace
{

// The room the window manager's decorations take, as the window system knows
// it now. The widget's own frameGeometry() learns of a new frame only with
// the next move or resize of the window, which may never come.
QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

QSize frameSize(const QMargins &margins)
{
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

} // namespace

void fitWindowToScreen(QWidget *window)
{
    QScreen *screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || window->isMaximized() || window->isFullScreen())
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = frameMargins(window);
    const QSize frame = frameSize(margins);
    const QSize size = fittedWindowSize(window->size(),
                                        window->minimumSizeHint().expandedTo(window->minimumSize()),
                                        frame, available);
    if (size != window->size())
        window->resize(size);
    const QPoint corner = window->windowHandle() != nullptr
                              ? window->windowHandle()->frameGeometry().topLeft()
                              : window->frameGeometry().topLeft();
    QRect frameRect(corner, size + frame);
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

// How long after showing the frame is looked at besides the window's events:
// a window manager under load may set the frame after the window's last move
// or resize, and nothing tells the window of it then.
const int SettleMs = 60000;
const int LookEveryMs = 250;

// Watches a window's frame; a new frame size (the window manager's
// decorations arriving or changing) fits the window once more. Moves and
// resizes by the operator leave the frame as it is and are not undone.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) : QObject(window), window(window)
    {
        look.setInterval(LookEveryMs);
        connect(&look, &QTimer::timeout, this, [this] {
            if (sinceShown.elapsed() > SettleMs || !this->window->isVisible())
                look.stop();
            else
                check();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && (event->type() == QEvent::Show || event->type() == QEvent::Move ||
                                  event->type() == QEvent::Resize)) {
            if (event->type() == QEvent::Show) {
                sinceShown.start();
                look.start();
            }
            // After the event: the window's geometry is settled then.
            QMetaObject::invokeMethod(this, &FrameWatch::check, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void check()
    {
        if (!window->isVisible())
            return;
        const QSize frame = frameSize(frameMargins(window));
        if (fitted && frame == lastFrame)
            return;
        fitted = true;
        lastFrame = frame;
        fitWindowToScreen(window);
    }

    QWidget *window;
    QSize lastFrame;
    bool fitted = false;
    QTimer look;
    QElapsedTimer sinceShown;
};

} // namespace

void keepWindowOnScreen(QWidget *window)
{
    window->installEventFilter(new FrameWatch(window));
}
