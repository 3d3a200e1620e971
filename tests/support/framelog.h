#pragma once

// What the simulated sensor says it sent (odv-sim --frame-log) and what the
// program recorded (its record files), for the tests that hold one against
// the other.

#include <QStringList>
#include <QTime>
#include <QVector>

// A frame the simulator wrote: when its last byte went out, and what the
// page makes of it.
struct SentFrame {
    qint64 ms = 0;
    double height = 0, cycle = 0, heading = 0, rtHeading = 0;
};

// The good 27-byte frames of a frame log, in the order written.
QVector<SentFrame> readFrameLog(const QString &path);

// A record file: its header's time of day and its data lines.
struct RecordFile {
    QTime start;
    QStringList lines;
};

// The record files under `folder` (one folder a day), oldest first.
QVector<RecordFile> readRecordFiles(const QString &folder);
