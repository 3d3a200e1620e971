#pragma once

// Keeps a serial port reading when its driver never reports received bytes.
//
// On Windows QSerialPort reads only after the wait for received characters
// (WaitCommEvent, with an I/O completion routine) comes back. A driver that
// never completes that wait leaves every byte unread: Wine 8's serial layer
// is one (it runs the wait itself and never queues the caller's completion
// routine). A ReadKick looks at the port every `IntervalMs`; when no bytes
// came since the last look it asks the port to start a read
// (setReadBufferSize() with the size unchanged does that and nothing else).
// The read returns at once with what the driver holds, possibly nothing, and
// the wait stays as it was; on a driver that works the look finds bytes
// announced and does nothing while data flows.

#include <QObject>
#include <QTimer>

class QSerialPort;

class ReadKick : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 20;

    // Lives as the port's child, and as long as it.
    explicit ReadKick(QSerialPort *port);

    // How many reads it started (for the log and the tests).
    int kicks() const { return Kicks; }

private:
    void look();

    QSerialPort *Port;
    QTimer Timer;
    bool Heard = false;
    int Kicks = 0;
};
