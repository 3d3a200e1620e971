// The two compiled-in translation catalogues: the English one gives every
// form text its English wording, the Chinese one rewords exactly eight
// Chinese texts and leaves everything else to the source text.

#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

namespace
{

// One translatable text of a form: context (the form's class), source text
// and disambiguation comment.
struct FormText {
    // Stays empty while the form is being parsed; readFormTexts() fills it in for the whole list
    // at the end.
    QString context;
    // Kept exactly as the form has it, leading and inner blanks included, because the catalogues
    // match the text without trimming.
    QString source;
    // Empty when the string element carries no comment attribute.
    QString comment;
};

// Asks one catalogue directly, bypassing the translators installed in the application. A text
// without an entry comes back as an empty string, whereas QCoreApplication::translate() would fall
// back to the source text; the tests rely on that difference to tell "no entry" from "translated
// to itself".
QString lookUp(const QTranslator &translator, const QString &context, const QString &source,
               const QString &comment = QString())
{
    // Only raw pointers into these arrays go to translate(), so the arrays have to live until it
    // returns. UTF-8 is the encoding in which the catalogue's keys are compared.
    const QByteArray ctx = context.toUtf8();
    const QByteArray src = source.toUtf8();
    const QByteArray cmt = comment.toUtf8();
    // With a comment given, QTranslator first looks for context, source and comment together and
    // then retries without the comment, so an entry that has no comment also answers for a
    // commented form text.
    return translator.translate(ctx.constData(), src.constData(),
                                comment.isEmpty() ? nullptr : cmt.constData());
}

// The rewordings of the Chinese catalogue: context, source, shown text.
const struct {
    // These three are UTF-8 bytes as written in this source file; each use has to decode them with
    // QString::fromUtf8().
    const char *context;
    // The blanks are part of the key: "   常规观测数据" with its three leading blanks is found, the
    // trimmed text is not.
    const char *source;
    // The expected result, compared exactly by chineseRewording().
    const char *shown;
} chineseRewordings[] = {
    {"Setting", "   常规观测数据", "   常规观测分析结果"},
    {"Setting", "1/10值", "1/10大波值"},
    {"Setting", "1/3值", "1/3大波值"},
    {"Setting", "平均值", "平均波浪值"},
    {"Setting", "最大值", "最大波浪值"},
    {"Setting", "清   除", "清除[数据接收]"},
    {"View", "         波浪方向", "波浪方向"},
    {"View", "         浪高&周期", "浪高&周期"},
};

// Both context and source must match the same row. "最大值" is a rewording in "Setting" but not in
// "View". The disambiguation comment plays no part in the decision.
bool isChineseRewording(const QString &context, const QString &source)
{
    // A plain scan over the same table that feeds chineseRewording(), so a row added there changes
    // the expectation of both tests at once.
    for (const auto &row : chineseRewordings)
        if (context == QString::fromUtf8(row.context) && source == QString::fromUtf8(row.source))
            return true;
    return false;
}

// Reads the translatable texts (window titles, texts, titles, list items) of
// one form file.
QList<FormText> readFormTexts(const QString &path, QString *error)
{
    // Texts are collected first without a context, which is stamped on all of them after the
    // parse.
    QList<FormText> texts;
    QFile file(path);
    // A file that cannot be opened yields an empty list plus a message, so the caller has to check
    // the error and not the list.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return texts;
    }
    QXmlStreamReader xml(&file);
    // Taken from the first class element of the form; it becomes the context of every text in the
    // file.
    QString context;
    // Names of the property elements currently open, innermost last. It works as a stack: pushed
    // at the start tag, popped at the end tag.
    QStringList properties;
    // atEnd() also turns true after a parse error, so a malformed form ends the loop and is
    // reported below it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // A reference into the reader's own storage, to be used before the reader moves on.
            // The branches below compare it first and call readElementText() afterwards.
            const QStringRef name = xml.name();
            // Later class elements, such as those describing custom widgets, must not replace the
            // form's own class, hence the test for a still empty context.
            if (name == QLatin1String("class") && context.isEmpty()) {
                context = xml.readElementText();
            } else if (name == QLatin1String("property")) {
                // Pushed for every property, whether its text is wanted or not, so that each end
                // tag finds its partner to pop.
                properties.append(xml.attributes().value(QLatin1String("name")).toString());
            } else if (name == QLatin1String("string") && !properties.isEmpty()) {
                // The innermost property decides whether the string counts. Strings outside any
                // property, for instance those in an attribute element, never get here.
                const QString property = properties.constLast();
                // Designer marks strings that are not to be translated with notr="true"; they need
                // no catalogue entry.
                const bool notr =
                    xml.attributes().value(QLatin1String("notr")) == QLatin1String("true");
                // Attributes belong to the start tag, so they are copied out before
                // readElementText() advances the reader to the end tag.
                const QString comment = xml.attributes().value(QLatin1String("comment")).toString();
                // Consumes everything up to and including the closing string tag, so the loop next
                // sees what follows it, and the end of the enclosing property still arrives to pop
                // the stack. A child element inside the string would raise a parse error.
                const QString text = xml.readElementText();
                // Other properties are dropped here: a string under "toolTip", for example, is
                // read but not collected.
                if (!notr && !text.isEmpty() &&
                    (property == QLatin1String("text") || property == QLatin1String("title") ||
                     property == QLatin1String("windowTitle")))
                    texts.append({QString(), text, comment});
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
            // The list cannot be empty at this point, since the reader reports an unmatched end
            // tag as an error and not as an end element.
            properties.removeLast();
        }
    }
    // On success the error string is left untouched, so the caller must pass in an empty one.
    // After an error the texts read so far are still returned.
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    // Doing this last makes the result independent of where the class element stands in the file.
    for (FormText &text : texts)
        text.context = context;
    return texts;
}

} // namespace

