#pragma once

// The main window's entries for the field-proof link: File > Capture Line...
// and Option > Reconnect Automatically, both checkable, made here in code.

#include <QObject>
#include <QString>

#include <functional>

class FieldLink;
class QAction;
class QMenu;
class QWidget;

class FieldMenu : public QObject
{
    Q_OBJECT

public:
    // Asks where the capture goes, proposing `proposed`; an empty answer
    // means the operator cancelled. Tests replace the file dialog.
    using Chooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    static void setChooser(Chooser chooser);

    FieldMenu(QMenu *fileMenu, QMenu *optionMenu, FieldLink *link, QWidget *window);

    QAction *captureAction = nullptr;
    QAction *reconnectAction = nullptr;

    // The texts in the installed language (run during a language switch).
    void applyTexts();

    // Where a new capture is proposed: the data folder, named by the time.
    static QString proposedCapturePath();

private:
    void onCaptureToggled(bool on);
    void onReconnectToggled(bool on);

    FieldLink *link;
    QWidget *window;
};
