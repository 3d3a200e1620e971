/*
 * Builds and takes apart the text of serial sentences without keeping state between calls.
 * checksum() sums what lies between "$" and "*", so timeStamped() puts the "*" on its body before
 * it asks for the sum. The hex functions turn bytes into spaced text and back, and the last two
 * cut and count around the first "*".
 */
#include "sentence.h"

namespace Sentence
{

namespace
{

const char HexDigits[] = "0123456789ABCDEF";

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString checksum(const QString &sentence)
{
    // indexOf gives -1 without a "$", so the sum then starts at the first character.
    const int start = sentence.indexOf(QLatin1Char('$')) + 1;
    int end = sentence.indexOf(QLatin1Char('*'));
    if (end < 0)
        end = sentence.size();

    quint8 x = 0;
    // A "*" right after the "$" or before it leaves nothing to sum, and the result stays "00".
    if (end > start) {
        // The characters as they go out on the wire: Latin-1, "?" for anything else.
        const QByteArray bytes = sentence.mid(start, end - start).toLatin1();
        for (const char c : bytes)
            x ^= static_cast<quint8>(c);
    }

    // "$AB*" gives 0x41 ^ 0x42 = 0x03, written "03": a small sum keeps its leading zero.
    QString result(2, QLatin1Char('0'));
    result[0] = QLatin1Char(HexDigits[x >> 4]);
    result[1] = QLatin1Char(HexDigits[x & 0x0F]);
    return result;
}

QString fixed(const QString &sentenceWithStar)
{
    return sentenceWithStar + QStringLiteral("\r\n");
}

QString timeStamped(const QString &head, const QDateTime &when)
{
    const QString body =
        head + when.toString(QStringLiteral("yyyy/MM/dd_hh:mm:ss")) + QLatin1Char('*');
    return body + checksum(body) + QStringLiteral("\r\n");
}

QString toHexText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const quint8 b = static_cast<quint8>(c);
        text += QLatin1Char("0123456789abcdef"[b >> 4]);
        text += QLatin1Char("0123456789abcdef"[b & 0x0F]);
        text += QLatin1Char(' ');
    }
    return text;
}

QByteArray fromHexText(const QString &text)
{
    QByteArray bytes;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) == QLatin1Char(' ')) {
            i += 2;
            continue;
        }
        if (i + 1 >= n)
            break; // a lone digit at the end makes no byte
        const int high = hexValue(text.at(i));
        const int low = hexValue(text.at(i + 1));
        if (high >= 0 && low >= 0)
            bytes.append(static_cast<char>((high << 4) | low));
        // Passes the pair and the character after it, whatever that is: "24-53" gives 0x24 and
        // 0x53.
        i += 3;
    }
    return bytes;
}

QString trimAfterChecksum(const QString &sentence, int *starPosition)
{
    const int p = sentence.indexOf(QLatin1Char('*'));
    if (starPosition)
        *starPosition = p;
    if (p < 0)
        return sentence;
    // In "$UDWNO*hh" the "*" is at 6, so up to 11 characters stay; left() returns a shorter text
    // whole.
    return sentence.left(p + 5);
}

int fieldCount(const QString &sentence)
{
    const int star = sentence.indexOf(QLatin1Char('*'));
    return sentence.left(star < 0 ? sentence.size() : star).count(QLatin1Char(','));
}

} // namespace Sentence
