// Observation-result sentences: fields, the stored Res_ texts, the wave
// number, and the compass sectors of the heading and of the live direction.

#include "testenv.h"

#include "obsresult.h"
#include "senserdata.h"
#include "setting.h"

#include <cmath>

namespace
{

// Checks how a comma-separated result sentence is cut into fields and stored as text, and how
// headings and live directions turn into compass sector names. ObsResult::parse feeds
// Setting::storeResults, which fills the Res_ members of the shared senser_data, and
// storedResults() reads them back in sentence order. The sector tests call ObsResult directly and
// need no stored state. This sample has all ten fields, with spaces around the last one to show
// where trimming happens.
const QString Report = "$UDWCR,1.25,6.5,0.80,5.9,1.02,6.2,0.55,5.1,90.0, 123 *5A\r\n";

// Lists the members in the order of fields 1 to 10, so an expected list reads like the sentence.
// The ninth is the heading and the tenth the wave number.
QStringList storedResults()
{
    const SenserData &d = senser_data;
    return {d.Res_Max_Height,   d.Res_Max_Cycle,   d.Res_Third_Height, d.Res_Third_Cycle,
            d.Res_Tenth_Height, d.Res_Tenth_Cycle, d.Res_Mean_Height,  d.Res_Mean_Cycle,
            d.Res_Heading,      d.Res_Wave_Num};
}

} // namespace

class TestObsResult : public QObject
{
    Q_OBJECT

private slots:
    // senser_data outlives each test, so without the reset a store row could pass on texts left by
    // an earlier one.
    void init() { resetSharedState(); }

    void field_data();
    void field();
    void waveNumber_data();
    void waveNumber();
    void store_data();
    void store();
    void storeReplacesEverything();
    void sectorNames();
    void headingSector_data();
    void headingSector();
    void headingQuotient_data();
    void headingQuotient();
    void directionSector_data();
    void directionSector();
};

void TestObsResult::field_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sentence word") << Report << 0 << "$UDWCR";
    QTest::newRow("first") << Report << 1 << "1.25";
    QTest::newRow("ninth") << Report << 9 << "90.0";
    // The last field has no comma to end it, so it keeps its spaces, checksum and line end.
    // Cleaning it up is left to waveNumber().
    QTest::newRow("tenth runs to the end") << Report << 10 << " 123 *5A\r\n";
    // A field that does not exist and one that is empty both compare equal to an empty string, so
    // the caller cannot tell them apart by this comparison.
    QTest::newRow("past the last") << Report << 11 << "";
    QTest::newRow("empty field between commas") << "$UDWCR,,7" << 1 << "";
    QTest::newRow("after an empty field") << "$UDWCR,,7" << 2 << "7";
    QTest::newRow("trailing comma") << "$UDWCR,1," << 2 << "";
    QTest::newRow("no comma at all") << "$UDWNO*00\r\n" << 1 << "";
    QTest::newRow("text kept as received") << "$X, 1.5 ,b" << 1 << " 1.5 ";
    QTest::newRow("empty sentence") << "" << 1 << "";
}

void TestObsResult::field()
{
    QFETCH(QString, sentence);
    QFETCH(int, k);
    QFETCH(QString, expected);
    QCOMPARE(ObsResult::field(sentence, k), expected);
}

void TestObsResult::waveNumber_data()
{
    QTest::addColumn<QString>("tenth");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "123*5A\r\n"
                           << "123";
    QTest::newRow("spaces around") << " 123 *5A\r\n"
                                   << "123";
    QTest::newRow("tabs and spaces") << "\t 77\t*00\r\n"
                                     << "77";
    QTest::newRow("inner space kept") << "12 3*00"
                                      << "12 3";
    QTest::newRow("no star") << " 88 \r\n"
                             << "88";
    QTest::newRow("only the checksum") << "*00\r\n"
                                       << "";
    // Nothing but a space stands before the star, so the cut followed by the trim leaves an empty
    // text.
    QTest::newRow("leading star") << " *12"
                                  << "";
    QTest::newRow("cut at the first star") << "9*8*7"
                                           << "9";
}

