#pragma once

// Where a window of its own (about, record count, compass calibration) opens:
// centred on the window it belongs to and wholly on that window's screen,
// so a small screen does not put it below its edge. It stays a top-level
// window; only its first position is chosen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner of a frame of `frame` size centred on `owner` and
// moved into `available` (its top-left corner kept inside when it is larger).
QPoint centredTopLeft(const QRect &owner, const QSize &frame, const QRect &available);

// Moves (and, when larger than the screen, shrinks) `window` centred on the
// top-level window of `owner`, unless `window` is shown already.
void placeOver(QWidget *window, const QWidget *owner);
