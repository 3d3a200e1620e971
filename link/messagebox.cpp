#include "messagebox.h"

#include <QTimer>

namespace
{
MessageBox::Hook &hook()
{
    static MessageBox::Hook instance;
    return instance;
}
} // namespace

void MessageBox::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}

QMessageBox::StandardButton MessageBox::show(const Request &request)
{
    if (hook())
        return hook()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    if (request.autoAcceptMs > 0)
        QTimer::singleShot(request.autoAcceptMs, &box, &QMessageBox::accept);
    box.exec();
    return box.standardButton(box.clickedButton());
}