// Qt Test calls initTestCase() first and then the test slots in order of declaration, running each
// once per row of its _data slot. The two catalogues are loaded once and shared by all the tests,
// which look texts up without changing them.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // When a check in here fails, Qt Test does not run the remaining tests, so they can take
    // loaded catalogues for granted.
    void initTestCase();

    void chineseRewording_data();
    void chineseRewording();
    void chineseLeavesOtherTextsAlone_data();
    void chineseLeavesOtherTextsAlone();

    void english_data();
    void english();
    void englishHasNoEntry_data();
    void englishHasNoEntry();

    // Has no data slot and is the one test that installs the catalogues in the application.
    void installedTranslatorReachesApplication();

    void everyFormTextIsCovered_data();
    void everyFormTextIsCovered();

private:
    // Both are members because the application keeps the pointer it is given by
    // installTranslator(); the object must exist for as long as it is installed.
    QTranslator en;
    QTranslator zh;
};

void TestTranslations::initTestCase()
{
    // Checked separately because QTranslator::load() tries shortened names when the exact one is
    // missing, such as ":/widget_en" and ":/widget". Without this check another resource could
    // load in its place.
    QVERIFY(QFile::exists(QStringLiteral(":/widget_en.qm")));
    QVERIFY(QFile::exists(QStringLiteral(":/widget_zh.qm")));
    QVERIFY(en.load(QStringLiteral(":/widget_en.qm")));
    QVERIFY(zh.load(QStringLiteral(":/widget_zh.qm")));
    // A catalogue without entries would let all the "no entry" tests pass without proving
    // anything.
    QVERIFY(!en.isEmpty());
    QVERIFY(!zh.isEmpty());
}

// Column names and types have to agree with the QFETCH calls in chineseRewording(), and the values
// of a row are streamed in column order. Rows are named "context: source", for example "Setting:
// 最大值".
void TestTranslations::chineseRewording_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    for (const auto &row : chineseRewordings)
        QTest::newRow(QByteArray(row.context).append(": ").append(row.source).constData())
            << QString::fromUtf8(row.context) << QString::fromUtf8(row.source)
            << QString::fromUtf8(row.shown);
}

void TestTranslations::chineseRewording()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    QCOMPARE(lookUp(zh, context, source), shown);
}

