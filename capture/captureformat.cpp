/*
 * Writes and reads a text capture of timed traffic to and from a sensor: one header line, records
 * of hex bytes with their milliseconds, and an end line telling how the capture stopped. The
 * writing side only builds strings and leaves their order to the caller. The reading side pulls
 * one line at a time: start() takes the stream, resets the state and checks the header, then
 * next() delivers a record per call until the end line and the end of the file. The first fault
 * stops the reading with a line number and a message. The words and field order written here must
 * match those the reader compares.
 */
#include "captureformat.h"

#include <algorithm>
#include <fstream>

namespace capture
{

namespace
{

// The writers give lower-case digits; hexValue() takes both cases.
const char HexDigits[] = "0123456789abcdef";

// Header values may hold anything; blanks, "%", "=" and control characters
// are written as %XX so that the line splits at its blanks.
std::string encodeValue(const std::string &value)
{
    std::string out;
    // Unsigned, because a negative char would pass the test for control characters and then index
    // outside HexDigits. A blank (0x20) becomes "%20"; bytes above 0x7f stay as they are.
    for (unsigned char c : value) {
        if (c <= 0x20 || c == 0x7f || c == '%' || c == '=') {
            out += '%';
            out += HexDigits[c >> 4];
            out += HexDigits[c & 0x0f];
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes encodeValue(). On false, `value` holds what was decoded before the bad escape.
bool decodeValue(const std::string &text, std::string &value)
{
    value.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            value += text[i];
            continue;
        }
        // Both digits must be there: "%20" passes with 2 < 3, "%2" fails with 2 >= 2.
        if (i + 2 >= text.size())
            return false;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        value += char(high * 16 + low);
        i += 2;
    }
    return true;
}

// Keeps empty parts: two blanks in a row, or one at the end, give an additional empty part. The
// callers' exact part counts therefore refuse stray blanks.
std::vector<std::string> splitBlanks(const std::string &line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        // Without a further blank the length is huge and substr() cuts it at the end of the line.
        parts.push_back(line.substr(start, blank - start));
        if (blank == std::string::npos)
            return parts;
        start = blank + 1;
    }
}

// Plain digits only, no sign or blank. `ms` is meaningful only when the result is true.
bool parseMs(const std::string &text, std::int64_t &ms)
{
    // Up to 15 digits: more than 30,000 years, and never an overflow.
    if (text.empty() || text.size() > 15)
        return false;
    ms = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        ms = ms * 10 + (c - '0');
    }
    return true;
}

// Checks the magic word, then the version, then the fields, so that a capture of another version
// is reported as such even if its fields differ. `header` is filled only after everything has
// passed.
bool parseHeader(const std::string &line, Header &header, std::string &message)
{
    const std::vector<std::string> parts = splitBlanks(line);
    if (parts.empty() || parts[0] != Magic) {
        message = "not a capture (the first line does not start with " + std::string(Magic) + ")";
        return false;
    }
    if (parts.size() < 2 || parts[1] != std::to_string(FormatVersion)) {
        message = "capture format version " + (parts.size() < 2 ? std::string("?") : parts[1]) +
                  " is not supported (this program reads version " + std::to_string(FormatVersion) +
                  ")";
        return false;
    }
    // The order is fixed and is the one headerLine() writes. An empty value such as "port=" is
    // accepted.
    static const char *const Keys[] = {"program", "port", "baud", "start"};
    if (parts.size() != 2 + 4) {
        message = "the header needs program=, port=, baud= and start=";
        return false;
    }
    std::string values[4];
    for (int i = 0; i < 4; ++i) {
        const std::string &part = parts[std::size_t(2 + i)];
        const std::string key = std::string(Keys[i]) + "=";
        if (part.compare(0, key.size(), key) != 0 ||
            !decodeValue(part.substr(key.size()), values[i])) {
            // Counted from one with the magic word and the version in front: "program" (i = 0) is
            // field 3.
            message = "the header's field " + std::to_string(i + 3) + " is not a good " + Keys[i] +
                      "= value";
            return false;
        }
    }
    std::int64_t baud = 0;
    // The upper limit also keeps the value within a 32-bit long.
    if (!parseMs(values[2], baud) || baud <= 0 || baud > 100000000) {
        message = "the header's baud rate is not a number";
        return false;
    }
    header.program = values[0];
    header.port = values[1];
    header.baud = long(baud);
    header.start = values[3];
    return true;
}

// Reads one line of at most MaxLineLength characters. Returns 0 at the end of
// the input, 1 for a whole line, -1 for a line too long, -2 for a last line
// without its line end.
int readLine(std::istream &in, std::string &line)
{
    line.clear();
    // Reads from the buffer directly, so the stream's own eof and fail flags are not set here; the
    // return value is the only signal.
    std::streambuf *buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            return line.empty() ? 0 : -2;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return 1;
        }
        // One character beyond the limit is let in, so that a full-length line ending in "\r\n"
        // still passes. The check also bounds the memory taken by input without line ends.
        if (line.size() >= MaxLineLength + 1)
            return -1;
        line += char(c);
    }
}

} // namespace

