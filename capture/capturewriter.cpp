#include "capturewriter.h"

#include <QDateTime>

CaptureWriter::CaptureWriter(QObject *parent) : QObject(parent)
{
    flushTimer.setInterval(FlushIntervalMs);
    connect(&flushTimer, &QTimer::timeout, this, &CaptureWriter::flush);
}

CaptureWriter::~CaptureWriter()
{
    if (isActive())
        finish(capture::Ending::Stopped);
}

bool CaptureWriter::start(const QString &path, const QString &program, const QString &port,
                          qint32 baud, QString *error)
{
    if (isActive())
        finish(capture::Ending::Stopped);
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error != nullptr)
            *error = file.errorString();
        return false;
    }
    filePath = path;
    const QDateTime now = QDateTime::currentDateTime();
    capture::Header header;
    header.program = program.toStdString();
    header.port = port.toStdString();
    header.baud = baud;
    header.start =
        now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
    // The header goes out at once, so a file that cannot take it fails now.
    const QByteArray line = QByteArray::fromStdString(capture::headerLine(header));
    if (file.write(line) != line.size() || !file.flush()) {
        if (error != nullptr)
            *error = file.errorString();
        file.close();
        return false;
    }
    pending.clear();
    clock.start();
    flushTimer.start();
    return true;
}

qint64 CaptureWriter::elapsed() const
{
    return clock.isValid() ? clock.elapsed() : 0;
}

void CaptureWriter::record(capture::Direction direction, const QByteArray &bytes)
{
    if (!isActive() || bytes.isEmpty())
        return;
    pending +=
        QByteArray::fromStdString(capture::recordLines(elapsed(), direction, bytes.toStdString()));
}

void CaptureWriter::finish(capture::Ending ending)
{
    if (!isActive())
        return;
    pending += QByteArray::fromStdString(capture::endLine(elapsed(), ending));
    flush();
    if (isActive())
        file.close();
    flushTimer.stop();
}

void CaptureWriter::flush()
{
    if (!isActive() || pending.isEmpty())
        return;
    if (file.write(pending) != pending.size() || !file.flush()) {
        fail(file.errorString());
        return;
    }
    pending.clear();
}

void CaptureWriter::fail(const QString &reason)
{
    pending.clear();
    flushTimer.stop();
    file.close();
    emit failed(reason);
}