// Covers texts for which the lookup must come back empty, so that the running program shows the
// source text. An entry without a translation and a missing entry look the same from here.
void TestTranslations::chineseLeavesOtherTextsAlone_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    // Entries of the catalogue that carry no translation.
    QTest::newRow("Setting form title") << "Setting"
                                        << "Form";
    QTest::newRow("Setting height caption") << "Setting"
                                            << "浪高(米)";
    QTest::newRow("Setting period caption") << "Setting"
                                            << "周期(秒)";
    QTest::newRow("Setting heading caption") << "Setting"
                                             << "浪向（方位）";
    QTest::newRow("Setting data received") << "Setting"
                                           << "   数据接收";
    QTest::newRow("about name") << "about"
                                << "Ondrel Wave Viewer";
    QTest::newRow("about version") << "about"
                                   << "Ver 3.00";
    QTest::newRow("about rights") << "about"
                                  << "Copyright ©";

    // Texts the catalogue does not hold at all.
    QTest::newRow("Setting open button") << "Setting"
                                         << "打开串口";
    QTest::newRow("Setting time source") << "Setting"
                                         << "本地时间";
    QTest::newRow("View countdown caption") << "View"
                                            << "数据更新倒计时";
    QTest::newRow("View GPS") << "View"
                              << "GPS";
    QTest::newRow("MainWindow title") << "MainWindow"
                                      << "MainWindow";
    QTest::newRow("MainWindow language menu") << "MainWindow"
                                              << "Language";
    QTest::newRow("record confirm") << "record"
                                    << "确认";
    QTest::newRow("about title") << "about"
                                 << "About Ondrel Wave Viewer";
    QTest::newRow("attidute title") << "attidute"
                                    << "Form";

    // Rewording sources in the wrong context, or without their blanks.
    QTest::newRow("View highest") << "View"
                                  << "最大值";
    QTest::newRow("Setting wave heading") << "Setting"
                                          << "         波浪方向";
    QTest::newRow("MainWindow clear") << "MainWindow"
                                      << "清   除";
    // Lacks the three leading blanks of the reworded source and is therefore a different key.
    QTest::newRow("results header trimmed") << "Setting"
                                            << "常规观测数据";
    // The reworded source has three blanks between the two characters; without them nothing
    // matches.
    QTest::newRow("clear without blanks") << "Setting"
                                          << "清除";
    QTest::newRow("height&cycle trimmed") << "View"
                                          << "浪高&周期";
}

void TestTranslations::chineseLeavesOtherTextsAlone()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    // QString equality does not separate null from empty, so either counts as "no translation".
    QCOMPARE(lookUp(zh, context, source), QString());
}

