// odv-sim: a simulated ODV wave sensor on a pseudo-terminal.
//
// Prints the port's path as its first line, publishes a link to it in
// <runtime folder>/odv-sim and plays the sensor until SIGINT, SIGTERM or
// SIGHUP; SIGUSR1 and SIGUSR2 hold back and let out its unasked results.
// One thread, one poll() loop.

#include "log.h"
#include "options.h"
#include "output.h"
#include "protocol.h"
#include "pty.h"
#include "replay.h"
#include "sensor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{

// Carries signals into the poll() loop: the handler writes the signal's number to end 1, and
// main() or the replay gets end 0 to wait on. It must be set up before a handler can run.
int signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    // write() may change errno, and the handler can interrupt code that is about to read it, so
    // the old value is put back.
    const int saved = errno;
    const char byte = char(signal);
    (void)!write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool installSignals()
{
    if (pipe(signalPipe) != 0)
        return false;
    // Non-blocking, because a handler that waited on a full pipe would hang the only thread, the
    // one that empties it.
    for (int fd : signalPipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2})
        sigaction(s, &action, nullptr);
    struct sigaction ignore {
    };
    // Writing to a closed pipe, such as a standard output nobody reads any more, then fails with
    // an error instead of ending the process before the link is removed.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    return true;
}

// Seconds from an arbitrary start, for differences only. Setting the system clock does not make it
// jump, so the loop's timeouts stay right.
double monotonicNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The nanoseconds and the process number keep two simulators started in the same second apart.
std::uint64_t defaultSeed()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000007ULL ^ std::uint64_t(ts.tv_nsec) ^
           (std::uint64_t(getpid()) << 32);
}

