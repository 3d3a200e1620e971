/*
 * Turns Unix signals into a Qt signal. The handler writes the signal's number as one byte into a
 * socket pair; a notifier on the other end has the event loop call readSignals(), which emits it.
 * The pair and the former handlers are file-wide state, so a single object holds them at a time.
 */
#include "quitsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace
{

const int Caught[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1}; // written by the handler, read by the notifier
struct sigaction before[3];

void onSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char number = char(signal);
    (void)!::write(pipeEnds[0], &number, 1);
    errno = saved;
}

} // namespace
#endif

bool QuitSignals::supported()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    // With the pair in use or not created, notifier stays null and the destructor leaves the
    // shared state alone.
    if (pipeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;
    // Non-blocking, so that the handler cannot stall on a full buffer and the loop in
    // readSignals() ends once the pair is empty.
    for (int fd : pipeEnds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    struct sigaction action {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(Caught[i], &action, &before[i]);
#endif
}

QuitSignals::~QuitSignals()
{
#ifdef Q_OS_UNIX
    if (notifier == nullptr)
        return;
    // The former handlers return first; onSignal() must not run once the descriptors are closed.
    for (int i = 0; i < 3; ++i)
        ::sigaction(Caught[i], &before[i], nullptr);
    delete notifier;
    for (int &fd : pipeEnds) {
        ::close(fd);
        fd = -1;
    }
#endif
}

void QuitSignals::readSignals()
{
#ifdef Q_OS_UNIX
    char number = 0;
    while (::read(pipeEnds[1], &number, 1) == 1)
        emit received(int(number));
#endif
}
