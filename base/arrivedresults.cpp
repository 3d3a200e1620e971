/*
 * Holds the results in one list created on first use; each append is followed by the bell, so
 * directly connected slots already find the new entry.
 */
#include "arrivedresults.h"

#include <QDateTime>

namespace
{
QVector<ArrivedResult> &store()
{
    static QVector<ArrivedResult> results;
    return results;
}
} // namespace

void noteArrivedResult(const QString &sentence, qint64 timeMs)
{
    QVector<ArrivedResult> &results = store();
    // At 10080 entries, 10080 - 10080 + 1 = 1 goes.
    if (results.size() >= MaxArrivedResults)
        results.remove(0, results.size() - MaxArrivedResults + 1);
    results.append({timeMs < 0 ? QDateTime::currentMSecsSinceEpoch() : timeMs, sentence});
    emit ResultBell::instance().arrived();
}

const QVector<ArrivedResult> &arrivedResults()
{
    return store();
}

void clearArrivedResults()
{
    store().clear();
}

ResultBell &ResultBell::instance()
{
    static ResultBell bell;
    return bell;
}
