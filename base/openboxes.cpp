#include "openboxes.h"

#include <QHash>
#include <QPointer>

namespace
{

QHash<QString, QPointer<QMessageBox>> &openBoxes()
{
    static QHash<QString, QPointer<QMessageBox>> boxes;
    return boxes;
}

// Notices only: a question's answer belongs to the one who asked it. A kind
// is the window that says it, the icon and the title: the link's warnings do
// not take the place of a recording's or a file's.
QString kindOf(const MessageBox::Request &request)
{
    const auto buttons = request.buttons;
    if (buttons != QMessageBox::Ok && buttons != QMessageBox::NoButton)
        return QString();
    return QString::number(quintptr(request.parent), 16) + QLatin1Char('|') +
           QString::number(int(request.icon)) + QLatin1Char('|') + request.title;
}

} // namespace

bool MessageBox::renewOpenBox(const Request &request)
{
    const QString kind = kindOf(request);
    if (kind.isEmpty())
        return false;
    const QPointer<QMessageBox> box = openBoxes().value(kind);
    if (box.isNull())
        return false;
    box->setText(request.text);
    return true;
}

bool MessageBox::closeOpenBox(const Request &request)
{
    const QString kind = kindOf(request);
    if (kind.isEmpty())
        return false;
    const QPointer<QMessageBox> box = openBoxes().value(kind);
    if (box.isNull() || box->text() != request.text)
        return false;
    box->accept();
    return true;
}

MessageBox::OpenBoxEntry::OpenBoxEntry(const Request &request, QMessageBox *box)
    : kind(kindOf(request))
{
    if (!kind.isEmpty())
        openBoxes().insert(kind, box);
}

MessageBox::OpenBoxEntry::~OpenBoxEntry()
{
    if (!kind.isEmpty())
        openBoxes().remove(kind);
}

int MessageBox::openBoxCount()
{
    int open = 0;
    for (const QPointer<QMessageBox> &box : openBoxes())
        open += box.isNull() ? 0 : 1;
    return open;
}