void TestObsResult::waveNumber()
{
    QFETCH(QString, tenth);
    QFETCH(QString, expected);
    // Nine filler fields put the text under test in tenth place, the one waveNumber() reads.
    const QString sentence = "$UDWRS,1,2,3,4,5,6,7,8,9," + tenth;
    QCOMPARE(ObsResult::waveNumber(sentence), expected);
    QCOMPARE(ObsResult::waveNumber("$UDWRS,1,2,3"), QString()); // no tenth field
}

void TestObsResult::store_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("ten fields") << Report << QStringList{"1.25", "6.5",  "0.80", "5.9",  "1.02",
                                                         "6.2",  "0.55", "5.1",  "90.0", "123"};
    QTest::newRow("result word does not matter")
        << "$UDWRS,a,b,c,d,e,f,g,h,i,j*00\r\n"
        << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // The third field is the last one here and therefore keeps "*11" and the line end; only the
    // wave number is cut at the star. The missing fields are stored as empty texts.
    QTest::newRow("fewer than ten fields")
        << "$UDWCR,1.25,6.5,0.80*11\r\n"
        << QStringList{"1.25", "6.5", "0.80*11\r\n", "", "", "", "", "", "", ""};
    QTest::newRow("no-results answer") << "$UDWNO*00\r\n"
                                       << QStringList{"", "", "", "", "", "", "", "", "", ""};
    // The tenth field now ends at a comma, so it is plain "10", and the eleventh is ignored.
    QTest::newRow("more than ten fields")
        << "$UDWCR,1,2,3,4,5,6,7,8,9,10,11*00\r\n"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
}

void TestObsResult::store()
{
    QFETCH(QString, sentence);
    QFETCH(QStringList, expected);
    Setting::storeResults(ObsResult::parse(sentence));
    QCOMPARE(storedResults(), expected);
}

void TestObsResult::storeReplacesEverything()
{
    Setting::storeResults(ObsResult::parse(Report));
    // The short second sentence must also empty the nine members it has no field for, or old
    // results would stand beside new ones.
    Setting::storeResults(ObsResult::parse("$UDWCR,2.0*00\r\n"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(storedResults(), (QStringList{"2.0*00\r\n", "", "", "", "", "", "", "", "", ""}));
}

void TestObsResult::sectorNames()
{
    // The names run from north through west, so index 4 is W and index 12 is E.
    const QStringList names = {"N", "NNW", "NW", "WNW", "W", "WSW", "SW", "SSW",
                               "S", "SSE", "SE", "ESE", "E", "ENE", "NE", "NNE"};
    for (unsigned i = 0; i < 16; ++i)
        QCOMPARE(ObsResult::sectorName(i), names.at(int(i)));
    QCOMPARE(ObsResult::sectorName(16), QString("N"));
    // 2912 is the whole part of 65535 / 22.5, the highest index a 16-bit value can give. Any index
    // from 16 up is expected to read as N.
    QCOMPARE(ObsResult::sectorName(2912), QString("N"));
    QCOMPARE(ObsResult::sectorName(UINT_MAX), QString("N"));
}

void TestObsResult::headingSector_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("sector");

    QTest::newRow("0") << "0"
                       << "N";
    // The rows agree with adding 11.3, dropping the fraction and dividing by 22.5. Here 23.0 falls
    // just short as a float and becomes 22, index 0; a heading of 12 gives 23, index 1.
    QTest::newRow("11.7 truncates to 22") << "11.7"
                                          << "N";
    QTest::newRow("12") << "12"
                        << "NNW";
    QTest::newRow("22.5") << "22.5"
                          << "NNW";
    QTest::newRow("45") << "45"
                        << "NW";
    QTest::newRow("90") << "90"
                        << "W";
    QTest::newRow("180") << "180"
                         << "S";
    QTest::newRow("270") << "270"
                         << "E";
    QTest::newRow("337.5") << "337.5"
                           << "NNE";
    // The nearest float lies slightly above 348.7, so the sum just reaches 360 and the index is
    // 16, not 15.
    QTest::newRow("348.7 as float reaches 360") << "348.7"
                                                << "N";
    QTest::newRow("350 is index 16") << "350"
                                     << "N";
    QTest::newRow("white space around") << " 90.0 "
                                        << "W";
    QTest::newRow("empty") << ""
                           << "N";
    QTest::newRow("not a number") << "abc"
                                  << "N";
    QTest::newRow("number with a tail") << "90abc"
                                        << "N";
    QTest::newRow("nan") << "nan"
                         << "N";
    QTest::newRow("inf") << "inf"
                         << "N";
    QTest::newRow("-inf") << "-inf"
                          << "N";
    QTest::newRow("beyond float") << "1e50"
                                  << "N";
    QTest::newRow("beyond int") << "3e9"
                                << "N";
    QTest::newRow("huge float") << "3e38"
                                << "N";
    QTest::newRow("small negative") << "-5"
                                    << "N";
    QTest::newRow("negative wraps to a high index") << "-30"
                                                    << "N";
    // -65446 + 11.3 truncates to -65434, which wraps in 16 bits to 102; 102 / 22.5 is 4.53, index
    // 4, so W.
    QTest::newRow("negative wraps into range") << "-65446"
                                               << "W";
    QTest::newRow("above 16 bits wraps") << "65626"
                                         << "W";
}

void TestObsResult::headingSector()
{
    QFETCH(QString, heading);
    QFETCH(QString, sector);
    QCOMPARE(ObsResult::headingSector(heading), sector);
}

void TestObsResult::headingQuotient_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<double>("quotient");

    QTest::newRow("0") << "0" << 11 / 22.5;
    QTest::newRow("90") << "90" << 101 / 22.5;
    QTest::newRow("348.7") << "348.7" << 360 / 22.5;
    // -30 + 11.3 truncates to -18, which wraps to 65518. The quotient is near 2912, far past index
    // 15, hence the N in the sector test.
    QTest::newRow("-30") << "-30" << 65518 / 22.5;
    // Unreadable text counts as heading 0 and still gets the offset, while nan and values beyond
    // int give exactly 0. Both read as N, so only the quotient shows the difference.
    QTest::newRow("not a number") << "x" << 11 / 22.5;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("beyond int") << "3e9" << 0.0;
}

