#pragma once

// Writes a capture file while the link runs: every read and write with its
// time since the start. Lines collect in memory and go to the file once a
// second; a write that fails ends the capture and is reported once.

#include "captureformat.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

class CaptureWriter : public QObject
{
    Q_OBJECT

public:
    static constexpr int FlushIntervalMs = 1000;

    explicit CaptureWriter(QObject *parent = nullptr);
    ~CaptureWriter() override;

    // Creates the file and writes the header. On failure returns false with
    // the reason in `error` and nothing is captured.
    bool start(const QString &path, const QString &program, const QString &port, qint32 baud,
               QString *error);
    bool isActive() const { return file.isOpen(); }
    QString path() const { return filePath; }

    void record(capture::Direction direction, const QByteArray &bytes);
    // Writes the end line and closes the file.
    void finish(capture::Ending ending);

    // Writes what has collected; the timer calls it once a second.
    void flush();

signals:
    // The capture stopped because the file could not be written.
    void failed(const QString &reason);

private:
    void fail(const QString &reason);
    qint64 elapsed() const;

    QFile file;
    QString filePath;
    QByteArray pending;
    QElapsedTimer clock;
    QTimer flushTimer;
};
