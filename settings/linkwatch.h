#pragma once

// What the settings page tells whoever watches its link (the line capture and
// the reconnecting do): bytes read and written, the link opened, closed or
// lost, the end of each one-second tick and of each text pass. Twice the page
// asks before it acts itself: when the open/close switch is pressed, and when
// a synchronisation is reported. The page works alone when nobody watches.
//
// A watcher is installed with Setting::setLinkWatch. Whichever of the two goes
// first, the page or its watcher, the other forgets it.

#include <QByteArray>
#include <QString>

class Setting;

class LinkWatch
{
public:
    LinkWatch() = default;
    LinkWatch(const LinkWatch &) = delete;
    LinkWatch &operator=(const LinkWatch &) = delete;
    virtual ~LinkWatch();

    // The link was opened (the port is open, the synchronisation request not
    // yet sent).
    virtual void linkOpened() = 0;
    // Bytes as read from the port, before the page handles them.
    virtual void bytesRead(const QByteArray &bytes) = 0;
    // Bytes about to be written to the port.
    virtual void bytesWritten(const QByteArray &bytes) = 0;
    // The port `port` went away; the next tick closes the link.
    virtual void portLost(const QString &port) = 0;
    // The link was closed (by the switch, a failure or a lost port).
    virtual void linkClosed() = 0;
    // The open/close switch was pressed. True when the watcher took the press:
    // the page then neither opens nor closes.
    virtual bool switchPressed() = 0;
    // A successful synchronisation with the report `text`. True when the
    // watcher shows it: the page then shows no box.
    virtual bool takeSyncReport(const QString &text) = 0;
    // End of the page's one-second tick.
    virtual void tick() = 0;
    // After the page's text pass.
    virtual void applyTexts() = 0;

private:
    friend class Setting;
    Setting *watched = nullptr; // the page this watcher is installed on
};
