/*
 * Cuts items into timed pieces and writes them to the pty as they fall due. send() and queue()
 * append pieces to one deque; flush() works only from its front, so bytes leave in the order they
 * were sent even when a later piece is already due. A piece the port takes only in part stays at
 * the front with its unwritten tail, and blocked() reports this until a later flush() gets
 * through. The caller is expected to flush again at nextDue(), or once the port takes bytes again.
 */
#include "output.h"

#include "log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <unistd.h>

namespace
{

// Unread bytes above this mean nobody has the port open: they are dropped, as
// a real serial line without a listener would lose them.
constexpr int StaleLimit = 1024;

} // namespace

// The options are kept by reference, so the caller's object must outlive this one. Cuts have their
// own generator, so random splitting does not shift the sequence of junk bytes.
Output::Output(const Options &options, std::uint64_t seed)
    : options(options), rng(seed), splitRng(options.splitSeed)
{
    if (!options.frameLog.empty()) {
        frameLog = std::fopen(options.frameLog.c_str(), "a");
        if (frameLog == nullptr)
            std::fprintf(stderr, "odv-sim: cannot write %s: %s\n", options.frameLog.c_str(),
                         std::strerror(errno));
    }
}

Output::~Output()
{
    if (frameLog != nullptr)
        std::fclose(frameLog);
}

void Output::send(const std::string &item, double now, const std::string &note)
{
    queue(item, now, true, note);
    ++items;
    // With garbageEvery = 3, junk follows items 3, 6, 9 and so on. It is queued uncut and without
    // a note.
    if (options.garbageEvery > 0 && items % unsigned(options.garbageEvery) == 0)
        queue(garbage(), now, false, std::string());
}

void Output::queue(const std::string &bytes, double now, bool cut, const std::string &note)
{
    // A sorted set, so overlapping requests merge: split = 10 and splitAt = {10, 25} on 30 bytes
    // give pieces ending at 10, 20, 25 and 30.
    std::set<std::size_t> cuts;
    if (cut) {
        if (options.split > 0) {
            for (std::size_t at = std::size_t(options.split); at < bytes.size();
                 at += std::size_t(options.split))
                cuts.insert(at);
        }
        for (int at : options.splitAt) {
            if (at > 0 && std::size_t(at) < bytes.size())
                cuts.insert(std::size_t(at));
        }
        if (options.splitRandom) {
            for (std::size_t at = 1 + splitRng.next() % 16; at < bytes.size();
                 at += 1 + splitRng.next() % 16)
                cuts.insert(at);
        }
    }

    // The first piece is due now; each further one a pause later. Pieces go
    // out in order, so one due before the previous item is complete simply
    // follows it.
    const double pause = options.pauseMs / 1000.0;
    double due = now;
    std::size_t start = 0;
    // The end of the item closes the last piece; without it the bytes after the last cut would be
    // lost.
    cuts.insert(bytes.size());
    if (cuts.size() > 1)
        logLine("cut into %zu pieces, %d ms apart, from %.6f", cuts.size(), options.pauseMs, now);
    for (std::size_t end : cuts) {
        pieces.push_back(
            {due, bytes.substr(start, end - start), end == bytes.size() ? note : std::string()});
        start = end;
        due += pause;
    }
}

std::string Output::garbage()
{
    // Anything but the bytes that start or end a sentence or a frame.
    std::string junk;
    const int n = 1 + int(rng.next() % 12);
    while (int(junk.size()) < n) {
        const char c = char(rng.next() & 0xFF);
        if (c != '$' && c != '*' && c != '\r' && c != '\n' && c != char(0xB5))
            junk.push_back(c);
    }
    return junk;
}

bool Output::flush(const Pty &pty, double now)
{
    stalled = false;
    while (!pieces.empty() && pieces.front().due <= now) {
        std::string &bytes = pieces.front().bytes;
        const int unread = unreadBytes(pty);
        if (unread > StaleLimit) {
            logLine("nobody reads the port: %d unread bytes dropped", unread);
            dropUnread(pty);
        }
        const ssize_t n = write(pty.master, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                // A full port is no error: the piece stays queued, and the return value remains
                // true.
                stalled = true;
                return true;
            }
            logLine("write: %s", std::strerror(errno));
            return false;
        }
        // `now` was read before this write began.
        logLine("wrote at %.6f: %s", now, printable(bytes.substr(0, std::size_t(n))).c_str());
        if (std::size_t(n) < bytes.size()) {
            // Only the bytes already taken are removed. The note stays with the tail, so it is
            // logged after the item's last byte.
            bytes.erase(0, std::size_t(n));
            stalled = true;
            return true;
        }
        if (frameLog != nullptr && !pieces.front().note.empty()) {
            timespec wall{};
            clock_gettime(CLOCK_REALTIME, &wall);
            const long long ms = (long long)wall.tv_sec * 1000 + wall.tv_nsec / 1000000;
            std::fprintf(frameLog, "%lld %s\n", ms, pieces.front().note.c_str());
            std::fflush(frameLog);
        }
        pieces.pop_front();
    }
    return true;
}

double Output::nextDue() const
{
    return pieces.empty() ? -1.0 : pieces.front().due;
}

void Output::clear()
{
    pieces.clear();
}
