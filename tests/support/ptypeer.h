#pragma once

// A scripted peer at the far end of a real pseudo-terminal: the program under
// test opens the pty's slave side like any serial port, the test reads and
// writes the master side byte for byte.

#include <QByteArray>
#include <QString>

class PtyPeer
{
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;

    bool isOpen() const { return master >= 0; }
    QString slavePath() const { return slave; }

    // Puts a link to the slave into the simulator folder of the runtime folder,
    // where the settings page looks for simulated sensors. Returns its path.
    QString publish(const QString &name = QStringLiteral("test-peer"));

    void write(const QByteArray &bytes);
    // Reads what arrives within `ms`, letting the Qt event loop run meanwhile.
    QByteArray readFor(int ms);
    // Reads until `needle` has arrived or the time is up; returns all read.
    QByteArray readUntil(const QByteArray &needle, int timeoutMs = 3000);
    // Everything read so far and not yet taken.
    QByteArray take();
    // What has arrived by now, without letting the event loop run.
    QByteArray readNow()
    {
        pump();
        return take();
    }
    // Ends the peer: the slave side then sees the line hang up.
    void close();

private:
    void pump();

    int master = -1;
    int keepSlave = -1; // held open so the master never sees a hang-up early
    QString slave;
    QString link;
    QByteArray received;
};
