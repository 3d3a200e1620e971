#pragma once

// What makes the settings page's link fit for the field: the capture of the
// raw line to a file, and reopening a lost port when it comes back. Made for
// a page, it watches that page's link (settings/linkwatch.h): the page tells
// it where bytes are read and written and where the link opens, closes or is
// lost; this side does the rest with the page's public operations.

#include "capturewriter.h"
#include "linkwatch.h"
#include "reconnectmachine.h"

#include <QObject>

class Setting;

class FieldLink : public QObject, public LinkWatch
{
    Q_OBJECT

public:
    // Installs itself as the page's watcher; a child of the page.
    explicit FieldLink(Setting *page);
    ~FieldLink() override;

    // --- capture ----------------------------------------------------------
    // Captures into `path` from now if the link is open, else from the next
    // opening, until stopped or the link closes.
    void armCapture(const QString &path);
    void stopCapture();
    bool captureArmed() const { return !capturePath.isEmpty(); }
    bool capturing() const { return writer.isActive(); }
    // Bytes read from the port since the page was made.
    quint64 bytesReadTotal() const { return readTotal; }

    // --- reconnect --------------------------------------------------------
    void setReconnectEnabled(bool on);
    bool reconnectEnabled() const { return machine.isEnabled(); }
    bool reconnecting() const { return machine.isActive(); }
    ReconnectMachine::Phase reconnectPhase() const { return machine.phase(); }
    // A synchronisation report that ends a reconnect: its text goes to the
    // main window's status bar rather than a box. False when no reconnect is
    // waiting for it (the page then shows its box as usual).
    bool takeSyncReport(const QString &text) override;

    // --- told by the page ---------------------------------------------------
    void linkOpened() override;
    void bytesRead(const QByteArray &bytes) override;
    void bytesWritten(const QByteArray &bytes) override;
    void portLost(const QString &port) override;
    void linkClosed() override;
    // The open/close button was pressed; true when it was taken here.
    bool switchPressed() override;
    // End of the page's one-second tick.
    void tick() override;
    // After the page's text pass.
    void applyTexts() override;

signals:
    // The capture started (true) or ended (false).
    void captureChanged(bool on);

private:
    void reopen();
    void resume();
    void showReconnecting();
    void showPlain(); // the button and lamp as the link state has them
    void endCapture(capture::Ending ending);
    void captureFailed(const QString &reason);

    Setting *page;
    CaptureWriter writer;
    QString capturePath;
    ReconnectMachine machine;
    qint32 lostBaud = 0;
    bool displayWasOn = false;
    qint32 lostFactoryId = 0; // the sensor whose port was lost
    quint64 readTotal = 0;
    bool lampLit = false;
    bool reopening = false; // the page's open button is pressed from here
};
