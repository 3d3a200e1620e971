/*
 * Answers message boxes from a 5 ms timer, which keeps firing in the event loop a modal box runs,
 * so a test can call code that blocks there. poll() fills the list that texts() and waitFor()
 * read.
 */
#include "modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QtTest>

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton answer, QObject *parent)
    : QObject(parent), answer(answer)
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer.start(5);
}

QStringList ModalAnswerer::texts() const
{
    QStringList list;
    for (const Seen &box : boxes)
        list << box.text;
    return list;
}

bool ModalAnswerer::waitFor(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (boxes.size() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return boxes.size() >= count;
}

void ModalAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    if (holdMs > 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The hold starts when a box is first seen: with 200 ms, one seen at 1000 is answered at
        // the first poll from 1200 on.
        if (box != held) {
            held = box;
            heldSince = now;
        }
        if (now - heldSince < holdMs)
            return;
    }
    // Forgotten before the answer, so that a later box at the same address gets a hold of its own.
    held = nullptr;
    boxes.append({box->windowTitle(), box->text()});
    QAbstractButton *button = box->button(answer);
    // Without the chosen button the box's first one is pressed; a box with no buttons is closed.
    if (button == nullptr && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button != nullptr)
        button->click();
    else
        box->close();
}
