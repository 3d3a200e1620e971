#include "logcapture.h"

#include "debuglog.h"

#include <QRegularExpression>

QtMessageHandler LogCapture::previous = nullptr;

LogCapture::LogCapture()
{
    store().clear();
    enableDebugLines();
    previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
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
    if (previous != nullptr)
        previous(type, context, text);
}
