/*
 * Chains open, write and commit on a QSaveFile, whose temporary file takes the target's name only
 * at commit; the first step that fails ends the chain and leaves its reason.
 */
#include "safewrite.h"

#include <QSaveFile>

namespace SafeWrite
{

bool open(QIODevice &file, QIODevice::OpenMode extra, QString *reason)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | extra))
        return true;
    *reason = file.errorString();
    return false;
}

bool writeAll(QIODevice &file, const QByteArray &bytes, QString *reason, bool *shortWrite)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    *reason = file.errorString();
    // Zero or more bytes, yet fewer than asked, count as short; -1 does not. Success leaves the
    // flag untouched.
    if (shortWrite != nullptr)
        *shortWrite = written >= 0;
    return false;
}

bool replaceWhole(const QString &path, const QByteArray &content, QString *reason,
                  QIODevice::OpenMode extra, bool *shortWrite)
{
    QSaveFile file(path);
    if (!open(file, extra, reason))
        return false;
    if (!writeAll(file, content, reason, shortWrite)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace SafeWrite
