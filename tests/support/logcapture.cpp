/*
 * Collects Qt's messages in one list shared by all captures. The first capture alive installs the
 * handler and the last to go restores the earlier one; the lines stay readable after that.
 */
#include "logcapture.h"

#include "debuglog.h"

#include <QRegularExpression>

namespace
{

int living = 0;                      // captures alive now
QtMessageHandler previous = nullptr; // what was installed before the first

} // namespace

LogCapture::LogCapture()
{
    // A new capture also empties the list for those still alive.
    store().clear();
    enableDebugLines();
    if (living++ == 0) {
        const QtMessageHandler found = qInstallMessageHandler(&LogCapture::handle);
        // Storing the capture's own handler here would make handle() call itself without end.
        previous = found == &LogCapture::handle ? nullptr : found;
    }
}

LogCapture::~LogCapture()
{
    if (--living > 0)
        return;
    qInstallMessageHandler(previous);
    previous = nullptr;
    QLoggingCategory::setFilterRules(QString());
}

bool LogCapture::has(const QString &pattern)
{
    const QRegularExpression re(pattern);
    for (const QString &line : store())
        if (re.match(line).hasMatch())
            return true;
    return false;
}

QStringList &LogCapture::store()
{
    static QStringList all;
    return all;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    store() << text;
    if (previous != nullptr && previous != &LogCapture::handle)
        previous(type, context, text);
}