void TestObsResult::headingQuotient()
{
    QFETCH(QString, heading);
    QFETCH(double, quotient);
    const double q = ObsResult::headingQuotient(heading);
    // Near 2912 neighbouring doubles lie about 4.5e-13 apart, so this tolerance allows only a
    // rounding step or two. Seventeen digits print the value exactly enough to identify it.
    QVERIFY2(std::fabs(q - quotient) < 1e-12, qPrintable(QString::number(q, 'g', 17)));
}

void TestObsResult::directionSector_data()
{
    QTest::addColumn<quint16>("direction");
    QTest::addColumn<QString>("sector");

    QTest::newRow("0") << quint16(0) << "N";
    QTest::newRow("11.00") << quint16(1100) << "N";
    // The direction is in hundredths of a degree and keeps its fraction: 11.24 + 11.3 is 22.54,
    // just past 22.5, so index 1. The heading's truncation would make it 22 and give N.
    QTest::newRow("11.24") << quint16(1124) << "NNW";
    QTest::newRow("12.00") << quint16(1200) << "NNW";
    QTest::newRow("90.00") << quint16(9000) << "W";
    QTest::newRow("180.00") << quint16(18000) << "S";
    QTest::newRow("270.00") << quint16(27000) << "E";
    // 359.3 / 22.5 is 15.97, still index 15; one degree more gives 16.01 and wraps round to N.
    QTest::newRow("348.00") << quint16(34800) << "NNE";
    QTest::newRow("349.00") << quint16(34900) << "N";
    QTest::newRow("655.35") << quint16(65535) << "N";
}

void TestObsResult::directionSector()
{
    QFETCH(quint16, direction);
    QFETCH(QString, sector);
    QCOMPARE(ObsResult::directionSector(direction), sector);
}

ODV_TEST_MAIN(TestObsResult)
#include "test_obsresult.moc"
