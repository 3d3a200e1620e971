/*
 * Shows message boxes modally, unless an installed hook answers in their place. The free show()
 * first tries to renew a box already open and otherwise runs its own, while a SingleBox updates
 * its one dialog when asked again during that dialog's nested event loop.
 */
#include "messagebox.h"

#include "openboxes.h"

#include <QTimer>

namespace
{
MessageBox::Hook &hook()
{
    // Built on first use, so a hook can be set whatever the order of static initialisation.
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
    if (renewOpenBox(request))
        return QMessageBox::Ok;
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    const OpenBoxEntry open(request, &box);
    if (request.autoAcceptMs > 0)
        QTimer::singleShot(request.autoAcceptMs, &box, &QMessageBox::accept);
    box.exec();
    return box.standardButton(box.clickedButton());
}

MessageBox::SingleBox::SingleBox()
{
    expiry.setSingleShot(true);
    expiry.setTimerType(Qt::PreciseTimer);
    QObject::connect(&expiry, &QTimer::timeout, [this] {
        if (!box.isNull())
            box->accept();
    });
}

MessageBox::SingleBox::~SingleBox() = default;

void MessageBox::SingleBox::show(const Request &request)
{
    if (!box.isNull()) {
        // Reached while exec() below is still running: the open box takes the new text, and a
        // positive time restarts its countdown.
        box->setText(request.text);
        if (request.autoAcceptMs > 0)
            expiry.start(request.autoAcceptMs);
        return;
    }
    if (hook()) {
        hook()(request);
        return;
    }
    QMessageBox dialog(request.icon, request.title, request.text, request.buttons, request.parent);
    box = &dialog;
    if (request.autoAcceptMs > 0)
        expiry.start(request.autoAcceptMs);
    dialog.exec();
    // An expiry left running could accept a later box too early.
    expiry.stop();
    box.clear();
}
