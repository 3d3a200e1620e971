#pragma once

// The observation results the sensor reported in this run, each with the
// time it arrived (PC clock), oldest first. The receive path notes every new
// result report; the wave history reads them and hears of each new one.

#include <QObject>
#include <QString>
#include <QVector>
#include <QtGlobal>

struct ArrivedResult {
    qint64 timeMs = 0; // when it arrived, ms since the epoch
    QString sentence;  // the whole result sentence, as dispatched
};

// At most this many are kept (a week of results a minute apart); the oldest
// go first.
constexpr int MaxArrivedResults = 10080;

// Notes a result that arrived now (or at `timeMs` when given) and rings
// ResultBell.
void noteArrivedResult(const QString &sentence, qint64 timeMs = -1);

// The results of this run so far, oldest first.
const QVector<ArrivedResult> &arrivedResults();

// Forgets them all (tests).
void clearArrivedResults();

class ResultBell : public QObject
{
    Q_OBJECT

public:
    static ResultBell &instance();

signals:
    void arrived();
};
