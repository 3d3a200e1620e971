#pragma once

// Everything the sensor sends goes through here: each sentence or frame is
// one item; on request items are cut into pieces written with pauses, and
// junk bytes are put between them. The pauses of an item count from the time
// it was sent, never from the end of the items before it, so a write pattern
// slower than the sensor cannot make it fall behind: a piece that is overdue
// goes out at once.

#include "options.h"
#include "pty.h"
#include "sea.h"

#include <deque>
#include <string>

class Output
{
public:
    Output(const Options &options, std::uint64_t seed);
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // Queues one sentence or frame; `now` in seconds of the monotonic clock.
    // A `note` is written to the frame log (--frame-log) once the item's last
    // byte has gone out, after the time it went.
    void send(const std::string &item, double now, const std::string &note = std::string());
    // Writes every piece that is due. Returns false on a write error.
    bool flush(const Pty &pty, double now);
    // Time the next piece falls due; a negative value when nothing waits.
    double nextDue() const;
    // True while a write could not take everything.
    bool blocked() const { return stalled; }
    // Forgets everything not yet written.
    void clear();

private:
    void queue(const std::string &bytes, double now, bool cut, const std::string &note);
    std::string garbage();

    const Options &options;
    Rng rng;
    Rng splitRng; // --split-random: the cuts and pauses
    struct Piece {
        double due;
        std::string bytes;
        std::string note; // on an item's last piece: its frame-log line
    };
    std::FILE *frameLog = nullptr;
    std::deque<Piece> pieces;
    unsigned long items = 0;
    bool stalled = false;
};
