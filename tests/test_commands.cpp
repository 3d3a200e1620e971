// The command buttons of the settings page, seen from the sensor's end of a
// real pseudo-terminal: what each press writes, byte for byte, and what it
// changes on the page.

#include "linkfixture.h"
#include "logcapture.h"
#include "modal.h"
#include "ptypeer.h"
#include "senserdata.h"
#include "setting.h"
#include "testenv.h"
#include "ui_setting.h"

#include <QDateTime>
#include <QRegularExpression>

namespace
{

// Both faces are compared with styleSheet() as exact text, so even a changed blank in the style
// sheet the page sets makes the tests fail.
const QString OpenFace = QStringLiteral("border-image: url(:/open.png);");
const QString CloseFace = QStringLiteral("border-image: url(:/close.png);");

// What is wrong with a time-stamped sentence, or an empty text when it is
// `head`, the current time as yyyy/MM/dd_hh:mm:ss, "*", the XOR of the bytes
// between "$" and "*" in upper-case hex, and CR LF.
QString stampedProblem(const QByteArray &sentence, const QByteArray &head)
{
    // The head has to match before anything else is looked at, because the next step cuts off
    // head.size() bytes without checking what they are.
    if (!sentence.startsWith(head))
        return QStringLiteral("does not start with %1: %2").arg(head, sentence);
    const QByteArray rest = sentence.mid(head.size());
    // Static, so the pattern is compiled once and shared by the calls. It takes only upper-case
    // hex digits: a checksum of "3f" is refused here as a bad form, before its value is computed.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}/\\d{2}/\\d{2}_\\d{2}:\\d{2}:\\d{2})\\*([0-9A-F]{2})\r\n$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(rest));
    if (!match.hasMatch())
        return QStringLiteral("bad stamp or checksum part: %1").arg(QString::fromLatin1(rest));
    // The pattern checks only the shape, so 2024/13/40_25:00:00 gets this far and is caught as an
    // invalid date. Five seconds either way leave room for the time between the press and this
    // check.
    const QDateTime when =
        QDateTime::fromString(match.captured(1), QStringLiteral("yyyy/MM/dd_hh:mm:ss"));
    if (!when.isValid() || qAbs(when.secsTo(QDateTime::currentDateTime())) > 5)
        return QStringLiteral("stamp %1 is not the current time").arg(match.captured(1));
    // The sum starts at index 1 to leave out "$" and ends before "*". For "$AB*" it is 0x41 ^ 0x42
    // = 0x03, which has to be written "03": hence the width of 2 filled with zeros. lastIndexOf()
    // finds the right star because the matched tail holds no star after it.
    quint8 x = 0;
    const int star = sentence.lastIndexOf('*');
    for (int i = 1; i < star; ++i)
        x ^= quint8(sentence.at(i));
    const QString expected = QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
    if (match.captured(2) != expected)
        return QStringLiteral("checksum %1, expected %2").arg(match.captured(2), expected);
    return QString();
}

} // namespace

// Every test function, and every data row of one, runs between its own init() and cleanup(), so it
// starts with a new page whose link has just been opened to a new peer. The tests then press a
// button or call a slot, read the peer's end, and compare the page's counters, its pending answer
// code (Host_CMD_Package) and its widgets with what is expected.
class CommandsTest : public QObject
{
    Q_OBJECT

private:
    // Created by init() and deleted by cleanup(). They start as null because init() can stop at
    // its first check, before the page exists, and cleanup() still deletes all four.
    PtyPeer *peer = nullptr;
    Setting *page = nullptr;
    ModalAnswerer *modal = nullptr;
    LogCapture *log = nullptr;

    // Looks the button up by object name and gives null when there is none. press() checks for
    // that; the tests that call click() on the result directly rely on the name being right.
    QPushButton *button(const QString &name) { return page->findChild<QPushButton *>(name); }

    // Presses a button and returns what reached the sensor. The peer does not
    // answer; the command is taken off the supervision so that the link stays
    // open for the next step.
    QByteArray press(const QString &name)
    {
        // A wrong name comes back as text, so the caller's comparison fails and shows the name
        // instead of the test crashing on a null pointer.
        QPushButton *b = button(name);
        if (b == nullptr)
            return QByteArray("no button ") + name.toLatin1();
        b->click();
        const QByteArray sent = peer->readUntil("\r\n", 2000);
        page->CMD_Sent = 0;
        return sent;
    }