// Reader::next() compares with these same words; a new ending needs a branch there as well.
const char *endingWord(Ending ending)
{
    switch (ending) {
    case Ending::Lost:
        return "lost";
    case Ending::Stopped:
        return "stopped";
    case Ending::Closed:
        break;
    }
    return "closed";
}

std::string headerLine(const Header &header)
{
    return std::string(Magic) + " " + std::to_string(FormatVersion) +
           " program=" + encodeValue(header.program) + " port=" + encodeValue(header.port) +
           " baud=" + std::to_string(header.baud) + " start=" + encodeValue(header.start) + "\n";
}

// Splits long data into lines of at most MaxRecordBytes, the most next() accepts, all with the
// same time and direction. One byte over the limit gives two lines; empty `bytes` give no line at
// all.
std::string recordLines(std::int64_t ms, Direction direction, const std::string &bytes)
{
    std::string out;
    const std::string head =
        std::to_string(ms) + (direction == Direction::FromSensor ? " < " : " > ");
    for (std::size_t at = 0; at < bytes.size(); at += MaxRecordBytes) {
        out += head;
        const std::size_t end = std::min(bytes.size(), at + MaxRecordBytes);
        for (std::size_t i = at; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            out += HexDigits[c >> 4];
            out += HexDigits[c & 0x0f];
        }
        out += '\n';
    }
    return out;
}

// Three parts like a record, with "end" in the direction's place, so next() can split and
// time-check both alike.
std::string endLine(std::int64_t ms, Ending ending)
{
    return std::to_string(ms) + " end " + endingWord(ending) + "\n";
}

// Must come before next(). The reader keeps a pointer to `stream`, which has to outlive the
// reading.
bool Reader::start(std::istream &stream, Header &header, Error &error)
{
    in = &stream;
    number = 0;
    last = 0;
    ended = false;
    std::string line;
    if (!nextLine(line, error))
        return false;
    // `number` still 0 tells an empty file from an empty first line, which parseHeader() refuses
    // instead.
    if (line.empty() && number == 0) {
        error.line = 1;
        error.message = "not a capture (the file is empty)";
        return false;
    }
    return parseHeader(line, header, error.message);
}

// The next line into `line`; false with the error set on a fault, true with
// `number` unchanged at the end of the file.
bool Reader::nextLine(std::string &line, Error &error)
{
    line.clear();
    const int got = readLine(*in, line);
    if (got == 0)
        return true;
    // Counted before the checks, so that a fault names the line it is in. The line number is set
    // on good lines too, which lets the callers add just a message.
    ++number;
    error.line = number;
    if (got == -1) {
        error.message = "longer than " + std::to_string(MaxLineLength) + " characters";
        return false;
    }
    if (got == -2) {
        error.message = "cut short: the last line has no line end (truncated capture)";
        return false;
    }
    if (line.find('\0') != std::string::npos) {
        error.message = number == 1 ? "not a capture (binary data)" : "holds a zero byte";
        return false;
    }
    return true;
}

