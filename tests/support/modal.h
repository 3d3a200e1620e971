#pragma once

// Answers the modal message boxes a test provokes: it watches for the active
// modal widget, remembers its title and text and presses the chosen button.

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Seen {
        QString title;
        QString text;
    };

    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok,
                           QObject *parent = nullptr);

    void setAnswer(QMessageBox::StandardButton answer) { this->answer = answer; }
    // Leaves each box open this long before answering it (0: at once).
    void holdFor(int ms) { holdMs = ms; }
    const QList<Seen> &seen() const { return boxes; }
    QStringList texts() const;
    void clear() { boxes.clear(); }

    // Waits until at least `count` boxes were answered.
    bool waitFor(int count, int timeoutMs = 5000);

private:
    void poll();

    QMessageBox::StandardButton answer;
    int holdMs = 0;
    QMessageBox *held = nullptr;
    qint64 heldSince = 0;
    QList<Seen> boxes;
    QTimer timer;
};
