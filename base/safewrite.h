#pragma once

// Writing files so that a failure is seen. Files are opened unbuffered, so
// that a short write (a full disk) shows in what write() returns at once: a
// buffered file can report success for bytes the disk had no room for.

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QSaveFile;

namespace SafeWrite
{

// Opens `file` for writing, unbuffered, with `extra` flags (Text, Append).
bool open(QIODevice &file, QIODevice::OpenMode extra, QString *reason);

// Writes all of `bytes` or says why not; `shortWrite` tells a write that
// stopped part way (the disk full) from one that wrote nothing.
bool writeAll(QIODevice &file, const QByteArray &bytes, QString *reason,
              bool *shortWrite = nullptr);

// Makes `path` hold exactly `content`: the whole new file appears under its
// name or, on failure, an existing file of that name is left as it was;
// `shortWrite` as for writeAll.
bool replaceWhole(const QString &path, const QByteArray &content, QString *reason,
                  QIODevice::OpenMode extra = {}, bool *shortWrite = nullptr);

} // namespace SafeWrite
