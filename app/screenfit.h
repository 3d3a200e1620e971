#pragma once

// The main window opens at its designed size where the screen has room for
// it; on a smaller screen it opens as large as the screen's free area allows
// (never below its minimum size), so every control stays within reach.

#include <QRect>
#include <QSize>

class QWidget;

// The size a window of `wanted` size gets on a screen whose free area is
// `available`, with `frame` the extra room its decorations take.
QSize fittedWindowSize(const QSize &wanted, const QSize &minimum, const QSize &frame,
                       const QRect &available);

// Resizes and moves a shown top-level window so that it and its frame lie in
// its screen's free area.
void fitWindowToScreen(QWidget *window);

// Fits the window again whenever the size of its frame changes: a window
// manager adds the title bar and borders only after the window is shown, so
// a fit at showing time does not yet know them. Call before show().
void keepWindowOnScreen(QWidget *window);
