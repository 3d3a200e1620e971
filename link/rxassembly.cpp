#include "rxassembly.h"

#include <QDebug>

#include <cstring>

namespace
{

// The bytes up to the first zero byte, decoded as UTF-8.
QString chunkText(const QByteArray &chunk)
{
    const char *data = chunk.constData();
    const void *zero = std::memchr(data, 0, static_cast<size_t>(chunk.size()));
    const int length = zero ? int(static_cast<const char *>(zero) - data) : chunk.size();
    return QString::fromUtf8(data, length);
}

} // namespace

RxAssembly::Kind RxAssembly::feed(const QByteArray &chunk)
{
    const QString text = chunkText(chunk);
    const bool hasStart = text.contains(QLatin1Char('$'));
    const bool hasLineEnd = text.contains(QLatin1String("\r\n"));
    const bool hasStar = text.contains(QLatin1Char('*'));

    // 1: nothing was read (or the chunk begins with a zero byte).
    if (text.isEmpty())
        return Nothing;

    // 2: a sentence starts; whatever was held is discarded.
    if (hasStart && !hasLineEnd) {
        Rx_Ready = 0;
        if (text.size() > BufferCap) {
            Rx_Buffer.clear();
            Rx_Overflow = true;
            return Dropped;
        }
        Rx_Buffer = text;
        Rx_Overflow = false;
        return Start;
    }

    const auto append = [this, &text]() {
        if (Rx_Overflow)
            return false;
        if (Rx_Buffer.size() + text.size() > BufferCap) {
            Rx_Buffer.clear();
            Rx_Overflow = true;
            return false;
        }
        Rx_Buffer += text;
        return true;
    };

    const auto complete = [this]() {
        Rx_Sentence = Rx_Buffer;
        Rx_Ready = 1;
        qDebug() << "ReadData" << Rx_Sentence;
        Rx_Buffer.clear();
    };

    // 3: a sentence continues.
    if (!hasStart && !hasLineEnd) {
        Rx_Ready = 0;
        return append() ? Continue : Dropped;
    }

    // 4: a sentence ends.
    if (hasLineEnd && hasStar && !hasStart) {
        if (!append()) {
            Rx_Ready = 0;
            return Dropped;
        }
        complete();
        return End;
    }

    // 5: a whole sentence in one chunk.
    if (hasStart && hasLineEnd && hasStar) {
        Rx_Buffer = text;
        Rx_Overflow = false;
        complete();
        return Whole;
    }

    // 6: a line end without "*" completes nothing and leaves the buffer alone.
    return LineEndNoStar;
}
