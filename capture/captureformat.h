#pragma once

// The capture file: a plain-text record of everything that went over the
// serial line, kept so that a session seen at sea can be replayed at home.
//
//   ODV-CAPTURE 1 program=3.0 port=/dev/ttyUSB0 baud=115200 start=2026-12-17T21:50:00.123+01:00
//   0 > 2453444753432c312a68680d0a
//   112 < 2455444753432c322c...
//   5230 end closed
//
// After the header, one line per read ("<", from the sensor) or write (">", to
// the sensor): milliseconds since the start, the direction and the bytes in
// lower-case hex. Long reads are spread over several lines of the same time.
// The end line says how the capture ended; a capture without it was cut short.
//
// Plain standard C++, so that both the viewer and the simulator use it.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace capture
{

constexpr int FormatVersion = 1;
constexpr const char *Magic = "ODV-CAPTURE";
// Longest line the reader accepts, its line end not counted.
constexpr std::size_t MaxLineLength = 4096;
// Most bytes on one record line; the writer splits longer reads.
constexpr std::size_t MaxRecordBytes = 1024;

enum class Direction { FromSensor, ToSensor }; // "<" and ">"

enum class Ending {
    Closed,  // the link was closed
    Lost,    // the port went away
    Stopped, // the operator stopped the capture
};

struct Header {
    std::string program;
    std::string port;
    long baud = 0;
    std::string start; // local time, ISO 8601 with milliseconds and offset
};

struct Record {
    std::int64_t ms = 0;
    Direction direction = Direction::FromSensor;
    std::string bytes;
};

struct Capture {
    Header header;
    std::vector<Record> records; // empty when read without keeping them
    std::size_t recordCount = 0; // records read
    std::int64_t endMs = 0;
    Ending ending = Ending::Closed;
};

struct Error {
    std::size_t line = 0; // 1-based
    std::string message;
    std::string text() const { return "line " + std::to_string(line) + ": " + message; }
};

// Writing. Every returned line ends in "\n".
std::string headerLine(const Header &header);
// One or more lines, MaxRecordBytes at most on each; nothing for no bytes.
std::string recordLines(std::int64_t ms, Direction direction, const std::string &bytes);
std::string endLine(std::int64_t ms, Ending ending);
const char *endingWord(Ending ending);

// Reading: strict. Returns false with the first fault and its line. Without
// `keepRecords` the records are checked and counted but not kept, so a long
// capture costs no memory.
bool read(std::istream &in, Capture &capture, Error &error, bool keepRecords = true);
bool readFile(const std::string &path, Capture &capture, Error &error, bool keepRecords = true);

// Reading one record at a time, as strictly.
class Reader
{
public:
    enum class Step { Record, End, Fault };
    // Reads the header line.
    bool start(std::istream &in, Header &header, Error &error);
    // The next record; End after the end line at the end of the file.
    Step next(Record &record, Error &error);

    std::int64_t endMs = 0; // once the end line was read
    Ending ending = Ending::Closed;

private:
    bool nextLine(std::string &line, Error &error);

    std::istream *in = nullptr;
    std::size_t number = 0;
    std::int64_t last = 0;
    bool ended = false;
};

} // namespace capture