// Expected wordings are compared exactly, including blanks at the end, as in "Port No. " and
// "Analyze Mode ".
void TestTranslations::english_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");

    QTest::newRow("MainWindow title") << "MainWindow"
                                      << "MainWindow"
                                      << "Ondrel Wave Viewer";
    QTest::newRow("MainWindow open") << "MainWindow"
                                     << "打开"
                                     << "Open";
    QTest::newRow("MainWindow about") << "MainWindow"
                                      << "关于"
                                      << "About";
    QTest::newRow("MainWindow record setting") << "MainWindow"
                                               << "数据记录设置"
                                               << "Data Record Setting";
    QTest::newRow("MainWindow file menu") << "MainWindow"
                                          << "文件"
                                          << "File";
    QTest::newRow("MainWindow option menu") << "MainWindow"
                                            << "选项"
                                            << "Option";
    QTest::newRow("MainWindow help menu") << "MainWindow"
                                          << "帮助"
                                          << "Help";
    // Translated the other way round: the English catalogue turns this English source into
    // Chinese.
    QTest::newRow("MainWindow language menu") << "MainWindow"
                                              << "Language"
                                              << "语言";
    QTest::newRow("MainWindow English") << "MainWindow"
                                        << "English"
                                        << "English";
    QTest::newRow("MainWindow Chinese") << "MainWindow"
                                        << "中文"
                                        << "中文";
    QTest::newRow("MainWindow manual") << "MainWindow"
                                       << "使用说明"
                                       << "User Manual";

    // An entry equal to its source still has to exist. The lookup then returns "Form", where a
    // missing entry would return an empty string and fail everyFormTextIsCovered(). "View" and
    // "attidute" need their own entry for the same word, as keys are per context.
    QTest::newRow("Setting form title") << "Setting"
                                        << "Form"
                                        << "Form";
    QTest::newRow("Setting header") << "Setting"
                                    << "   传感器设置"
                                    << "   Settings";
    QTest::newRow("Setting port label") << "Setting"
                                        << "端口号"
                                        << "Port No. ";
    QTest::newRow("Setting baud label") << "Setting"
                                        << "波特率"
                                        << "Baud Rate";
    QTest::newRow("Setting open button") << "Setting"
                                         << "打开串口"
                                         << "Open";
    QTest::newRow("Setting clear button") << "Setting"
                                          << "清   除"
                                          << "Clear [Data Received]";
    QTest::newRow("Setting mode button") << "Setting"
                                         << "常规观测模式"
                                         << "Analyze Mode ";
    QTest::newRow("Setting seconds") << "Setting"
                                     << "秒"
                                     << "S";
    QTest::newRow("Setting start button") << "Setting"
                                          << "开  始"
                                          << "Start";
    QTest::newRow("Setting restart button") << "Setting"
                                            << "复  位"
                                            << "Restart";
    QTest::newRow("Setting results header") << "Setting"
                                            << "   常规观测数据"
                                            << "   Features Of Latest Obser. Analyze";
    QTest::newRow("Setting highest") << "Setting"
                                     << "最大值"
                                     << "Highest Res.";
    QTest::newRow("Setting height") << "Setting"
                                    << "浪高(米)"
                                    << "Height(meters)";
    // Half-width parentheses here, full-width ones in the "View" text for the same quantity; they
    // are two separate keys with different English wordings.
    QTest::newRow("Setting period") << "Setting"
                                    << "周期(秒)"
                                    << "Cycle Time(sec.)";
    QTest::newRow("Setting heading") << "Setting"
                                     << "浪向（方位）"
                                     << "Heading(Direction)";
    // Numbers from the lists are form texts too, so they carry an entry that repeats them.
    QTest::newRow("Setting baud 9600") << "Setting"
                                       << "9600"
                                       << "9600";
    QTest::newRow("Setting baud 115200") << "Setting"
                                         << "115200"
                                         << "115200";
    QTest::newRow("Setting mode 1024") << "Setting"
                                       << "1024 秒"
                                       << "1024 S";
    QTest::newRow("Setting mode 100") << "Setting"
                                      << "100 大波"
                                      << "100 Waves";
    QTest::newRow("Setting local time") << "Setting"
                                        << "本地时间"
                                        << "Computer";
    QTest::newRow("Setting GPS") << "Setting"
                                 << "GPS"
                                 << "GPS";

    QTest::newRow("View form title") << "View"
                                     << "Form"
                                     << "Form";
    QTest::newRow("View height&cycle") << "View"
                                       << "         浪高&周期"
                                       << "Height&Cycle";
    QTest::newRow("View wave heading") << "View"
                                       << "         波浪方向"
                                       << "Wave Heading";
    QTest::newRow("View real time axis") << "View"
                                         << "实时/°"
                                         << "Real Time/°";
    QTest::newRow("View sensor information") << "View"
                                             << "   传感器信息"
                                             << "   Sensor Information";
    QTest::newRow("View last wave") << "View"
                                    << "前一个波浪参数(单个波)"
                                    << "Features Of Last Wave(single wave)";
    QTest::newRow("View period") << "View"
                                 << "周期（秒）"
                                 << "Cycle(Sec.) ";
    QTest::newRow("View height") << "View"
                                 << "浪高（米）"
                                 << "Height(meters)";
    QTest::newRow("View heading") << "View"
                                  << "波向（方位）"
                                  << "Heading(Direct.)";
    QTest::newRow("View countdown") << "View"
                                    << "数据更新倒计时"
                                    << "Update Progress";
    QTest::newRow("View GPS") << "View"
                              << "GPS"
                              << "GPS";
    QTest::newRow("View folder button") << "View"
                                        << "保存路径选择"
                                        << "Folder Record...";

    // The single "about" text with an English entry; everyFormTextIsCovered() makes its exception
    // for exactly this string.
    QTest::newRow("about title") << "about"
                                 << "About Ondrel Wave Viewer"
                                 << "About Ondrel Wave Viewer";
    QTest::newRow("attidute title") << "attidute"
                                    << "Form"
                                    << "Form";

    // The same source appears under "MainWindow" and is translated there by an entry of its own.
    QTest::newRow("record title") << "record"
                                  << "数据记录设置"
                                  << "Data Record Setting";
    QTest::newRow("record prompt") << "record"
                                   << "  请输入单次文件保存的常规采样次数"
                                   << "Please Insert Record Times";
    QTest::newRow("record confirm") << "record"
                                    << "确认"
                                    << "Confirm";
    QTest::newRow("record tips") << "record"
                                 << "Tips："
                                 << "Tips：";
    QTest::newRow("record explanation")
        << "record"
        << " 该参数用于设置打开数据记录功能后，单个文件最多记录的常规观测次数   "
        << "This parameter used to set the max record times of Obser. Analyze";
}

