// The capture of the debug lines that tests read: captures that overlap, end
// out of order or are left behind by a fixture whose cleanup never ran keep
// every line once and give the message handler back as they found it.

#include "testenv.h"

#include "debuglog.h"
#include "logcapture.h"

#include <memory>

namespace
{

QStringList passedOn;

void outer(QtMsgType, const QMessageLogContext &, const QString &text)
{
    passedOn << text;
}

} // namespace

class LogCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        passedOn.clear();
        qInstallMessageHandler(&outer);
    }

    void cleanup() { qInstallMessageHandler(nullptr); }

    void endsInAnyOrder_data()
    {
        QTest::addColumn<bool>("firstEndsFirst");
        QTest::newRow("nested") << false;
        QTest::newRow("out of order") << true;
    }

    void endsInAnyOrder()
    {
        QFETCH(bool, firstEndsFirst);
        auto first = std::make_unique<LogCapture>();
        auto second = std::make_unique<LogCapture>();
        qCDebug(odvDebug) << "both";
        (firstEndsFirst ? first : second).reset();
        qCDebug(odvDebug) << "one";
        QCOMPARE(LogCapture::lines(), QStringList({"both", "one"}));
        QCOMPARE(passedOn, QStringList({"both", "one"}));
        first.reset();
        second.reset();
        // The handler found at the start is back, the debug lines off again.
        qWarning("after");
        qCDebug(odvDebug) << "not asked for";
        QCOMPARE(passedOn, QStringList({"both", "one", "after"}));
        QCOMPARE(LogCapture::lines(), QStringList({"both", "one"}));
    }

    void leftBehind()
    {
        // A fixture whose init() failed never ran its cleanup(): its capture
        // lives on while the next test makes its own. No line goes round in
        // circles and each reaches the handler once.
        auto *stray = new LogCapture;
        {
            LogCapture next;
            qCDebug(odvDebug) << "line";
            QCOMPARE(LogCapture::lines(), QStringList({"line"}));
        }
        qCDebug(odvDebug) << "still captured";
        delete stray;
        QCOMPARE(passedOn, QStringList({"line", "still captured"}));
    }
};

ODV_TEST_MAIN(LogCaptureTest)
#include "test_logcapture.moc"
