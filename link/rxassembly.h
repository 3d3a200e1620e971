#pragma once

// Assembly of the byte chunks the serial port delivers into whole sentences.

#include <QByteArray>
#include <QString>

struct RxAssembly {
    // What a chunk was taken for; the numbers are the order of the tests.
    enum Kind {
        Nothing = 1,       // no "$" and nothing read
        Start = 2,         // "$" but no CR LF: a sentence starts
        Continue = 3,      // neither "$" nor CR LF: a sentence continues
        End = 4,           // CR LF and "*" but no "$": a sentence ends
        Whole = 5,         // "$", CR LF and "*": a whole sentence
        LineEndNoStar = 6, // CR LF without "*": nothing completes
        Dropped = 7        // thrown away because of the buffer cap (see below)
    };

    // Longest text held while a sentence is assembled. A start chunk longer
    // than this, or an append that would go past it, empties the buffer and
    // sets Rx_Overflow; from then on chunks without "$" are dropped (Dropped,
    // Rx_Ready 0) until one brings a "$" and starts afresh.
    static constexpr int BufferCap = 4096;

    QString Rx_Buffer;   // the sentence being assembled across reads
    QString Rx_Sentence; // the last completed sentence
    quint8 Rx_Ready = 0; // 1 after a read completed a sentence
    bool Rx_Overflow = false;

    // Runs the six tests on one chunk. When the result is End or Whole a
    // sentence was completed into Rx_Sentence (and "ReadData" was logged).
    Kind feed(const QByteArray &chunk);

    static bool completes(Kind kind) { return kind == End || kind == Whole; }
};