void TestTranslations::english()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    QCOMPARE(lookUp(en, context, source), english);
}

// The counterpart of english_data(): lookups that must find nothing, either because the text is
// shown as written or because the key differs in context, blanks or character width.
void TestTranslations::englishHasNoEntry_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    // The about window reads the same in both languages.
    QTest::newRow("about name") << "about"
                                << "Ondrel Wave Viewer";
    QTest::newRow("about version") << "about"
                                   << "Ver 3.00";
    QTest::newRow("about author") << "about"
                                  << "Author: Ondrel Ocean Instruments";
    QTest::newRow("about e-mail") << "about"
                                  << "E-mail: service@ondrel.example";
    QTest::newRow("about rights") << "about"
                                  << "Copyright ©";
    QTest::newRow("about years") << "about"
                                 << "2019-2026 All Rights Reserved";
    QTest::newRow("about company") << "about"
                                   << "Ondrel Ocean Instruments Co., Ltd.";
    QTest::newRow("about web") << "about"
                               << "www.ondrel.example";

    // The tab labels show as written.
    QTest::newRow("tab settings start") << "MainWindow"
                                        << "设置/常规观测";
    QTest::newRow("tab settings switch") << "MainWindow"
                                         << "设置/通信";
    QTest::newRow("tab view") << "MainWindow"
                              << "动态波形";
    QTest::newRow("tab english") << "MainWindow"
                                 << "Config/Observation";

    // Texts are looked up per context and byte for byte.
    QTest::newRow("setting text in MainWindow") << "MainWindow"
                                                << "打开串口";
    // Full-width parentheses belong to the "View" text; "Setting" has the half-width form. The
    // next row tests the reverse.
    QTest::newRow("view text in Setting") << "Setting"
                                          << "周期（秒）";
    QTest::newRow("setting text in View") << "View"
                                          << "周期(秒)";
    // The source here ends in a blank that the catalogue's "端口号" does not have, which is enough to
    // miss it.
    QTest::newRow("port label without blank") << "Setting"
                                              << "端口号 ";
    QTest::newRow("results header trimmed") << "Setting"
                                            << "常规观测数据";
    // The catalogue's key ends in the full-width colon of "Tips：".
    QTest::newRow("half-width colon") << "record"
                                      << "Tips:";
    QTest::newRow("start without blanks") << "Setting"
                                          << "开始";
    QTest::newRow("debug line") << "Setting"
                                << "界面设定成功！";
}

void TestTranslations::englishHasNoEntry()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QCOMPARE(lookUp(en, context, source), QString());
}

// Goes through QCoreApplication::translate(), which asks the installed translators and returns the
// source text when none has an answer. The steps depend on their order: untranslated, English
// alone, Chinese alone, untranslated again.
void TestTranslations::installedTranslatorReachesApplication()
{
    QCOMPARE(QCoreApplication::translate("MainWindow", "MainWindow"), QStringLiteral("MainWindow"));

    QVERIFY(QCoreApplication::installTranslator(&en));
    QCOMPARE(QCoreApplication::translate("MainWindow", "MainWindow"),
             QStringLiteral("Ondrel Wave Viewer"));
    QCOMPARE(QCoreApplication::translate("MainWindow", "Language"), QString::fromUtf8("语言"));
    // No entry in the English catalogue, so the fallback to the source text is what shows.
    QCOMPARE(QCoreApplication::translate("about", "Ver 3.00"), QStringLiteral("Ver 3.00"));
    // English has to go before Chinese is installed. Otherwise it would answer wherever Chinese
    // has no entry: "浪高(米)" would become "Height(meters)" and "Language" would become "语言",
    // failing the checks below.
    QVERIFY(QCoreApplication::removeTranslator(&en));

    QVERIFY(QCoreApplication::installTranslator(&zh));
    QCOMPARE(QCoreApplication::translate("Setting", "清   除"),
             QString::fromUtf8("清除[数据接收]"));
    QCOMPARE(QCoreApplication::translate("Setting", "浪高(米)"), QString::fromUtf8("浪高(米)"));
    QCOMPARE(QCoreApplication::translate("MainWindow", "Language"), QStringLiteral("Language"));
    QVERIFY(QCoreApplication::removeTranslator(&zh));

    // With both removed the source text is back, which shows that no translator stays behind.
    QCOMPARE(QCoreApplication::translate("Setting", "清   除"), QString::fromUtf8("清   除"));
}

