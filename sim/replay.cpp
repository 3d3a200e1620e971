/*
 * Plays a recorded capture over the pty, sending the sensor's bytes at their recorded spacing and
 * comparing what the viewer sends with the recorded lines. Replay does no port I/O itself:
 * advance() appends due bytes to a buffer, received() takes in what was read, and nextDue() tells
 * when advance() has something to do again. play() is the loop around it that writes, polls and
 * reads. Each viewer record, whether matched or missed, resets the time anchor, so the sensor
 * records after it keep their distance from the viewer's real timing.
 */
#include "replay.h"

#include "log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace
{

// The monotonic clock keeps the pacing steady when the system time is set.
double monotonicNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sentences the viewer stamps with the PC's clock differ from run to run in
// the stamp and its checksum; both are masked before comparing.
std::string masked(std::string text)
{
    static const char Pattern[] = "dddd/dd/dd_dd:dd:dd";
    const std::size_t length = sizeof Pattern - 1;
    bool stamped = false;
    for (std::size_t at = 0; at + length <= text.size(); ++at) {
        bool match = true;
        for (std::size_t i = 0; i < length && match; ++i)
            match = Pattern[i] == 'd' ? isDigit(text[at + i]) : Pattern[i] == text[at + i];
        if (!match)
            continue;
        for (std::size_t i = 0; i < length; ++i) {
            if (Pattern[i] == 'd')
                text[at + i] = '#';
        }
        stamped = true;
    }
    // The checksum is masked only when a stamp was found; other sentences are compared in full.
    // "2024/05/01_12:00:00*3A" becomes "####/##/##_##:##:##*##".
    if (stamped) {
        const std::size_t star = text.rfind('*');
        for (std::size_t i = star + 1; star != std::string::npos && i < star + 3 && i < text.size();
             ++i)
            text[i] = '#';
    }
    return text;
}

} // namespace

// Without a stream, peek() walks the records in memory by index.
Replay::Replay(capture::Capture capture, double speed) : recording(std::move(capture)), speed(speed)
{
}

Replay::Replay(const std::string &path, double speed) : speed(speed)
{
    stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    capture::Error error;
    if (!*stream || !reader.start(*stream, recording.header, error)) {
        std::fprintf(stderr, "odv-sim: %s: %s\n", path.c_str(), error.text().c_str());
        // With no usable header there is nothing to read, and peek() returns nullptr from the
        // start.
        exhausted = true;
    }
}

// From a stream, one record is read ahead into current and stays there until played(), so repeated
// calls give the same record. The next read overwrites it, so a pointer must not be kept past
// played().
const capture::Record *Replay::peek() const
{
    if (!stream)
        return next < recording.records.size() ? &recording.records[next] : nullptr;
    if (!haveCurrent && !exhausted) {
        capture::Error error;
        switch (reader.next(current, error)) {
        case capture::Reader::Step::Record:
            haveCurrent = true;
            break;
        case capture::Reader::Step::End:
            exhausted = true;
            break;
        case capture::Reader::Step::Fault:
            // Checked before the replay began: the file changed since.
            std::fprintf(stderr, "odv-sim: replay: %s\n", error.text().c_str());
            exhausted = true;
            break;
        }
        // The end time and the ending are known only once the reader gets there. They are copied
        // into recording, where advance() and nextDue() look for them in both modes.
        if (exhausted) {
            const_cast<Replay *>(this)->recording.endMs = reader.endMs;
            const_cast<Replay *>(this)->recording.ending = reader.ending;
        }
    }
    return haveCurrent ? &current : nullptr;
}

void Replay::played()
{
    // Counted for a stream as well, because the line numbers in the messages come from it.
    ++next;
    haveCurrent = false;
}

double Replay::dueAt(std::int64_t ms) const
{
    // With anchorMs = 5000 and speed = 2, a record at 7000 ms is due 1 second after anchorReal.
    return anchorReal + double(ms - anchorMs) / 1000.0 / speed;
}

void Replay::received(const char *data, std::size_t size, double)
{
    input.append(data, size);
    heardAnything = heardAnything || size > 0;
}