    // A failed QCOMPARE returns only from this helper, not from the test that called it; the test
    // is marked as failed but runs on.
    void closeLink()
    {
        page->ui->pushButton_Switch->click();
        QCOMPARE(int(page->Port_Open), 0);
    }

    // Selects an entry by its text and adds it first if the box lacks it, so that a test can use
    // the wording of either language or a word the page never offers. findText() compares whole
    // texts and minds the case by default, so "gps" and "GPS " do not fall back on "GPS". In a box
    // of two entries a new one gets index 3 - 1 = 2.
    static void choose(QComboBox *box, const QString &text)
    {
        int index = box->findText(text);
        if (index < 0) {
            box->addItem(text);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }

private slots:
    // The order matters: the shared state is reset before the page is built, the log and the
    // dialog answerer are in place before the page can use them, and the peer is published before
    // the page is told to open it. The log is emptied last, so that lines written during the
    // opening cannot satisfy a later check. The opening leaves SyncAnswer pending and the three
    // toggle counters at 1, and several tests build on that.
    void init()
    {
        resetSharedState();
        log = new LogCapture;
        modal = new ModalAnswerer(QMessageBox::Ok);
        peer = new PtyPeer;
        QVERIFY(peer->isOpen());
        const QString link = peer->publish();
        page = new Setting;
        const QString problem = openLinkToPeer(*page, *peer, link);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        LogCapture::clear();
    }

    // The page goes first, while the peer, the answerer and the log it may still use exist.
    // Setting the pointers to null matters for the next round: if init() stops early there, this
    // function would otherwise delete the previous test's page a second time.
    void cleanup()
    {
        delete page;
        page = nullptr;
        delete peer;
        peer = nullptr;
        delete modal;
        modal = nullptr;
        delete log;
        log = nullptr;
        resetSharedState();
    }

    // These sentences carry the letters "hh" where the stamped ones have a checksum, and no time,
    // so they can be compared whole. The last column is the value of CMD_Sent expected right after
    // the press: compass and fetch set it, sync and restart do not.
    void fixedSentences_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("sentence");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("armed");

        QTest::newRow("sync") << "pushButton_Syn" << QByteArray("$SDGSC,1*hh\r\n")
                              << int(Setting::SyncAnswer) << false;
        QTest::newRow("compass") << "pushButton_CompassAdj" << QByteArray("$SDMSC,1*hh\r\n")
                                 << int(Setting::CalibrationAnswer) << true;
        QTest::newRow("fetch") << "pushButton_Extract" << QByteArray("$UDWED,1*hh\r\n")
                               << int(Setting::ResultAnswer) << true;
        QTest::newRow("restart") << "pushButton_Reset" << QByteArray("$SDSSR,1*hh\r\n")
                                 << int(Setting::ResetAnswer) << false;
    }

