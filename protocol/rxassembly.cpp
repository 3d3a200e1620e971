#include "rxassembly.h"

#include "debuglog.h"
#include "framegrammar.h"

#include <QDebug>

QStringList RxAssembly::feed(const QByteArray &chunk)
{
    using namespace FrameGrammar;
    QStringList completed;
    const auto *bytes = reinterpret_cast<const quint8 *>(chunk.constData());
    const int size = chunk.size();
    for (int at = 0; at < size; ++at) {
        // Inside a live frame: step over it, as much of it as this read holds.
        if (Frame_Skip > 0) {
            const int step = qMin(Frame_Skip, size - at);
            Frame_Skip -= step;
            at += step - 1;
            continue;
        }
        const quint8 byte = bytes[at];

        // A frame header is held back until it is known to be one.
        if (Frame_Head == 0 && byte == Head0) {
            Frame_Head = 1;
            continue;
        }
        if (Frame_Head == 1) {
            if (byte == Head1) {
                Frame_Head = 2;
                continue;
            }
            Frame_Head = 0;
            takeByte(Head0, completed);
            if (byte == Head0) {
                Frame_Head = 1;
                continue;
            }
        } else if (Frame_Head == 2) {
            Frame_Head = 0;
            if (isLength(byte)) {
                Frame_Skip = bodyLength(byte);
                continue;
            }
            takeByte(Head0, completed);
            takeByte(Head1, completed);
            if (byte == Head0) {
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
