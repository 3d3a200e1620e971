// When a lost port is reopened: once per appearance of its name, never in a
// loop, and not at all once the operator cancelled or switched it off.

#include "testenv.h"

#include "reconnectmachine.h"

namespace
{

using Step = ReconnectMachine::Step;
using Phase = ReconnectMachine::Phase;

// Step::Nothing leaves the switch through its break and becomes "-", so a call that asks for no
// action still yields a visible word. sequences() relies on that word never being null.
QString stepName(Step step)
{
    switch (step) {
    case Step::Reopen:
        return "reopen";
    case Step::Resume:
        return "resume";
    case Step::GiveUp:
        return "give up";
    case Step::Nothing:
        break;
    }
    return "-";
}

QString phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Watching:
        return "watching";
    case Phase::Syncing:
        return "syncing";
    case Phase::Off:
        break;
    }
    return "off";
}

} // namespace

class ReconnectMachineTest : public QObject
{
    Q_OBJECT

private slots:
    // Each event is one word: "lost", "gone" (the list without the port),
    // "back" (the list with it), "other" (only another port), "failed" (the
    // reopening did not open), "synced", "closed", "cancel", "off". The
    // expected column lists, per event, the step returned and the phase after.
    void sequences_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unplugged and plugged again")
            << "lost gone gone back synced"
            << "watching|- watching|- watching|reopen syncing|resume off";
        QTest::newRow("still listed after the loss: one try at once")
            << "lost back synced"
            << "watching|reopen syncing|resume off";
        // "closed" during synchronising is answered with GiveUp and ends in the phase off, so the
        // two later "back" events give "-" although the port is listed again.
        QTest::newRow("comes back silent: gives up, no loop")
            << "lost gone back closed back back"
            << "watching|- watching|reopen syncing|give up off|- off|- off";
        QTest::newRow("another port does not count") << "lost other other"
                                                     << "watching|- watching|- watching";
        // After "failed" the phase is watching again, but the name is still listed, so two "back"
        // events give "-". Only "gone" followed by "back" counts as a new appearance and yields
        // the second reopen.
        QTest::newRow("does not open: next try only after it went away")
            << "lost gone back failed back back gone back"
            << "watching|- watching|reopen syncing|watching|- watching|- watching|- "
               "watching|reopen syncing";
        QTest::newRow("lost again while synchronising")
            << "lost gone back lost gone back synced"
            << "watching|- watching|reopen syncing|watching|- watching|reopen syncing|resume off";
        QTest::newRow("cancelled while watching") << "lost gone cancel back"
                                                  << "watching|- watching|off|- off";
        QTest::newRow("cancelled while synchronising") << "lost back cancel synced"
                                                       << "watching|reopen syncing|off|- off";
        QTest::newRow("switched off: a loss is only a loss") << "off lost back"
                                                             << "off|off|- off";
        QTest::newRow("closing a link that was never lost") << "closed synced"
                                                            << "- off|- off";
    }

    // Each row plays its events on a fresh machine. No row calls setEnabled(true), so the rows
    // that begin with "lost" and expect watching also fix that a new machine is enabled.
    void sequences()
    {
        QFETCH(QString, events);
        QFETCH(QString, expected);
        ReconnectMachine machine;
        QStringList trace;
        for (const QString &event : events.split(' ')) {
            // Stays null for the events whose call gives no Step to show here (lost, failed,
            // cancel, off). The trace entry then holds the phase alone.
            QString step;
            if (event == "lost") {
                machine.lost("/dev/ttyUSB0");
            } else if (event == "gone") {
                // The list is not empty but names another port, so what counts is the absence of
                // the lost name and not a lack of ports.
                step = stepName(machine.ports({"/dev/ttyS0"}));
            } else if (event == "back") {
                step = stepName(machine.ports({"/dev/ttyS0", "/dev/ttyUSB0"}));
            } else if (event == "other") {
                step = stepName(machine.ports({"/dev/ttyUSB1"}));
            } else if (event == "failed") {
                machine.reopenFailed();
            } else if (event == "synced") {
                step = stepName(machine.synced());
            } else if (event == "closed") {
                step = stepName(machine.linkClosed());
            } else if (event == "cancel") {
                machine.cancel();
            } else if (event == "off") {
                machine.setEnabled(false);
            }
            const QString phase = phaseName(machine.phase());
            // isNull() separates "no step to report" from "the step was Nothing". For "lost gone"
            // the entries are "watching" and "- watching".
            trace << (step.isNull() ? phase : step + " " + phase);
        }
        // Steps and phases as one line: "step phase|step phase|...".
        QString line;
        for (const QString &entry : trace)
            line += (line.isEmpty() ? "" : "|") + entry;
        QCOMPARE(line, expected);
    }

    // An empty name is refused and leaves the machine off. The second call on the same machine
    // shows that the refusal does not spoil a later loss with a proper name.
    void lostNeedsAName()
    {
        ReconnectMachine machine;
        QVERIFY(!machine.lost(QString()));
        QCOMPARE(machine.phase(), Phase::Off);
        QVERIFY(machine.lost("COM3"));
        QCOMPARE(machine.port(), QStringLiteral("COM3"));
    }
};

ODV_TEST_MAIN(ReconnectMachineTest)
#include "test_reconnectmachine.moc"