bool Replay::takeExpected(const std::string &expected, bool force, std::string &got)
{
    std::size_t length = 0;
    // When a whole line is expected, everything up to the first LF is taken, whatever its length.
    // A wrong line is thus compared as one, and the next comparison starts at a line boundary.
    // With force, an unfinished line is taken as it stands.
    if (!expected.empty() && expected.back() == '\n') {
        const std::size_t end = input.find('\n');
        if (end != std::string::npos)
            length = end + 1;
        else if (force)
            length = input.size();
    } else if (input.size() >= expected.size() || force) {
        // Without a closing LF the length decides: with 4 bytes expected and 6 waiting, 2 stay for
        // the next record.
        length = std::min(input.size(), expected.size());
    }
    if (length == 0)
        return false;
    got = input.substr(0, length);
    input.erase(0, length);
    return true;
}

void Replay::report(std::size_t index, const std::string &message)
{
    ++mismatchCount;
    // The header is line 1, record i is line i + 2.
    std::fprintf(stderr, "odv-sim: replay line %zu: %s\n", index + 2, message.c_str());
}

void Replay::reportUnexpected()
{
    for (;;) {
        const std::size_t end = input.find('\n');
        // An unfinished line stays in input until its LF arrives.
        if (end == std::string::npos)
            return;
        ++mismatchCount;
        std::fprintf(stderr, "odv-sim: replay: received > %s, which is not in the capture\n",
                     printable(input.substr(0, end + 1)).c_str());
        input.erase(0, end + 1);
    }
}

// Works through the records until one has to wait, so a single call may send or check several.
void Replay::advance(double now, std::string &out)
{
    if (!started) {
        started = true;
        anchorReal = now;
        // The first record's time becomes the zero point, so a replay does not begin with the
        // recorded delay before it.
        anchorMs = peek() == nullptr ? 0 : peek()->ms;
    }
    while (peek() != nullptr) {
        const capture::Record &record = *peek();
        if (record.direction == capture::Direction::FromSensor) {
            // What the port has not taken yet is held, not more: the rest
            // waits in the file.
            if (now < dueAt(record.ms) || out.size() >= MaxPendingBytes)
                return;
            out += record.bytes;
            played();
            continue;
        }
        // Set once, when the record reaches the front; a negative value means no wait is running.
        if (waitSince < 0)
            waitSince = now;
        // The first line the viewer sends (the synchronisation on opening)
        // is awaited however long the operator takes to open the port.
        const bool first = !heardAnything;
        // The grace period starts at the later of the due time and the start of the wait, so a
        // record reached behind schedule still gets all of it.
        const bool late =
            heardAnything && now >= std::max(waitSince, dueAt(record.ms)) + GraceSeconds;
        std::string got;
        // A line that arrives ahead of its recorded time is accepted at once.
        if (!takeExpected(record.bytes, late, got)) {
            if (first || !late)
                return;
            report(next, "the viewer did not send > " + printable(record.bytes));
        } else if (masked(got) != masked(record.bytes)) {
            report(next,
                   "expected > " + printable(record.bytes) + " but received > " + printable(got));
        } else {
            logLine("replay line %zu: received > %s", next + 2, printable(got).c_str());
        }
        // If the line recorded at 10000 ms comes 3 seconds late, a sensor record at 10500 ms still
        // follows half a second after it at speed 1.
        anchorReal = now;
        anchorMs = record.ms;
        waitSince = -1;
        played();
    }
    if (!done && now >= dueAt(recording.endMs)) {
        done = true;
        std::fprintf(stderr, "odv-sim: replay of %zu records done, %d mismatches, ended %s\n", next,
                     mismatchCount, capture::endingWord(recording.ending));
    }
    // Runs on every call after the end, so lines arriving later are reported too.
    if (done)
        reportUnexpected();
}

