#include "rxassembly.h"
#include "debuglog.h"

#include <QDebug>

QStringList RxAssembly::feed(const QByteArray &chunk)
{
    QStringList completed;
    for (const char c : chunk) {
        const quint8 byte = static_cast<quint8>(c);

        // Inside a live frame: step over it.
        if (Frame_Skip > 0) {
            --Frame_Skip;
            continue;
        }

        // A frame header is held back until it is known to be one.
        if (Frame_Head == 0 && byte == FrameHead0) {
            Frame_Head = 1;
            continue;
        }
        if (Frame_Head == 1) {
            if (byte == FrameHead1) {
                Frame_Head = 2;
                continue;
            }
            Frame_Head = 0;
            takeByte(FrameHead0, completed);
            if (byte == FrameHead0) {
                Frame_Head = 1;
                continue;
            }
        } else if (Frame_Head == 2) {
            Frame_Head = 0;
            if (isFrameLength(byte)) {
                Frame_Skip = byte - 3;
                continue;
            }
            takeByte(FrameHead0, completed);
            takeByte(FrameHead1, completed);
            if (byte == FrameHead0) {
                Frame_Head = 1;
                continue;
            }
        }
        takeByte(byte, completed);
    }
    Rx_Ready = completed.isEmpty() ? 0 : 1;
    return completed;
}

void RxAssembly::takeByte(quint8 byte, QStringList &completed)
{
    if (byte == '$') {
        Rx_Buffer = QStringLiteral("$");
        Rx_Open = true;
        return;
    }
    if (!Rx_Open)
        return; // text before a "$" belongs to no sentence
    if (byte == 0) {
        // The sensor's text never holds a zero byte: the line is damaged.
        dropSentence();
        return;
    }
    if (Rx_Buffer.size() >= BufferCap) {
        dropSentence();
        return;
    }
    const bool lineEnd = byte == '\n' && Rx_Buffer.endsWith(QLatin1Char('\r'));
    Rx_Buffer += QChar::fromLatin1(char(byte));
    if (!lineEnd)
        return;

    if (Rx_Buffer.contains(QLatin1Char('*'))) {
        Rx_Sentence = QString::fromUtf8(Rx_Buffer.toLatin1());
        qCDebug(odvDebug) << "ReadData" << Rx_Sentence;
        completed << Rx_Sentence;
    }
    dropSentence();
}

void RxAssembly::dropSentence()
{
    Rx_Buffer.clear();
    Rx_Open = false;
}