// Reads everything the PC has written and hands over the complete lines.
// Returns false when the port is gone.
bool readCommands(const Pty &pty, proto::LineAssembler &lines, Sensor &sensor)
{
    char buffer[512];
    // Reads until the port has nothing left, so EAGAIN is the normal way out and the master has to
    // be non-blocking. A line cut between two reads is completed by the assembler, which outlives
    // this call.
    for (;;) {
        const ssize_t n = read(pty.master, buffer, sizeof buffer);
        if (n > 0) {
            std::vector<std::string> complete;
            lines.feed(buffer, std::size_t(n), complete);
            for (const std::string &line : complete)
                sensor.onLine(line, monotonicNow());
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // The port is gone (EIO once no side of it is open any more).
        std::fprintf(stderr, "odv-sim: read: %s\n", n == 0 ? "end of data" : std::strerror(errno));
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
    case ParseResult::Help:
        printUsage(stdout);
        return 0;
    case ParseResult::Version:
        std::printf("odv-sim %s\n", ODV_VERSION);
        return 0;
    case ParseResult::Error:
        std::fprintf(stderr, "odv-sim: %s (see --help)\n", error.c_str());
        return 2;
    case ParseResult::Run:
        break;
    }
    setVerbose(options.verbose);

    // A capture to replay is checked whole first (a bad one stops here), then
    // read again as it plays: its records are not held.
    capture::Capture recording;
    if (!options.replay.empty()) {
        capture::Error fault;
        if (!capture::readFile(options.replay, recording, fault, false)) {
            std::fprintf(stderr, "odv-sim: %s: %s\n", options.replay.c_str(),
                         fault.line == 0 ? fault.message.c_str() : fault.text().c_str());
            return 2;
        }
    }

    // Set up before the port and link exist: from here on SIGTERM only leaves a byte in the pipe,
    // and the cleanup at the end still runs.
    if (!installSignals()) {
        std::fprintf(stderr, "odv-sim: cannot set up signal handling\n");
        return 1;
    }

    Pty pty;
    if (!openPty(pty, error)) {
        std::fprintf(stderr, "odv-sim: %s\n", error.c_str());
        return 1;
    }
    const std::string name =
        options.name.empty() ? "odv-sim-" + std::to_string(getpid()) : options.name;
    std::string link;
    if (!publishLink(pty.path, name, link, error)) {
        std::fprintf(stderr, "odv-sim: %s\n", error.c_str());
        closePty(pty);
        return 1;
    }
    std::printf("%s\n", pty.path.c_str());
    // Standard output is fully buffered when it is a pipe, so without the flush a program waiting
    // for the path would get nothing until the end. The link is already in place by then.
    std::fflush(stdout);
    logLine("port %s, link %s", pty.path.c_str(), link.c_str());

    if (!options.replay.empty()) {
        logLine("replaying %s (port %s, %ld baud, started %s)", options.replay.c_str(),
                recording.header.port.c_str(), recording.header.baud,
                recording.header.start.c_str());
        // The replay takes over the port and the signal pipe; neither Output nor Sensor is created
        // for it.
        const int status = runReplay(pty, options.replay, options.speed, signalPipe[0]);
        removeLink(link);
        closePty(pty);
        return status;
    }

    const std::uint64_t seed = options.seedGiven ? options.seed : defaultSeed();
    logLine("seed %llu", static_cast<unsigned long long>(seed));
    // Derived from the same seed, so a given --seed fixes both, yet a different number from the
    // one the sensor gets.
    Output output(options, seed ^ 0x5EED5EED5EED5EEDULL);
    Sensor sensor(options, output, seed, monotonicNow(), proto::localCalendarNow());
    proto::LineAssembler lines;

    int status = 0;
    // Each pass lets the sensor act, writes what is due, then sleeps until the next event, a
    // signal or input. tick() comes before flush() so that what the sensor has just produced can
    // go out in the same pass.
    for (;;) {
        double now = monotonicNow();
        sensor.tick(now);
        if (!output.flush(pty, now)) {
            status = 1;
            break;
        }

        double next = sensor.nextEvent(now);
        const double due = output.nextDue();
        // A negative time means nothing is due. While the port is blocked a due time is left out,
        // as one already past would make the timeout 0 and the loop spin; POLLOUT wakes it
        // instead.
        if (due >= 0 && !output.blocked())
            next = std::min(next, due);
        // Rounded up: 0.4 ms left becomes 1, where 0 would make poll() return at once, again and
        // again. The clock is read anew because the work above took time; an event already past
        // gives 0.
        const int timeoutMs = int(std::ceil(std::max(0.0, next - monotonicNow()) * 1000.0));

        pollfd fds[2] = {};
        fds[0].fd = pty.master;
        fds[0].events = short(POLLIN | (output.blocked() ? POLLOUT : 0));
        fds[1].fd = signalPipe[0];
        fds[1].events = POLLIN;
        // While blocked, the wait is at most 20 ms, so flush() is tried again even if POLLOUT does
        // not come.
        const int ready = poll(fds, 2, output.blocked() ? std::min(timeoutMs, 20) : timeoutMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "odv-sim: poll: %s\n", std::strerror(errno));
            status = 1;
            break;
        }
        // Looked at before the port, so a signal to end wins over waiting commands. One byte is
        // taken per pass; further ones keep the pipe readable for the next poll().
        if (fds[1].revents != 0) {
            char signal = 0;
            (void)!read(signalPipe[0], &signal, 1);
            if (signal == SIGUSR1 || signal == SIGUSR2) {
                sensor.holdResults(signal == SIGUSR1);
                continue;
            }
            logLine("signal %d, ending", int(signal));
            break;
        }
        // Input is tested before the error bits: commands written just before a hang-up are still
        // read, and readCommands() then reports the lost port itself.
        if (fds[0].revents & POLLIN) {
            if (!readCommands(pty, lines, sensor)) {
                status = 1;
                break;
            }
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::fprintf(stderr, "odv-sim: the port failed\n");
            status = 1;
            break;
        }
    }

    // Every way out of the loop comes through here. The link goes first, so that it does not
    // outlast the port it points to.
    removeLink(link);
    closePty(pty);
    return status;
}