// A negative value means that only input can move the replay on; 0 asks for a first advance()
// right away.
double Replay::nextDue() const
{
    if (!started)
        return 0;
    if (const capture::Record *ahead = peek()) {
        const capture::Record &record = *ahead;
        if (record.direction == capture::Direction::FromSensor)
            return dueAt(record.ms);
        if (!heardAnything)
            return -1;
        // Must match the deadline in advance(), or the loop would wake too early or too late to
        // report a missing line.
        return std::max(waitSince < 0 ? 0.0 : waitSince, dueAt(record.ms)) + GraceSeconds;
    }
    return done ? -1 : dueAt(recording.endMs);
}

namespace
{
int play(const Pty &pty, Replay &replay, int signalFd);
} // namespace

int runReplay(const Pty &pty, const capture::Capture &capture, double speed, int signalFd)
{
    Replay replay(capture, speed);
    return play(pty, replay, signalFd);
}

int runReplay(const Pty &pty, const std::string &path, double speed, int signalFd)
{
    Replay replay(path, speed);
    return play(pty, replay, signalFd);
}

namespace
{
// Comes back only after a signal, an I/O failure or a capture that ended as Lost; after other
// endings it keeps listening to the viewer. The master must be non-blocking, because both the
// write and the read loop run until EAGAIN.
int play(const Pty &pty, Replay &replay, int signalFd)
{
    std::string pending;
    double drainSince = -1;
    for (;;) {
        bool timeoutDrain = false;
        const double now = monotonicNow();
        replay.advance(now, pending);
        while (!pending.empty()) {
            const ssize_t n = write(pty.master, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, std::size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // The port is full; the rest stays in pending until poll() reports room.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            std::fprintf(stderr, "odv-sim: write: %s\n", std::strerror(errno));
            return 1;
        }
        if (replay.finished() && pending.empty() && replay.ending() == capture::Ending::Lost) {
            // The port vanishes once the viewer has read what came before
            // (a hang-up throws away what is still unread), or after 2 s.
            if (drainSince < 0)
                drainSince = now;
            if (unreadBytes(pty) == 0 || now - drainSince > 2.0)
                return replay.mismatches() == 0 ? 0 : 1;
            // No event tells that the viewer has read the bytes, so the loop has to look again
            // every 20 ms.
            timeoutDrain = true;
        }

        int timeoutMs = -1;
        const double due = replay.nextDue();
        // Rounded up: 0.3 ms left gives a timeout of 1, where rounding down would give 0 and spin
        // until the time is reached.
        if (due >= 0)
            timeoutMs = int(std::ceil(std::max(0.0, due - monotonicNow()) * 1000.0));
        // Caps the wait at 20 ms, also when there is no deadline and it would be endless.
        if (!pending.empty() || timeoutDrain)
            timeoutMs = timeoutMs < 0 ? 20 : std::min(timeoutMs, 20);

        pollfd fds[2] = {};
        fds[0].fd = pty.master;
        // POLLOUT is asked for only while bytes wait, since a port with room would otherwise end
        // each poll() at once.
        fds[0].events = short(POLLIN | (pending.empty() ? 0 : POLLOUT));
        fds[1].fd = signalFd;
        fds[1].events = POLLIN;
        const int ready = poll(fds, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "odv-sim: poll: %s\n", std::strerror(errno));
            return 1;
        }
        // Each byte on signalFd is a signal number. If the read fails, signal stays 0, which ends
        // the replay as well. Port input passed over by the continue is reported again by the next
        // poll().
        if (fds[1].revents != 0) {
            char signal = 0;
            (void)!read(signalFd, &signal, 1);
            if (signal == SIGUSR1 || signal == SIGUSR2)
                continue; // they hold results back, which a replay does not have
            logLine("signal %d, ending", int(signal));
            return 0;
        }
        // Input comes before the error flags, so bytes that arrived ahead of a failure are still
        // read.
        if (fds[0].revents & POLLIN) {
            char buffer[512];
            for (;;) {
                const ssize_t n = read(pty.master, buffer, sizeof buffer);
                if (n > 0) {
                    replay.received(buffer, std::size_t(n), monotonicNow());
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    break;
                std::fprintf(stderr, "odv-sim: read: %s\n",
                             n == 0 ? "end of data" : std::strerror(errno));
                return 1;
            }
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::fprintf(stderr, "odv-sim: the port failed\n");
            return 1;
        }
    }
}
} // namespace
