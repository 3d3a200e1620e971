#pragma once

// Diagnostics on standard error, only with --verbose.

#include <cstring>
#include <string>

void setVerbose(bool on);
bool verbose();
void logLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The bytes with control and non-ASCII ones shown as \xNN.
std::string printable(const std::string &bytes);
