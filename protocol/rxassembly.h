#pragma once

// Assembly of the byte chunks the serial port delivers into whole sentences.
//
// A sentence runs from a "$" up to and including the next CR LF. A "$" starts
// a new sentence (whatever was gathered before it is dropped), so bytes before
// a "$" never reach a sentence. A line that ends without a "*" is dropped. The
// sensor's live frames share the stream: a frame starts with 0xB5 0x5B and a
// length of either kind (27 or 24, see framegrammar.h), and the whole frame is
// stepped over, so none of its bytes enters a sentence even when they are "$",
// "*", CR or LF. All of this state
// carries over from one read to the next: where the port splits the stream
// does not matter.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RxAssembly {
    // Longest text held while a sentence is assembled; a sentence that grows
    // past it is dropped and assembly waits for the next "$".
    static constexpr int BufferCap = 4096;

    QString Rx_Buffer;   // the sentence being assembled, one character per byte
    QString Rx_Sentence; // the last completed sentence
    quint8 Rx_Ready = 0; // 1 after a read completed a sentence, else 0

    // Feeds the bytes of one read. Returns the sentences it completed, in
    // order, each from its "$" to its CR LF, decoded as UTF-8; logs
    // "ReadData" for each. Rx_Sentence becomes the last of them.
    QStringList feed(const QByteArray &chunk);

    // Forgets a live frame being stepped over, for when the link it came on
    // closes: its remaining bytes will never come, and stepping over the
    // first bytes of the next link could swallow the start of a sentence.
    // A sentence being gathered is kept.
    void forgetFrame()
    {
        Frame_Head = 0;
        Frame_Skip = 0;
    }

    // What the assembler is doing between reads; for tests and diagnostics.
    bool inSentence() const { return Rx_Open; }
    int frameBytesToSkip() const { return Frame_Skip; }

private:
    void takeByte(quint8 byte, QStringList &completed);
    void dropSentence();

    bool Rx_Open = false; // a "$" was seen and its line has not ended
    int Frame_Head = 0;   // bytes of a frame header seen so far (0..2)
    int Frame_Skip = 0;   // bytes of the current frame still to step over
};
