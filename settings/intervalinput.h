#pragma once

// The observation interval as the operator types it into the settings page.

#include <QString>

namespace IntervalInput
{

constexpr int MaxSeconds = 86400; // a day; 0 is what a sensor reports for its default

// A whole number of seconds from 0 to MaxSeconds, ASCII digits only, blanks
// around it allowed. Anything else (signs, commas, "*", line breaks inside,
// other scripts' digits, an empty box) is refused: returns false.
bool parse(const QString &typed, int *seconds);

} // namespace IntervalInput
