#pragma once

// Replaying a capture: the "<" side (what the sensor sent) goes out with its
// recorded timing, or faster, and the ">" side (what the viewer sent) is
// compared with what arrives. A ">" line holds the replay until the viewer
// has sent it (or, after the first one, until a grace time is up), so answers
// come after their commands however fast the operator is. Mismatches are
// reported on standard error and the replay goes on.

#include "captureformat.h"
#include "pty.h"

#include <fstream>
#include <memory>
#include <string>

class Replay
{
public:
    // How long the viewer may take to send a ">" line it sent in the capture.
    static constexpr double GraceSeconds = 5.0;
    // Bytes due for the port that are held at most while it does not take them.
    static constexpr std::size_t MaxPendingBytes = 64 * 1024;

    // Plays the records of `capture`.
    Replay(capture::Capture capture, double speed);
    // Plays the capture file at `path` as it reads it, one record at a time,
    // so a long capture costs no memory. The file was checked before.
    Replay(const std::string &path, double speed);

    // Bytes the viewer wrote; `now` in seconds of the monotonic clock.
    void received(const char *data, std::size_t size, double now);
    // Runs every step that is due; appends the bytes to write to `out`.
    void advance(double now, std::string &out);
    // When the next step falls due; negative while only input can move on.
    double nextDue() const;
    // Every record played and the recorded end reached.
    bool finished() const { return done; }
    capture::Ending ending() const { return recording.ending; }
    int mismatches() const { return mismatchCount; }

private:
    double dueAt(std::int64_t ms) const;
    // The record to play next, or null when all are played.
    const capture::Record *peek() const;
    void played();
    bool takeExpected(const std::string &expected, bool force, std::string &got);
    void report(std::size_t index, const std::string &message);
    void reportUnexpected();

    capture::Capture recording;
    // Streaming: the file, its reader and the record read ahead.
    mutable std::unique_ptr<std::ifstream> stream;
    mutable capture::Reader reader;
    mutable capture::Record current;
    mutable bool haveCurrent = false;
    mutable bool exhausted = false;
    double speed;
    std::size_t next = 0;
    bool started = false;
    double anchorReal = 0; // real time at which the capture's anchorMs happens
    std::int64_t anchorMs = 0;
    double waitSince = -1; // when the current ">" line began to be awaited
    bool heardAnything = false;
    std::string input; // what the viewer sent and was not compared yet
    int mismatchCount = 0;
    bool done = false;
};

// Plays `capture` on the port until it ends (a capture that ended with a lost
// port makes the port vanish) or a signal arrives on `signalFd`. Returns the
// process status.
int runReplay(const Pty &pty, const capture::Capture &capture, double speed, int signalFd);
// The same, reading the capture file as it plays.
int runReplay(const Pty &pty, const std::string &path, double speed, int signalFd);