Reader::Step Reader::next(Record &record, Error &error)
{
    // Goes round again only after the end line, to make sure that nothing follows it.
    for (;;) {
        std::string line;
        const std::size_t before = number;
        if (!nextLine(line, error))
            return Step::Fault;
        if (number == before) {
            if (!ended) {
                // Points at the line after the last one, where the end line was due.
                error.line = number + 1;
                error.message = "the end line is missing (truncated capture)";
                return Step::Fault;
            }
            error = Error();
            return Step::End;
        }
        if (ended) {
            error.message = "text after the end line";
            return Step::Fault;
        }
        const std::vector<std::string> parts = splitBlanks(line);
        std::int64_t ms = 0;
        if (parts.size() != 3 || !parseMs(parts[0], ms)) {
            error.message = "not a record (milliseconds, \"<\" or \">\", hex bytes)";
            return Step::Fault;
        }
        if (ms < last) {
            // Equal times pass, as the pieces of one split record share theirs. The end line is
            // held to the same order.
            error.message = "the time goes backwards (" + std::to_string(ms) + " ms after " +
                            std::to_string(last) + " ms)";
            return Step::Fault;
        }
        last = ms;
        if (parts[1] == "end") {
            if (parts[2] == "closed")
                ending = Ending::Closed;
            else if (parts[2] == "lost")
                ending = Ending::Lost;
            else if (parts[2] == "stopped")
                ending = Ending::Stopped;
            else {
                error.message = "unknown ending \"" + parts[2] + "\"";
                return Step::Fault;
            }
            endMs = ms;
            ended = true;
            continue;
        }
        if (parts[1] != "<" && parts[1] != ">") {
            error.message = "the direction is neither \"<\" nor \">\"";
            return Step::Fault;
        }
        const std::string &hex = parts[2];
        if (hex.empty() || hex.size() % 2 != 0) {
            error.message = hex.empty() ? "no bytes" : "an odd number of hex digits";
            return Step::Fault;
        }
        if (hex.size() / 2 > MaxRecordBytes) {
            error.message = "more than " + std::to_string(MaxRecordBytes) + " bytes on one line";
            return Step::Fault;
        }
        // Starts afresh because read() may have moved the previous bytes out of it. After a bad
        // digit below it stays partly filled.
        record = Record();
        record.ms = ms;
        record.direction = parts[1] == "<" ? Direction::FromSensor : Direction::ToSensor;
        record.bytes.reserve(hex.size() / 2);
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = hexValue(hex[i]);
            const int low = hexValue(hex[i + 1]);
            if (high < 0 || low < 0) {
                error.message = "\"" + hex.substr(i, 2) + "\" is not a hex byte";
                return Step::Fault;
            }
            // "4f" gives 4 * 16 + 15 = 79.
            record.bytes += char(high * 16 + low);
        }
        return Step::Record;
    }
}

// With `keepRecords` false the whole capture is still checked and its records counted, without
// holding them in memory. On a fault `capture` keeps the header and records read so far, but its
// end time and ending are not taken over.
bool read(std::istream &in, Capture &capture, Error &error, bool keepRecords)
{
    capture = Capture();
    Reader reader;
    if (!reader.start(in, capture.header, error))
        return false;
    Record record;
    for (;;) {
        const Reader::Step step = reader.next(record, error);
        if (step == Reader::Step::Fault)
            return false;
        if (step == Reader::Step::End)
            break;
        if (keepRecords)
            capture.records.push_back(std::move(record));
        // Counts record lines, so data split by recordLines() counts once per piece.
        ++capture.recordCount;
    }
    capture.endMs = reader.endMs;
    capture.ending = reader.ending;
    return true;
}

bool readFile(const std::string &path, Capture &capture, Error &error, bool keepRecords)
{
    // Binary, so that line ends reach readLine() untranslated on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error.line = 0;
        error.message = "cannot open " + path;
        return false;
    }
    return read(in, capture, error, keepRecords);
}

} // namespace capture
