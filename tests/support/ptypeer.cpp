/*
 * Holds both ends of a pseudo-terminal: the test's bytes go through the master, and the program
 * opens the slave by its path or its published link. Reads do not block: pump() moves what has
 * arrived into a buffer, which take() empties. The waiting methods run the event loop between
 * pumps, so that code driven by it can answer.
 */
#include "ptypeer.h"

#include "portlist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer()
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        close();
        return;
    }
    slave = QString::fromLocal8Bit(ptsname(master));
    keepSlave = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    if (keepSlave >= 0 && tcgetattr(keepSlave, &tio) == 0) {
        // Without raw mode the terminal would echo the test's bytes back to the master and turn CR
        // into LF, which spoils binary frames.
        cfmakeraw(&tio);
        tcsetattr(keepSlave, TCSANOW, &tio);
    }
}

PtyPeer::~PtyPeer()
{
    close();
}

QString PtyPeer::publish(const QString &name)
{
    const QString folder = PortList::simulatorFolder();
    QDir().mkpath(folder);
    link = folder + "/" + name;
    // QFile::link() does not replace an existing name, so a link left from before has to go first.
    QFile::remove(link);
    QFile::link(slave, link);
    return link;
}

void PtyPeer::write(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    QElapsedTimer clock;
    clock.start();
    // A full terminal buffer takes part of the bytes or none, so the rest is tried again for up to
    // 3 s; what is left then is dropped without a report.
    while (left > 0 && master >= 0 && clock.elapsed() < 3000) {
        const ssize_t n = ::write(master, data, size_t(left));
        if (n > 0) {
            data += n;
            left -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        } else {
            QTest::qWait(1);
        }
    }
}

void PtyPeer::pump()
{
    if (master < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, int(n));
    }
}

QByteArray PtyPeer::readFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Reads at least once, even when `ms` is 0.
    do {
        QTest::qWait(5);
        pump();
    } while (clock.elapsed() < ms);
    return take();
}

QByteArray PtyPeer::readUntil(const QByteArray &needle, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    pump();
    while (!received.contains(needle) && clock.elapsed() < timeoutMs) {
        QTest::qWait(5);
        pump();
    }
    // Bytes that came after the needle are handed out too, so the next call will not find them.
    return take();
}

QByteArray PtyPeer::take()
{
    QByteArray all = received;
    received.clear();
    return all;
}

void PtyPeer::close()
{
    if (!link.isEmpty())
        QFile::remove(link);
    // Each member is reset once released, so a second close(), such as the destructor's, does
    // nothing.
    link.clear();
    if (keepSlave >= 0)
        ::close(keepSlave);
    keepSlave = -1;
    if (master >= 0)
        ::close(master);
    master = -1;
}