    void fixedSentences()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, sentence);
        QFETCH(int, code);
        QFETCH(bool, armed);

        // The opening leaves SyncAnswer behind, so without this the "sync" row would pass even if
        // the press set no code.
        page->Host_CMD_Package = Setting::NoAnswer;
        button(name)->click();
        // press() is no use here, as it clears CMD_Sent before returning. The slot has finished
        // when click() returns, so the flag can be read at once.
        QCOMPARE(int(page->CMD_Sent), armed ? 1 : 0);
        QCOMPARE(int(page->Host_CMD_Package), code);
        QCOMPARE(peer->readUntil("\r\n", 2000), sentence);
        // The first 8 characters are the sentence up to its "1", for example "$SDGSC,1". They are
        // escaped because a bare "$" in a pattern means the end of the text.
        QVERIFY(LogCapture::has(QStringLiteral("^srt \"") +
                                QRegularExpression::escape(QString::fromLatin1(sentence.left(8)))));
        page->CMD_Sent = 0;
        page->Sync_Request = 0;
    }

    void syncButtonArmsTheRetry()
    {
        // Any value but 0 will do: it shows that the press itself starts the count of retries
        // afresh.
        page->Sync_Retry = 3;
        QCOMPARE(press("pushButton_Syn"), QByteArray("$SDGSC,1*hh\r\n"));
        QCOMPARE(int(page->Sync_Request), 1);
        QCOMPARE(int(page->Sync_Retry), 0);
        page->Sync_Request = 0;
    }

    // The Chinese and the English wording of a choice must lead to the same head, code and mode:
    // 1024 seconds give 2, 100 waves give 1. The time rows expect Obs_Mode to be 0. The last
    // column is a regular expression, which is why "$" is escaped in it.
    void choices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("obsMode");
        QTest::addColumn<QString>("logged");

        const QString mode = QStringLiteral("pushButton_ModeSel");
        const QString time = QStringLiteral("pushButton_TimeAdj");
        QTest::newRow("mode 1024 s, Chinese")
            << mode << QString::fromUtf8("1024 秒") << QByteArray("$SDSMS,2,")
            << int(Setting::ModeAnswer) << 2 << "^mode 1024$";
        QTest::newRow("mode 1024 s, English") << mode << "1024 S" << QByteArray("$SDSMS,2,")
                                              << int(Setting::ModeAnswer) << 2 << "^mode 1024$";
        QTest::newRow("mode 100 waves, Chinese")
            << mode << QString::fromUtf8("100 大波") << QByteArray("$SDSMS,1,")
            << int(Setting::ModeAnswer) << 1 << "^mode 100$";
        QTest::newRow("mode 100 waves, English") << mode << "100 Waves" << QByteArray("$SDSMS,1,")
                                                 << int(Setting::ModeAnswer) << 1 << "^mode 100$";
        QTest::newRow("time from GPS") << time << "GPS" << QByteArray("$SDSTA,GPS,")
                                       << int(Setting::TimeAnswer) << 0 << "^GPS \"\\$SDSTA,GPS,";
        QTest::newRow("time from the PC, Chinese")
            << time << QString::fromUtf8("本地时间") << QByteArray("$SDSTA,LOC,")
            << int(Setting::TimeAnswer) << 0 << "^local_time \"\\$SDSTA,LOC,";
        QTest::newRow("time from the PC, English")
            << time << "Computer" << QByteArray("$SDSTA,LOC,") << int(Setting::TimeAnswer) << 0
            << "^local_time \"\\$SDSTA,LOC,";
        // This text contains "GPS" but stands for the PC's clock. A page that merely searched the
        // choice for "GPS" would send the wrong source and fail here.
        QTest::newRow("time from the PC, GPS in the name")
            << time << "Computer (no GPS)" << QByteArray("$SDSTA,LOC,") << int(Setting::TimeAnswer)
            << 0 << "^local_time \"\\$SDSTA,LOC,";
    }

    void choices()
    {
        QFETCH(QString, name);
        QFETCH(QString, choice);
        QFETCH(QByteArray, head);
        QFETCH(int, code);
        QFETCH(int, obsMode);
        QFETCH(QString, logged);

        // The choice has to stand in the box before the press. Only the mode button has "Mode" in
        // its name, so any other name goes to the time box.
        choose(name.contains("Mode") ? page->ui->comboBox_Mode : page->ui->comboBox_Time, choice);
        const QByteArray sent = press(name);
        const QString problem = stampedProblem(sent, head);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(int(page->Host_CMD_Package), code);
        QCOMPARE(int(senser_data.Obs_Mode), obsMode);
        QVERIFY2(LogCapture::has(logged), qPrintable(logged));
    }

    // Near misses of "GPS": the page has to compare the whole text, with its case and its blanks,
    // and must not fall back on a default source.
    void unknownTimeSourceSendsNothing_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("other word") << "Satellite";
        QTest::newRow("GPS with a blank") << "GPS ";
        QTest::newRow("gps in lower case") << "gps";
    }

    void unknownTimeSourceSendsNothing()
    {
        QFETCH(QString, choice);

        choose(page->ui->comboBox_Time, choice);
        button("pushButton_TimeAdj")->click();
        // press() would wait for a sentence that never comes, so the button is clicked directly.
        // The pending code must still be the one the opening left.
        QCOMPARE(int(page->CMD_Sent), 0);
        QCOMPARE(int(page->Host_CMD_Package), int(Setting::SyncAnswer));
        QVERIFY(peer->readFor(300).isEmpty());
        // The closing quote and the "$" anchor make the blank in "GPS " count: the choice is
        // logged as it stands, not trimmed.
        QVERIFY(LogCapture::has("^Time_Adj_Mode \"" + QRegularExpression::escape(choice) + "\"$"));
        page->CMD_Sent = 0;
    }

    // The counter before a press decides what is sent, and the press then adds one. Display sends
    // 1 on odd and 0 on even; analysis does the reverse; the logger sends "stop" on odd and "star"
    // on even. From 1, three display presses therefore send 1, 0, 1 and leave 4. Each entry of
    // `heads` stands for one press.
    void toggles_data()
    {
        using Heads = QList<QByteArray>;
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("start"); // -1: as the opening left it
        QTest::addColumn<Heads>("heads");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("code");

        QTest::newRow("display after opening")
            << "pushButton_RealDis" << -1 << Heads{"$SDRTD,1,", "$SDRTD,0,", "$SDRTD,1,"} << 4
            << int(Setting::DisplayAnswer);
        QTest::newRow("analysis after opening")
            << "pushButton_TridSamp" << -1 << Heads{"$UDTSS,0,", "$UDTSS,1,", "$UDTSS,0,"} << 4
            << int(Setting::AnalysisAnswer);
        QTest::newRow("logger after opening")
            << "pushButton_OriData" << -1 << Heads{"$SDODT,stop,", "$SDODT,star,"} << 3
            << int(Setting::LoggerAnswer);
        QTest::newRow("display reported on")
            << "pushButton_RealDis" << 0 << Heads{"$SDRTD,0,"} << 1 << int(Setting::DisplayAnswer);
        QTest::newRow("analysis reported off") << "pushButton_TridSamp" << 0 << Heads{"$UDTSS,1,"}
                                               << 1 << int(Setting::AnalysisAnswer);
        QTest::newRow("logger reported off") << "pushButton_OriData" << 2 << Heads{"$SDODT,star,"}
                                             << 3 << int(Setting::LoggerAnswer);
        // The counter is a quint8: 255 is odd and sends 0, then it wraps to 0, which is even and
        // sends 1, and the row ends at 1. The alternation survives the wrap because 256 is even.
        QTest::newRow("analysis counter wraps")
            << "pushButton_TridSamp" << 255 << Heads{"$UDTSS,0,", "$UDTSS,1,"} << 1
            << int(Setting::AnalysisAnswer);
    }

    void toggles()
    {
        using Heads = QList<QByteArray>;
        QFETCH(QString, name);
        QFETCH(int, start);
        QFETCH(Heads, heads);
        QFETCH(int, end);
        QFETCH(int, code);

        // A reference, not a copy, so that the comparison after the presses sees the page's
        // current count.
        quint8 &counter = name.contains("RealDis")    ? page->RealDis_Count
                          : name.contains("TridSamp") ? page->TridSamp_Count
                                                      : page->OriData_Count;
        // The rows without a start value are worked out from 1, so the opening has to leave
        // exactly that.
        QCOMPARE(int(counter), 1);
        // The test on the sign is needed because quint8(-1) would be 255, a valid start value.
        if (start >= 0)
            counter = quint8(start);
        for (const QByteArray &head : heads) {
            const QString problem = stampedProblem(press(name), head);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        QCOMPARE(int(counter), end);
        QCOMPARE(int(page->Host_CMD_Package), code);
    }

    // The display button acts without waiting for the sensor: flag and face change on the press
    // alone. Only switching on asks for a plot reset; the request is put back to 0 before the
    // second press to show that switching off leaves it alone. Nine characters are compared, as
    // the time stamp begins after them.
    void displaySwitchChangesFaceAtOnce()
    {
        plot_reset_request = 0;
        QCOMPARE(press("pushButton_RealDis").left(9), QByteArray("$SDRTD,1,"));
        QCOMPARE(realtime_display_flag, 1);
        QCOMPARE(int(plot_reset_request), 1);
        QCOMPARE(page->ui->pushButton_RealDis->styleSheet(), OpenFace);

        plot_reset_request = 0;
        QCOMPARE(press("pushButton_RealDis").left(9), QByteArray("$SDRTD,0,"));
        QCOMPARE(realtime_display_flag, 0);
        QCOMPARE(int(plot_reset_request), 0);
        QCOMPARE(page->ui->pushButton_RealDis->styleSheet(), CloseFace);
    }

    // "marker" is neither of the two faces, so a press that set either one at once would be
    // noticed. The sentences still have to go out.
    void analysisAndLoggerFacesWaitForTheAnswer()
    {
        page->ui->pushButton_TridSamp->setStyleSheet("marker");
        page->ui->pushButton_OriData->setStyleSheet("marker");
        QVERIFY(!press("pushButton_TridSamp").isEmpty());
        QVERIFY(!press("pushButton_OriData").isEmpty());
        QCOMPARE(page->ui->pushButton_TridSamp->styleSheet(), QStringLiteral("marker"));
        QCOMPARE(page->ui->pushButton_OriData->styleSheet(), QStringLiteral("marker"));
    }

    // States 1 and 2 both refuse the command with the same warning, while 0 and 3 let it through.
    // Only the language changes the text.
    void loggerNeedsAnSdCard_data()
    {
        QTest::addColumn<int>("sdState");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("warning"); // empty: the command goes out

        QTest::newRow("card normal") << 0 << 0 << QString();
        QTest::newRow("no card, Chinese") << 1 << 0 << QString::fromUtf8("未检测到SD卡");
        QTest::newRow("no card, English") << 1 << 1 << QStringLiteral("No SD Card In Device");
        QTest::newRow("card error, Chinese") << 2 << 0 << QString::fromUtf8("未检测到SD卡");
        QTest::newRow("card error, English") << 2 << 1 << QStringLiteral("No SD Card In Device");
        QTest::newRow("no configuration file") << 3 << 1 << QString();
    }

    void loggerNeedsAnSdCard()
    {
        QFETCH(int, sdState);
        QFETCH(int, language);
        QFETCH(QString, warning);

        page->SD_State = quint8(sdState);
        language_flag = quint8(language);
        button("pushButton_OriData")->click();
        if (warning.isEmpty()) {
            const QString problem =
                stampedProblem(peer->readUntil("\r\n", 2000), QByteArray("$SDODT,stop,"));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // One press takes the counter from 1 to 2. A refused press must leave it at 1, as
            // checked in the other branch; otherwise the next press would send "star" instead of
            // "stop".
            QCOMPARE(int(page->OriData_Count), 2);
            QCOMPARE(int(page->Host_CMD_Package), int(Setting::LoggerAnswer));
            QVERIFY(modal->seen().isEmpty());
        } else {
            QVERIFY(modal->waitFor(1));
            QCOMPARE(modal->seen().first().title, QStringLiteral("Warning"));
            QCOMPARE(modal->seen().first().text, warning);
            QVERIFY(peer->readFor(300).isEmpty());
            QCOMPARE(int(page->OriData_Count), 1);
            QCOMPARE(int(page->Host_CMD_Package), int(Setting::SyncAnswer));
            QCOMPARE(int(page->CMD_Sent), 0);
        }
        page->CMD_Sent = 0;
    }

    // The accepted range is 0 to 86400 with both ends included, and 86401 is the first value
    // refused. Accepted input is sent as a plain number: outer blanks and leading zeros are gone,
    // so "0600" goes out as 600.
    void interval_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("head"); // empty: refused, nothing sent

        QTest::newRow("600 s") << "600" << QByteArray("$UDTSI,1,600,");
        QTest::newRow("zero, the sensor's default") << "0" << QByteArray("$UDTSI,1,0,");
        QTest::newRow("a day") << "86400" << QByteArray("$UDTSI,1,86400,");
        QTest::newRow("blanks and a line break around") << " 1200 \n"
                                                        << QByteArray("$UDTSI,1,1200,");
        QTest::newRow("leading zeros") << "0600" << QByteArray("$UDTSI,1,600,");
        QTest::newRow("empty box") << "" << QByteArray();
        QTest::newRow("only blanks") << "   " << QByteArray();
        QTest::newRow("not a number") << "ten" << QByteArray();
        QTest::newRow("a day and a second") << "86401" << QByteArray();
        QTest::newRow("largest int") << "2147483647" << QByteArray();
        // Forty nines do not fit into any integer type, so a conversion that overflows has to
        // count as a refusal too.
        QTest::newRow("very long") << QString(40, QLatin1Char('9')) << QByteArray();
        QTest::newRow("negative") << "-5" << QByteArray();
        QTest::newRow("plus sign") << "+5" << QByteArray();
        QTest::newRow("blank inside") << "3 0" << QByteArray();
        QTest::newRow("fraction") << "60.5" << QByteArray();
        // From here on come characters with a meaning in the sentence itself: a comma would add a
        // field, a star would start the checksum part, and CR LF would end the sentence and let
        // the rest go out as a command of its own.
        QTest::newRow("comma adds a field") << "6,00" << QByteArray();
        QTest::newRow("star ends the sentence") << "60*0" << QByteArray();
        QTest::newRow("a second command") << "600\r\n$SDSSR,1*hh" << QByteArray();
        // These are digits in Unicode but not in ASCII, so a check that accepts any Unicode digit
        // would let them pass.
        QTest::newRow("full-width digits") << QString::fromUtf8("６００") << QByteArray();
    }

    void interval()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, head);

        // The page takes the interval only when the sensor accepts it.
        cycle_length = 7;
        // No row types 7, so finding it unchanged at the end shows that neither a refusal nor a
        // sent command has touched the interval.
        senser_data.Obs_Interval = 7;
        // With the opening's code out of the way, a refused press must leave NoAnswer and an
        // accepted one must set IntervalAnswer.
        page->Host_CMD_Package = Setting::NoAnswer;
        page->ui->textEdit_Inte->setPlainText(typed);
        button("pushButton_Inte")->click();
        if (head.isEmpty()) {
            QVERIFY(modal->waitFor(1));
            QCOMPARE(modal->seen().first().title, QStringLiteral("Warning"));
            QCOMPARE(modal->seen().first().text,
                     QString::fromUtf8("观测间隔应为0到86400之间的整数秒"));
            QVERIFY(peer->readFor(300).isEmpty());
            QCOMPARE(int(page->CMD_Sent), 0);
            QCOMPARE(int(page->Host_CMD_Package), int(Setting::NoAnswer));
        } else {
            const QString problem = stampedProblem(peer->readUntil("\r\n", 2000), head);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY(modal->seen().isEmpty());
            QCOMPARE(int(page->CMD_Sent), 1);
            QCOMPARE(int(page->Host_CMD_Package), int(Setting::IntervalAnswer));
        }
        QCOMPARE(senser_data.Obs_Interval, 7);
        QCOMPARE(int(cycle_length), 7);
        page->CMD_Sent = 0;
    }

    // The interval rows see the Chinese text only; this covers the other language.
    void intervalRefusedInEnglish()
    {
        language_flag = 1;
        page->ui->textEdit_Inte->setPlainText("soon");
        button("pushButton_Inte")->click();
        QVERIFY(modal->waitFor(1));
        QCOMPARE(modal->seen().first().text,
                 QStringLiteral("The interval must be a whole number of seconds from 0 to 86400"));
    }

    void refusedPressIsNotReportedAsUnanswered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("logger without SD card") << "pushButton_OriData";
        QTest::newRow("interval refused") << "pushButton_Inte";
        QTest::newRow("unknown time source") << "pushButton_TimeAdj";
    }

    void refusedPressIsNotReportedAsUnanswered()
    {
        // Nothing is sent, so nothing can go unanswered: the link stays open
        // and no "Communication Failed" comes, whatever code was pending.
        QFETCH(QString, name);
        // The grounds for all three refusals are set up together: no card, an interval that is not
        // a number and an unknown time source. Each row's button then meets its own.
        page->SD_State = 1;
        page->ui->textEdit_Inte->setPlainText("later");
        choose(page->ui->comboBox_Time, "Satellite");
        QCOMPARE(int(page->Host_CMD_Package),
                 int(Setting::SyncAnswer)); // the opening's request, unanswered
        button(name)->click();
        // An unknown time source is only logged, whereas the other two refusals show one warning
        // each.
        const int refusals = name == "pushButton_TimeAdj" ? 0 : 1;
        QVERIFY(modal->waitFor(refusals));
        QVERIFY(peer->readFor(2600).isEmpty()); // two supervision ticks and more
        // Counted again after the long wait, so that a further dialog raised in the meantime would
        // show up as one too many.
        QCOMPARE(modal->seen().size(), refusals);
        QCOMPARE(int(page->Port_Open), 1);
        QCOMPARE(int(page->Port_Avail_Flag), 1);
    }

    // Everything checked below is first set to something other than its expected value, so that
    // each comparison proves a change made by the press.
    void restartResetsThePage()
    {
        page->ui->textEdit_FID->setPlainText("30133001");
        page->ui->textEdit_UID->setPlainText("ODV-7");
        page->ui->textEdit_Inte->setPlainText("600");
        for (QPushButton *b : {page->ui->pushButton_OriData, page->ui->pushButton_TridSamp,
                               page->ui->pushButton_RealDis})
            b->setStyleSheet(OpenFace);
        page->TridSamp_Count = 0;
        page->OriData_Count = 2;
        page->RealDis_Count = 0;
        plot_reset_request = 1;
        obs_data_flag = 0;

        QCOMPARE(press("pushButton_Reset"), QByteArray("$SDSSR,1*hh\r\n"));
        QVERIFY(page->ui->textEdit_FID->toPlainText().isEmpty());
        QVERIFY(page->ui->textEdit_UID->toPlainText().isEmpty());
        QVERIFY(page->ui->textEdit_Inte->toPlainText().isEmpty());
        for (QPushButton *b : {page->ui->pushButton_OriData, page->ui->pushButton_TridSamp,
                               page->ui->pushButton_RealDis})
            QCOMPARE(b->styleSheet(), CloseFace);
        // 1 is also where the opening leaves the counters, so after a restart the toggles begin
        // again with the same first command.
        QCOMPARE(int(page->TridSamp_Count), 1);
        QCOMPARE(int(page->OriData_Count), 1);
        QCOMPARE(int(page->RealDis_Count), 1);
        QCOMPARE(int(plot_reset_request), 0);
        QCOMPARE(int(obs_data_flag), 1);
        QCOMPARE(page->ui->label_5->styleSheet(),
                 QStringLiteral("QLabel{image: url(:/LED_red.png);}"));
        QCOMPARE(int(page->Host_CMD_Package), int(Setting::ResetAnswer));
    }

    // The question depends on the language alone and the outcome on the answer alone, so the four
    // rows cover both pairs.
    void clearAsksFirst_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("emptied");

        const QString zh = QString::fromUtf8("是否清除数据接收部分数据?");
        const QString en = QStringLiteral("Clear all data in DataReceive section?");
        QTest::newRow("Yes, Chinese") << 0 << int(QMessageBox::Yes) << zh << true;
        QTest::newRow("Yes, English") << 1 << int(QMessageBox::Yes) << en << true;
        QTest::newRow("No, Chinese") << 0 << int(QMessageBox::No) << zh << false;
        QTest::newRow("No, English") << 1 << int(QMessageBox::No) << en << false;
    }

    void clearAsksFirst()
    {
        QFETCH(int, language);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, emptied);

        language_flag = quint8(language);
        page->ui->textEdit_datarecieve->setPlainText("$UDWCR,1*00");
        // init() set the answerer to Ok, which is not one of the answers under test. The new
        // answer must be in place before the press brings up the question.
        modal->setAnswer(QMessageBox::StandardButton(answer));
        page->ui->pushButton_Clear->click();
        QVERIFY(modal->waitFor(1));
        QCOMPARE(modal->seen().first().title, QStringLiteral("Warning"));
        QCOMPARE(modal->seen().first().text, question);
        QCOMPARE(page->ui->textEdit_datarecieve->toPlainText().isEmpty(), emptied);
        // Clearing concerns the page only; the sensor hears nothing whichever answer is given.
        QVERIFY(peer->readFor(100).isEmpty());
    }

    // A stop goes out only if the link is open and the display is on; each of the first two rows
    // takes away one of these conditions.
    void realDisStop_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("display");
        QTest::addColumn<bool>("sends");

        QTest::newRow("link closed") << false << 1 << false;
        QTest::newRow("display already off") << true << 0 << false;
        QTest::newRow("display on") << true << 1 << true;
    }

    void realDisStop()
    {
        QFETCH(bool, open);
        QFETCH(int, display);
        QFETCH(bool, sends);

        if (!open)
            closeLink();
        realtime_display_flag = display;
        // The count, the code and the face are set to values a successful stop must replace. In
        // the rows that send nothing, the same values must come through untouched.
        page->RealDis_Count = 0;
        page->Host_CMD_Package = Setting::IntervalAnswer;
        page->ui->pushButton_RealDis->setStyleSheet(OpenFace);
        // Emptied here so that lines logged by the opening or by closeLink() cannot meet the
        // checks below.
        LogCapture::clear();

        page->RealDis_Stop();
        if (sends) {
            const QByteArray sent = peer->readUntil("\r\n", 2000);
            const QString problem = stampedProblem(sent, "$SDRTD,0,");
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // 28 characters are the 9 of "$SDRTD,0," and the 19 of the time stamp, that is,
            // everything before the star. This path logs under its own word, and no "srt" line may
            // appear.
            QVERIFY(LogCapture::has(
                "^temp_step3 \"" + QRegularExpression::escape(QString::fromLatin1(sent.left(28)))));
            QVERIFY(!LogCapture::has("^srt "));
        } else {
            QVERIFY(peer->readFor(300).isEmpty());
        }
        QCOMPARE(realtime_display_flag, sends ? 0 : display);
        QCOMPARE(page->ui->pushButton_RealDis->styleSheet(), sends ? CloseFace : OpenFace);
        // A count of 1 makes the next press of the display button switch the display on again, in
        // step with the flag that is now 0.
        QCOMPARE(int(page->RealDis_Count), sends ? 1 : 0);
        QCOMPARE(int(page->Host_CMD_Package),
                 sends ? int(Setting::DisplayAnswer) : int(Setting::IntervalAnswer));
        // Holds for the row that sends as well: this stop does not put the link under supervision
        // for an answer.
        QCOMPARE(int(page->CMD_Sent), 0);
    }

    // The slots are listed by name because they are called directly, not through their buttons.
    // Compass and fetch are the two that log their sentence even though it does not go out.
    void closedLinkSendsNothing_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("logged"); // a "srt" line even while closed

        QTest::newRow("sync") << "on_pushButton_Syn_clicked" << QString();
        QTest::newRow("analysis") << "on_pushButton_TridSamp_clicked" << QString();
        QTest::newRow("logger") << "on_pushButton_OriData_clicked" << QString();
        QTest::newRow("display") << "on_pushButton_RealDis_clicked" << QString();
        QTest::newRow("mode") << "on_pushButton_ModeSel_clicked" << QString();
        QTest::newRow("interval") << "on_pushButton_Inte_clicked" << QString();
        QTest::newRow("compass") << "on_pushButton_CompassAdj_clicked"
                                 << "^srt \"\\$SDMSC,1\\*hh";
        QTest::newRow("time") << "on_pushButton_TimeAdj_clicked" << QString();
        QTest::newRow("fetch") << "on_pushButton_Extract_clicked"
                               << "^srt \"\\$UDWED,1\\*hh";
        QTest::newRow("restart") << "on_pushButton_Reset_clicked" << QString();
    }

    void closedLinkSendsNothing()
    {
        QFETCH(QString, slot);
        QFETCH(QString, logged);

        // A press that sends nothing arms no wait for an answer.
        closeLink();
        // A valid interval, so that only the closed link can hold the command back. The text in
        // the FID box would vanish if the restart slot reset the page regardless.
        page->ui->textEdit_Inte->setPlainText("600");
        page->ui->textEdit_FID->setPlainText("30133001");
        // Unusual values on purpose: a slot that started a wait for an answer would disturb them.
        page->CMD_Answered = 1;
        page->CMD_Wait = 4;
        page->Host_CMD_Package = Setting::SyncAnswer;
        cycle_length = 7;
        LogCapture::clear();

        // invokeMethod() returns false if the page has no slot of that name, so a renamed slot
        // fails here instead of passing as one that sends nothing.
        QVERIFY(QMetaObject::invokeMethod(page, slot.toLatin1().constData()));
        QVERIFY(peer->readFor(300).isEmpty());
        QCOMPARE(int(page->CMD_Sent), 0);
        QCOMPARE(int(page->CMD_Answered), 1);
        QCOMPARE(int(page->CMD_Wait), 4);
        QCOMPARE(int(page->Host_CMD_Package), int(Setting::SyncAnswer));
        // The toggles must not count a press that sent nothing, or their next command after
        // reopening would be the opposite one.
        QCOMPARE(int(page->TridSamp_Count), 1);
        QCOMPARE(int(page->OriData_Count), 1);
        QCOMPARE(int(page->RealDis_Count), 1);
        QCOMPARE(int(page->Sync_Request), 0);
        QCOMPARE(realtime_display_flag, 0);
        QCOMPARE(int(cycle_length), 7);
        QCOMPARE(page->ui->textEdit_FID->toPlainText(), QStringLiteral("30133001"));
        if (logged.isEmpty())
            QVERIFY(!LogCapture::has("^srt "));
        else
            QVERIFY(LogCapture::has(logged));
        QVERIFY(modal->seen().isEmpty());
        page->CMD_Sent = 0;
    }
};

ODV_TEST_MAIN(CommandsTest)
#include "test_commands.moc"
