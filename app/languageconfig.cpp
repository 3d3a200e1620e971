/*
 * Reads and writes a small text file holding a word and a count. Reading takes a bounded piece of
 * the file into memory and cuts the lines from that copy. Composing is separate from writing, so
 * write() stores the bytes it is given.
 */
#include "languageconfig.h"

#include "datafolder.h"
#include "debuglog.h"

#include <QDebug>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString LanguageConfig::filePath()
{
    return dataFolder() + QStringLiteral("/Language_Cfg.cfg");
}

int LanguageConfig::parseCount(const QByteArray &text, int invalid)
{
    // Text from a NUL byte on is ignored.
    const int nul = text.indexOf('\0');
    const QString trimmed = QString::fromLatin1(nul >= 0 ? text.left(nul) : text).trimmed();
    // Leading zeros stay out of the captured digits, so their number tells the size: 007 leaves 7,
    // and 000 still leaves one 0.
    static const QRegularExpression number(QStringLiteral("^([+-]?)0*(\\d+)$"));
    const QRegularExpressionMatch match = number.match(trimmed);
    if (!match.hasMatch())
        return invalid;
    const bool negative = match.captured(1) == QLatin1String("-");
    const QString digits = match.captured(2);
    // Four or more digits become 1000 without a conversion that could overflow; the limit below
    // then makes it 255.
    const int value = digits.size() > 3 ? 1000 : digits.toInt();
    // A negative number comes back as -1, which read() raises to 0.
    if (negative)
        return value == 0 ? 0 : -1;
    return qMin(value, 255);
}

QByteArray LanguageConfig::readLine(QIODevice &device)
{
    // Up to MaxLineBytes of the line are kept; the rest of a longer line is
    // skipped in pieces, so that a huge line costs neither memory nor time.
    QByteArray line = device.readLine(MaxLineBytes + 1);
    if (line.endsWith('\n'))
        return line;
    QByteArray rest;
    do {
        // An empty piece means the end of the device, which stops the loop when no line break
        // follows.
        rest = device.readLine(4096);
    } while (!rest.isEmpty() && !rest.endsWith('\n'));
    return line;
}

LanguageConfig::Content LanguageConfig::read(const QString &path)
{
    Content content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return content;
    content.opened = true;
    // Only the file's beginning is read: two short lines, whatever follows.
    QByteArray head = file.read(MaxFileBytes);
    file.close();
    QBuffer buffer(&head);
    buffer.open(QIODevice::ReadOnly);
    content.line1 = readLine(buffer);
    qCDebug(odvDebug) << "bytes" << content.line1;
    const QByteArray line2 = readLine(buffer);
    content.count = quint8(qMax(0, parseCount(line2, 0)));
    return content;
}

QByteArray LanguageConfig::compose(const QString &word, quint8 count)
{
    return word.toLatin1() + '\n' + QByteArray::number(count);
}

bool LanguageConfig::write(const QString &folder, const QString &path, const QByteArray &content)
{
    if (QDir(folder).exists()) {
        qCDebug(odvDebug) << "dir exist";
    } else {
        qCDebug(odvDebug) << "dir doesnot exist,creat";
        // The result is not looked at here: without the folder the open below fails and false is
        // returned.
        QDir().mkdir(folder);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const bool written = file.write(content) == content.size();
    file.close();
    return written;
}
