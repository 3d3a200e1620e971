#include "messagebox.h"

#include "openboxes.h"

#include <QGridLayout>
#include <QSpacerItem>
#include <QTimer>

namespace
{
MessageBox::Hook &hook()
{
    static MessageBox::Hook instance;
    return instance;
}

// A box is as wide as its text and buttons; a short text ("同步成功") makes it
// narrower than its title, which the window manager then cuts to "..." or
// "M... ge". A row that cannot shrink below the title's width, with room for
// the title bar's icon and buttons, keeps the title whole.
void keepTitleWhole(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (grid == nullptr)
        return;
    QFont font = box.font();
    font.setBold(true);
    const int width = MessageBox::titleWidth(box.windowTitle(), QFontMetrics(font));
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

int MessageBox::titleWidth(const QString &title, const QFontMetrics &metrics)
{
    // The title bar's icon and its three buttons take about eight text
    // heights; the title is given a fifth more than its width for the window
    // manager's own font.
    return metrics.horizontalAdvance(title) * 6 / 5 + metrics.height() * 8;
}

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
    keepTitleWhole(box);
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
    keepTitleWhole(dialog);
    box = &dialog;
    if (request.autoAcceptMs > 0)
        expiry.start(request.autoAcceptMs);
    dialog.exec();
    expiry.stop();
    box.clear();
}
