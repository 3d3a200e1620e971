#pragma once

// Every message box of the program goes through here. By default a box is a
// modal QMessageBox; the fuzzing harness replaces it with a hook that returns
// at once, because nobody is there to press its buttons.

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace MessageBox
{

struct Request {
    QWidget *parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    int autoAcceptMs = 0; // > 0: accepted by itself after this long
};

using Hook = std::function<QMessageBox::StandardButton(const Request &)>;
void setHook(Hook hook);

// The least width of a box titled `title`, its title bar drawn in a font of
// `metrics`: the title whole beside the title bar's icon and buttons.
int titleWidth(const QString &title, const QFontMetrics &metrics);

// Shows the box modally and returns the button pressed.
QMessageBox::StandardButton show(const Request &request);

inline QMessageBox::StandardButton
information(QWidget *parent, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return show({parent, QMessageBox::Information, title, text, buttons, 0});
}

inline QMessageBox::StandardButton
question(QWidget *parent, const QString &title, const QString &text,
         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No)
{
    return show({parent, QMessageBox::Question, title, text, buttons, 0});
}

inline QMessageBox::StandardButton warning(QWidget *parent, const QString &title,
                                           const QString &text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return show({parent, QMessageBox::Warning, title, text, buttons, 0});
}

// A box of which at most one is open: a request while it is open changes the
// open box's text and starts its auto-accept time again instead of opening a
// second box inside the first one's event loop.
class SingleBox
{
public:
    SingleBox();
    ~SingleBox();
    SingleBox(const SingleBox &) = delete;
    SingleBox &operator=(const SingleBox &) = delete;

    void show(const Request &request);
    bool isOpen() const { return !box.isNull(); }
    QMessageBox *openBox() const { return box.data(); }
    // Milliseconds until the open box accepts itself; -1 when none is open.
    int remainingMs() const { return isOpen() && expiry.isActive() ? expiry.remainingTime() : -1; }

private:
    QPointer<QMessageBox> box;
    QTimer expiry;
};

} // namespace MessageBox
