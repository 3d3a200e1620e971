/*
 * Polls on a timer and starts a read when no readyRead came since the last look.
 */
#include "readkick.h"

#include <QSerialPort>

ReadKick::ReadKick(QSerialPort *port) : QObject(port), Port(port)
{
    connect(Port, &QSerialPort::readyRead, this, [this] { Heard = true; });
    connect(&Timer, &QTimer::timeout, this, &ReadKick::look);
    Timer.start(IntervalMs);
}

void ReadKick::look()
{
    if (Heard) {
        // One announcement holds off one look only; the next needs a new one.
        Heard = false;
        return;
    }
    if (!Port->isOpen() || !Port->isReadable())
        return;
    ++Kicks;
    Port->setReadBufferSize(Port->readBufferSize());
}
