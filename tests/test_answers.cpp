// The answers to the settings page's commands, read without the page: the
// synchronisation report field by field and the state character of the
// switch answers.

#include "testenv.h"

#include "answers.h"

// Feeds fixed sentences to Answers::parseSync and Answers::stateChar and compares what comes back
// with a table. QtTest calls each test slot once for every row that the slot with the same name
// plus _data has added. QFETCH finds a column by its name and type, so a column has to be changed
// in both slots together.
class TestAnswers : public QObject
{
    Q_OBJECT

private slots:
    void syncReport_data();
    void syncReport();
    void stateChar_data();
    void stateChar();
};

void TestAnswers::syncReport_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("isAnswer");
    QTest::addColumn<int>("sdState");
    QTest::addColumn<QList<int>>("numbers"); // mode, logger, analysis, display, factory number
    QTest::addColumn<QStringList>("texts");  // interval, interval shown, factory, user

    using namespace Answers;
    QTest::newRow("normal card") << "$UDGSC,2,600,1,1,0,30133001,ODV-0001*2C\r\n"
                                 << true << int(SdNormal) << QList<int>{2, 1, 1, 0, 30133001}
                                 << QStringList{"600", "600", "30133001", "ODV-0001"};
    // Interval 0 is kept as text but shown as 1024. Trimming takes the blank before BUOY and the
    // line end; the blank in front of the star survives because the star is cut afterwards.
    QTest::newRow("interval 0, user trimmed before the star is cut, no card")
        << "$UDGSC,1,0,2,0,1,30133000, BUOY 7 NOSD *00\r\n"
        << true << int(SdMissing) << QList<int>{1, 2, 0, 1, 30133000}
        << QStringList{"0", "1024", "30133000", "BUOY 7 NOSD "};
    // The user field holds both words here. SDERR stands first and still loses to NOSD, so the
    // order in the text does not decide.
    QTest::newRow("no card before card error")
        << "$UDGSC,1,600,1,1,0,17,SDERR NOSD*00\r\n"
        << true << int(SdMissing) << QList<int>{1, 1, 1, 0, 17}
        << QStringList{"600", "600", "17", "SDERR NOSD"};
    QTest::newRow("card error before no configuration")
        << "$UDGSC,1,600,1,1,0,17,NOCFG SDERR*00\r\n"
        << true << int(SdError) << QList<int>{1, 1, 1, 0, 17}
        << QStringList{"600", "600", "17", "NOCFG SDERR"};
    QTest::newRow("no configuration file") << "$UDGSC,1,600,1,1,0,17,NOCFG*00\r\n"
                                           << true << int(SdNoConfig) << QList<int>{1, 1, 1, 0, 17}
                                           << QStringList{"600", "600", "17", "NOCFG"};
    // This row has neither star nor line end and is still an answer. The factory number becomes 0
    // while its text stays "id".
    QTest::newRow("no numbers count as 0")
        << "$UDGSC,x,abc,y,z,w,id,U1" << true << int(SdNormal) << QList<int>{0, 0, 0, 0, 0}
        << QStringList{"abc", "1024", "id", "U1"};
    QTest::newRow("a field more: the user is field 7")
        << "$UDGSC,2,600,1,1,0,30133001,ODV-0001,X*00\r\n"
        << true << int(SdNormal) << QList<int>{2, 1, 1, 0, 30133001}
        << QStringList{"600", "600", "30133001", "ODV-0001"};
    QTest::newRow("six fields") << "$UDGSC,1,600,1,1,0,30133001*00\r\n"
                                << false << 0 << QList<int>() << QStringList();
    QTest::newRow("word only") << "$UDGSC*00\r\n" << false << 0 << QList<int>() << QStringList();
    // Cutting at the star leaves the word and two fields, too few for a report.
    QTest::newRow("fields after the star do not count")
        << "$UDGSC,1,600*00,1,1,0,17,U\r\n"
        << false << 0 << QList<int>() << QStringList();
}

void TestAnswers::syncReport()
{
    QFETCH(QString, sentence);
    QFETCH(bool, isAnswer);
    QFETCH(int, sdState);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, texts);

    const std::optional<Answers::SyncReport> report = Answers::parseSync(sentence);
    QCOMPARE(report.has_value(), isAnswer);
    // Rows that are no answer end here; their remaining columns are only fillers.
    if (!report)
        return;
    QCOMPARE(int(report->sdState), sdState);
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{report->mode, report->logger, report->analysis, report->display,
                         report->factoryId}),
             numbers);
    QCOMPARE((QStringList{report->interval, report->intervalShown, report->factory, report->user}),
             texts);
}

void TestAnswers::stateChar_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<char>("state");
    QTest::newRow("mode answer") << "$UDSMS,1*5A\r\n" << '1';
    // The state is the seventh character after the $: six for "UDODT,", then E. The three
    // characters in front are not counted.
    QTest::newRow("counted from the $") << "ab\x01$UDODT,END*00\r\n" << 'E';
    QTest::newRow("too short") << "$UDSMS" << '\0';
    QTest::newRow("no $") << "UDSMS,1*5A\r\n" << '\0';
}

void TestAnswers::stateChar()
{
    QFETCH(QString, sentence);
    QFETCH(char, state);
    QCOMPARE(Answers::stateChar(sentence), state);
}

ODV_TEST_MAIN(TestAnswers)
#include "test_answers.moc"
