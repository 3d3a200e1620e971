/*
 * Writes diagnostic lines to standard error while one process-wide flag, off at start, is on, and
 * turns raw bytes into text fit for such a line.
 */
#include "log.h"

#include <cstdarg>
#include <cstdio>

namespace
{
bool verboseOn = false;
}

void setVerbose(bool on)
{
    verboseOn = on;
}

bool verbose()
{
    return verboseOn;
}

void logLine(const char *format, ...)
{
    if (!verboseOn)
        return;
    std::fputs("odv-sim: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

std::string printable(const std::string &bytes)
{
    std::string text;
    // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex digits.
    for (unsigned char c : bytes) {
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c < 0x20 || c > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += char(c);
        }
    }
    return text;
}