// Builds its rows from the form files themselves, so a text added to a form is tested without
// touching this file.
void TestTranslations::everyFormTextIsCovered_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("comment");

    // Each form lies beside its class.
    const QString mainForm = QFINDTESTDATA("../app/mainwindow.ui");
    QVERIFY2(!mainForm.isEmpty(), "source folder not found");
    // From ".../app/mainwindow.ui" this takes ".../app", appends "/.." and cleans the path to the
    // folder that holds all the modules.
    const QDir source(QDir::cleanPath(QFileInfo(mainForm).absolutePath() + QStringLiteral("/..")));
    QStringList forms;
    // Looks one level deep: forms directly inside a module folder are found, those in nested
    // folders are not.
    for (const QString &folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Any folder whose name begins with "build" is left out, as is the tests folder.
        if (folder.startsWith(QLatin1String("build")) || folder == QLatin1String("tests"))
            continue;
        const QDir dir(source.filePath(folder));
        for (const QString &name : dir.entryList({QStringLiteral("*.ui")}, QDir::Files))
            forms.append(dir.filePath(name));
    }
    // Without this check an empty search would leave no texts to test and go unnoticed here.
    QVERIFY(!forms.isEmpty());

    // Shared by all forms, so a text repeated in one form, or in two forms of the same class,
    // gives a single row.
    QSet<QString> seen;
    for (const QString &form : forms) {
        const QString name = QFileInfo(form).fileName();
        // Declared inside the loop because readFormTexts() writes to it only on failure; each form
        // starts with an empty string.
        QString error;
        const QList<FormText> texts = readFormTexts(form, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const FormText &text : texts) {
            // The line breaks keep the parts apart, so that "ab" with "c" cannot yield the same
            // key as "a" with "bc".
            const QString key =
                text.context + QLatin1Char('\n') + text.source + QLatin1Char('\n') + text.comment;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            QTest::newRow(qPrintable(name + QStringLiteral(": ") + text.source))
                << text.context << text.source << text.comment;
        }
    }
}

// Decides from the context and source alone what each catalogue should answer. Any new form text
// outside the exceptions needs an English entry before this passes.
void TestTranslations::everyFormTextIsCovered()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, comment);

    // The form's comment is passed along, so the lookup uses the same three-part key as the form.
    const QString english = lookUp(en, context, source, comment);
    const QString chinese = lookUp(zh, context, source, comment);

    if (context == QLatin1String("Magcali")) {
        // The calibration window is the same in both languages.
        QCOMPARE(english, QString());
    } else if (context == QLatin1String("about") &&
               source != QLatin1String("About Ondrel Wave Viewer")) {
        QCOMPARE(english, QString());
    } else {
        // Presence is enough here; the exact wording is the business of english().
        QVERIFY2(!english.isEmpty(), "no English text for this form text");
    }

    // Holds for every context, "Magcali" and "about" included: outside the rewording table the
    // Chinese catalogue must stay silent. A rewording added to the catalogue but not to the table
    // fails here if a form uses that text.
    if (isChineseRewording(context, source))
        QVERIFY(!chinese.isEmpty());
    else
        QCOMPARE(chinese, QString());
}

// The class is defined in this source file, so its moc output has to be included after it, as the
// last line does.
ODV_TEST_MAIN(TestTranslations)
#include "test_translations.moc"
