// The language configuration file, the language switch and the record
// settings window, as a user meets them in the main window.

#include "testenv.h"

#include "about.h"
#include "analysismenu.h"
#include "analysiswindow.h"
#include "datafolder.h"
#include "languageconfig.h"
#include "logcapture.h"
#include "mainwindow.h"
#include "record.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_about.h"
#include "ui_mainwindow.h"
#include "ui_record.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"

#include "modal.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include <unistd.h>

namespace
{
// A file that cannot be opened gives "<missing>" instead of an empty array, so a comparison tells
// an absent file from one that exists with no bytes in it.
QByteArray readConfig()
{
    QFile file(LanguageConfig::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is closed when this function returns, so the content is on disk before a window built
// afterwards reads it. A failing QVERIFY leaves only this helper; the test is marked failed, but
// its caller goes on.
void writeConfig(const QByteArray &content)
{
    // The folder has to be made first, because init() removes it before each test and opening a
    // file does not create its parent folder.
    QDir().mkpath(dataFolder());
    QFile file(LanguageConfig::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The result is 1 when exactly one language is marked, 0 when neither is and 2 when both are.
// Comparing with 1 thus catches a mark left behind as well as one lost.
int checkedActions(MainWindow &window)
{
    return int(window.ui->actionEnglish->isChecked()) + int(window.ui->actionzhongwen->isChecked());
}

// Null until the window is built. The AnalysisMenu itself must already be a child of the main
// window, also when the side windows are built late, since the result of findChild is used
// unchecked.
QWidget *statisticsWindow(MainWindow &window)
{
    return window.findChild<AnalysisMenu *>()->statisticsWindow;
}

// What a window shows in words: its title, and every child's class, object
// name and text (sorted: the stacking of a scroll area's parts may differ).
QStringList looks(QWidget *window)
{
    QStringList lines;
    // findChildren searches the whole tree below the window, not just its direct children. The
    // window itself is not in the list, so its own title and name are added at the end.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        QString text;
        // Only labels, buttons and group boxes contribute a text. Another widget, such as a text
        // box, is listed with an empty one, so a difference in its content does not show here.
        if (auto *label = qobject_cast<QLabel *>(child))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            text = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(child))
            text = box->title();
        lines << QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(' ') +
                     child->objectName() + QLatin1Char(' ') + text;
    }
    lines.sort();
    // Title and object name go in front after the sorting, so they keep the first two places and a
    // failed comparison names them by index 0 or 1.
    return QStringList{window->windowTitle(), window->objectName()} + lines;
}
} // namespace

// Each test puts the configuration file into a known state, builds a real MainWindow on it and
// compares the widgets, the globals language_flag and senser_data, and the file itself. A slot
// ending in _data supplies the rows for the slot of the same name. The globals are shared by
// windows alive at the same time, so the order in which windows are built and actions triggered
// matters.
class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so no row sees the
    // file or folder that the row before it left.
    void init()
    {
        resetSharedState();
        QDir(dataFolder()).removeRecursively();
    }

    void firstStartCreatesChineseFile()
    {
        // The capture must exist before the window, because the messages checked below are written
        // while the window is being constructed.
        LogCapture log;
        MainWindow window;
        const QStringList &debugLines = LogCapture::lines();

        QCOMPARE(readConfig(), QByteArray("Chinese\n2"));
        const int made = debugLines.indexOf(QStringLiteral("dir doesnot exist,creat"));
        // indexOf gives -1 for a line that is absent. Asking for more than 0 proves that the line
        // is there and also that there is a line before it, which the next check reads.
        QVERIFY(made > 0);
        QVERIFY(debugLines.at(made - 1).startsWith(QStringLiteral("mode_bytes")));
        // The bytes message has to come after the folder message: the new file is read only once
        // it has been made. If it were absent, -1 would fail the comparison too.
        QVERIFY(debugLines.indexOf(QStringLiteral("bytes \"Chinese\\n\"")) > made);

        // QCOMPARE needs the same type on both sides, hence the quint8 around the literal.
        QCOMPARE(language_flag, quint8(0));
        QCOMPARE(senser_data.DataRecord_Times, quint8(2));
        QCOMPARE(window.windowTitle(), QStringLiteral("Ondrel Wave Viewer"));
        QCOMPARE(window.ui->tabWidget->tabText(0), QStringLiteral("设置/常规观测"));
        QCOMPARE(window.ui->tabWidget->tabText(1), QStringLiteral("动态波形"));
        QCOMPARE(window.ui->tabWidget->currentIndex(), 0);
        QVERIFY(window.ui->actionzhongwen->isChecked());
        QVERIFY(!window.ui->actionEnglish->isChecked());
        // The Chinese catalogue rewords a few texts.
        QCOMPARE(window.formsetting->ui->pushButton_Clear->text(),
                 QStringLiteral("清除[数据接收]"));
        QCOMPARE(window.ui->menu_3->actions().first(), window.ui->actionguanyu);
    }

    void existingFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("checked"); // 0 none, 1 English, 2 Chinese

        QTest::newRow("english") << QByteArray("English\n7") << 1 << 7 << 1;
        QTest::newRow("chinese, windows line end") << QByteArray("Chinese\r\n12") << 0 << 12 << 2;
        // The file names both languages and Chinese comes first, yet English wins, so the order of
        // the words does not decide.
        QTest::newRow("both words select English")
            << QByteArray("Chinese English\n3") << 1 << 3 << 1;
        // A stored value that is no count from 1 to 255 gives the default 2;
        // one above 255 is read as 255.
        QTest::newRow("line 2 missing") << QByteArray("English") << 1 << 2 << 1;
        QTest::newRow("line 2 not a number") << QByteArray("English\nabc") << 1 << 2 << 1;
        QTest::newRow("line 2 zero") << QByteArray("English\n0") << 1 << 2 << 1;
        QTest::newRow("line 2 one") << QByteArray("Chinese\n1") << 0 << 1 << 2;
        // Blanks around the number and a line break after it are ignored: "  9 " counts as 9.
        QTest::newRow("line 2 with blanks") << QByteArray("English\n  9 \n") << 1 << 9 << 1;
        QTest::newRow("line 2 too large is clamped") << QByteArray("English\n300") << 1 << 255 << 1;
        QTest::newRow("line 2 negative") << QByteArray("English\n-4") << 1 << 2 << 1;
        // The length is given because the text contains a zero byte, at which the array would
        // otherwise end: 8 bytes for "English" and its line break, then 4, zero and 5 make 11. The
        // literal is split so that the 5 does not become part of the octal escape. Reading stops
        // at the zero, so the count is 4 and not 45.
        QTest::newRow("line 2 cut at a zero byte") << QByteArray("English\n4\0"
                                                                 "5",
                                                                 11)
                                                   << 1 << 4 << 1;
        // An unknown word leaves the interface Chinese with neither menu entry marked, but the
        // second line still counts: 5 is used, not the default 2.
        QTest::newRow("neither language") << QByteArray("Klingon\n5") << 0 << 5 << 0;
        // Four bytes of escapes, seven letters and three line breaks make the 14 bytes. The
        // explicit length keeps the part after the zero byte in the array.
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00\x01garbage\n\n\n", 14) << 0 << 2 << 0;
        // An empty file is not treated like a missing one: it gives the same defaults, but no
        // language is marked and nothing is written into it.
        QTest::newRow("empty file") << QByteArray() << 0 << 2 << 0;
    }

    void existingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, flag);
        QFETCH(int, count);
        QFETCH(int, checked);
        // The file must be in place before the window is built, because the constructor reads it.
        writeConfig(content);

        MainWindow window;
        QCOMPARE(int(language_flag), flag);
        QCOMPARE(int(senser_data.DataRecord_Times), count);
        // For 0 in the checked column both comparisons expect false, which covers the rows that
        // name no known language.
        QCOMPARE(window.ui->actionEnglish->isChecked(), checked == 1);
        QCOMPARE(window.ui->actionzhongwen->isChecked(), checked == 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("Ondrel Wave Viewer"));
        if (flag == 1) {
            QCOMPARE(window.ui->tabWidget->tabText(0), QStringLiteral("Config/Observation"));
            QCOMPARE(window.ui->tabWidget->tabText(1), QStringLiteral("Dynamic Waveform"));
            QCOMPARE(window.ui->menu_2->title(), QStringLiteral("File"));
            QCOMPARE(window.ui->menu->title(), QStringLiteral("Option"));
            QCOMPARE(window.ui->menu_3->title(), QStringLiteral("Help"));
            // The language menu is titled in the other language, so that a user who cannot read
            // the current one still finds it: Chinese here, English in the branch below.
            QCOMPARE(window.ui->menuLanguage->title(), QStringLiteral("语言"));
            QCOMPARE(window.ui->actionshuoming->text(), QStringLiteral("User Manual"));
            QCOMPARE(window.ui->actionzhongwen->text(), QStringLiteral("中文"));
            QCOMPARE(window.formsetting->ui->pushButton_Switch->text(), QStringLiteral("Open"));
        } else {
            QCOMPARE(window.ui->tabWidget->tabText(0), QStringLiteral("设置/常规观测"));
            QCOMPARE(window.ui->menuLanguage->title(), QStringLiteral("Language"));
            QCOMPARE(window.formsetting->ui->pushButton_Switch->text(), QStringLiteral("打开串口"));
        }
        // Reading never rewrites an existing file.
        QCOMPARE(readConfig(), content);
    }

    void switchAndBack()
    {
        MainWindow window;
        Setting &page = *window.formsetting;
        // Noted before the first switch, to be compared at the end with what the about window
        // shows after several switches.
        const QString aboutTitle = window.formabout->windowTitle();
        const QString aboutVersion = window.formabout->ui->label_8->text();
        // Entries other than the first are chosen, and the second tab is opened, so that a switch
        // which refills a list or rebuilds the tabs and falls back to index 0 is noticed.
        page.ui->comboBox_Rate->setCurrentIndex(3);
        page.ui->comboBox_Mode->setCurrentIndex(1);
        page.ui->comboBox_Time->setCurrentIndex(1);
        page.ui->textEdit_FID->setPlainText(QStringLiteral("30133001"));
        window.ui->tabWidget->setCurrentIndex(1);

        window.ui->actionEnglish->trigger();
        QCOMPARE(language_flag, quint8(1));
        // The file holds both settings and a switch writes both, so the count of 2 has to survive
        // the change of language.
        QCOMPARE(readConfig(), QByteArray("English\n2"));
        QCOMPARE(checkedActions(window), 1);
        QVERIFY(window.ui->actionEnglish->isChecked());
        QCOMPARE(window.windowTitle(), QStringLiteral("Ondrel Wave Viewer"));
        QCOMPARE(window.ui->tabWidget->count(), 2);
        // The tabs must hold the same page objects as before. A switch changes the texts in place,
        // and pointers such as page stay valid across it. The casts give both sides the type
        // QCOMPARE needs.
        QCOMPARE(window.ui->tabWidget->widget(0), static_cast<QWidget *>(window.formsetting));
        QCOMPARE(window.ui->tabWidget->widget(1), static_cast<QWidget *>(window.formview));
        QCOMPARE(window.ui->tabWidget->tabText(0), QStringLiteral("Config/Observation"));
        QCOMPARE(window.ui->tabWidget->tabText(1), QStringLiteral("Dynamic Waveform"));
        QCOMPARE(window.ui->tabWidget->currentIndex(), 1);
        QCOMPARE(window.ui->menu_2->title(), QStringLiteral("File"));
        QCOMPARE(window.ui->menuLanguage->title(), QStringLiteral("语言"));
        QCOMPARE(page.ui->pushButton_Clear->text(), QStringLiteral("Clear [Data Received]"));
        QCOMPARE(page.ui->pushButton_Switch->text(), QStringLiteral("Open"));
        QCOMPARE(window.formview->ui->groupBox_2->title(), QStringLiteral("System Time"));
        QCOMPARE(window.formrecord->ui->pushButton->text(), QStringLiteral("Confirm"));
        QCOMPARE(window.formrecord->windowTitle(), QStringLiteral("Data Record Setting"));
        // The lists keep their selections in the new language (the next
        // opening still uses 115200), the text boxes keep their texts.
        QCOMPARE(page.ui->comboBox_Rate->currentText(), QStringLiteral("115200"));
        QCOMPARE(page.ui->comboBox_Mode->currentText(), QStringLiteral("100 Waves"));
        QCOMPARE(page.ui->comboBox_Time->currentText(), QStringLiteral("GPS"));
        QCOMPARE(page.ui->textEdit_FID->toPlainText(), QStringLiteral("30133001"));

        window.ui->actionzhongwen->trigger();
        QCOMPARE(language_flag, quint8(0));
        QCOMPARE(readConfig(), QByteArray("Chinese\n2"));
        QCOMPARE(checkedActions(window), 1);
        QVERIFY(window.ui->actionzhongwen->isChecked());
        // After a switch back the first tab reads differently from a start in Chinese, where
        // firstStartCreatesChineseFile finds another title. Both texts are expected.
        QCOMPARE(window.ui->tabWidget->tabText(0), QStringLiteral("设置/通信"));
        QCOMPARE(window.ui->tabWidget->tabText(1), QStringLiteral("动态波形"));
        QCOMPARE(window.ui->menu_2->title(), QStringLiteral("文件"));
        QCOMPARE(window.ui->menuLanguage->title(), QStringLiteral("Language"));
        QCOMPARE(page.ui->pushButton_Clear->text(), QStringLiteral("清除[数据接收]"));
        QCOMPARE(page.ui->comboBox_Rate->currentText(), QStringLiteral("115200"));
        QCOMPARE(page.ui->comboBox_Mode->currentText(), QStringLiteral("100 大波"));
        // GPS reads the same in both languages and would prove little, so the entry for local time
        // is selected before Chinese is chosen once more.
        page.ui->comboBox_Time->setCurrentIndex(0);
        window.ui->actionzhongwen->trigger();
        QCOMPARE(page.ui->comboBox_Time->currentText(), QStringLiteral("本地时间"));
        QCOMPARE(window.formview->ui->label_16->text(), QStringLiteral("浪高&周期"));

        // The about window keeps the texts it had at start-up.
        QCOMPARE(window.formabout->windowTitle(), aboutTitle);
        QCOMPARE(window.formabout->ui->label_8->text(), aboutVersion);

        // Choosing the language in use runs again and keeps one check mark.
        window.ui->actionzhongwen->trigger();
        QCOMPARE(checkedActions(window), 1);

        // A restart comes up in the remembered language.
        window.ui->actionEnglish->trigger();
        // The second window is built while the first still exists and reads the file the switch
        // has just written. The flag is already 1 from that switch, so the tab title is the
        // stronger proof that the new window came up in English.
        MainWindow again;
        QCOMPARE(language_flag, quint8(1));
        QCOMPARE(again.ui->tabWidget->tabText(0), QStringLiteral("Config/Observation"));
    }

    void aboutShownOnce()
    {
        MainWindow window;
        // The action is triggered twice on purpose: the second time must bring up the existing
        // window and not another one.
        window.ui->actionguanyu->trigger();
        window.ui->actionguanyu->trigger();
        QVERIFY(window.formabout->isVisible());
        int shown = 0;
        // Counting goes over the top-level widgets of the whole application, so a second about
        // window that formabout does not point to would be found as well. Each visible one adds 1.
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += qobject_cast<about *>(top) != nullptr && top->isVisible();
        QCOMPARE(shown, 1);
        QCOMPARE(window.formabout->windowTitle(), QStringLiteral("About Ondrel Wave Viewer"));
    }

    // At the program's start the about, record and statistics windows are
    // built once the main window's first frame is painted. They come up as
    // those built with the main window: same objects, texts and pixels, in
    // the configured language, the window icon shared.
    void sideWindowsAfterFirstFrame_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("chinese") << QByteArray("Chinese");
        QTest::newRow("english") << QByteArray("English");
    }

    void sideWindowsAfterFirstFrame()
    {
        QFETCH(QByteArray, word);
        writeConfig(word + "\n2");
        // The reference window: built the default way, it has its side windows from the start.
        // Both windows read the same file, so they begin in the same language.
        MainWindow now;
        MainWindow later(MainWindow::SideWindows::AfterFirstFrame);
        QVERIFY(later.formabout == nullptr);
        QVERIFY(later.formrecord == nullptr);
        QVERIFY(statisticsWindow(later) == nullptr);

        later.show();
        // Waiting runs the event loop, which lets the window paint and then build the rest, for up
        // to 10 seconds. Only the about window is waited for; the other two must exist as soon as
        // it does, which shows that they are made in one go.
        QTRY_VERIFY_WITH_TIMEOUT(later.formabout != nullptr, 10000);
        QVERIFY(later.formrecord != nullptr);
        QVERIFY(statisticsWindow(later) != nullptr);
        // Being built must not mean being shown: the three stay hidden until the user asks for
        // them.
        QVERIFY(!later.formabout->isVisible());
        QVERIFY(!later.formrecord->isVisible());
        QVERIFY(!statisticsWindow(later)->isVisible());
        const QList<QPair<QWidget *, QWidget *>> pairs{
            {now.formabout, later.formabout},
            {now.formrecord, later.formrecord},
            {statisticsWindow(now), statisticsWindow(later)}};
        for (const auto &pair : pairs) {
            // The texts are compared before the pixels, because a list of differing words explains
            // a failure better than two unequal images.
            QCOMPARE(looks(pair.second), looks(pair.first));
            QCOMPARE(pair.second->grab().toImage(), pair.first->grab().toImage());
        }
        // The window's icon, set after the first frame too, is the one they share.
        QCOMPARE(later.windowIcon().cacheKey(), now.windowIcon().cacheKey());
        QCOMPARE(later.formabout->windowIcon().cacheKey(), later.windowIcon().cacheKey());
        QCOMPARE(later.formrecord->windowIcon().cacheKey(), later.windowIcon().cacheKey());

        // They follow the language switch as those built with the window do.
        QAction *other = word == "English" ? later.ui->actionzhongwen : later.ui->actionEnglish;
        // Both windows are switched before they are compared, the late one first. The rows start
        // in different languages, so the switch is tried in both directions.
        other->trigger();
        (word == "English" ? now.ui->actionzhongwen : now.ui->actionEnglish)->trigger();
        for (const auto &pair : pairs)
            QCOMPARE(looks(pair.second), looks(pair.first));
    }

    // Opened before they were built, they are built at once, in the language
    // shown at that moment.
    void sideWindowsOnDemand()
    {
        writeConfig("Chinese\n7");
        // This window is never shown, so no first frame can build the side windows. Only the
        // action triggered below can.
        MainWindow later(MainWindow::SideWindows::AfterFirstFrame);
        // The file says Chinese, but the language changes before the record window exists. Its
        // English title shows that it follows the language in use and not the one read at the
        // start.
        later.ui->actionEnglish->trigger();
        later.ui->actionDatarecord->trigger();
        QVERIFY(later.formrecord != nullptr);
        QVERIFY(later.formrecord->isVisible());
        QCOMPARE(later.formrecord->windowTitle(), QStringLiteral("Data Record Setting"));
        QCOMPARE(later.formrecord->ui->textEdit->toPlainText(), QStringLiteral("7"));
        // Only the record window was asked for, yet the statistics window exists too: the first
        // request builds the others along with it.
        QCOMPARE(statisticsWindow(later)->windowTitle(), QStringLiteral("Wave Statistics"));
        later.formrecord->hide();

        MainWindow about(MainWindow::SideWindows::AfterFirstFrame);
        about.ui->actionguanyu->trigger();
        QVERIFY(about.formabout != nullptr);
        QVERIFY(about.formabout->isVisible());
        about.formabout->hide();

        MainWindow statistics(MainWindow::SideWindows::AfterFirstFrame);
        // The entry is looked up by its object name, as AnalysisMenu's entry is not reached
        // through the main window's ui here.
        statistics.findChild<QAction *>(QStringLiteral("actionWaveStatistics"))->trigger();
        QVERIFY(statisticsWindow(statistics) != nullptr);
        QVERIFY(statisticsWindow(statistics)->isVisible());
        QVERIFY(statistics.formabout != nullptr);
        statisticsWindow(statistics)->hide();
    }

    void recordCount_data()
    {
        // A count is a whole number from 1 to 255; everything else is refused
        // with a word and the count that held stays.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        // 0 is free to mean refused because it is no valid count. Typing is stricter than reading
        // the file: 300 typed is refused, while 300 in the file is taken as 255.
        QTest::addColumn<int>("stored"); // 0: refused

        // The same 17 inputs run in both languages, which makes 34 rows, because the refusal is
        // worded differently in each.
        for (int language : {0, 1}) {
            const char *const tag = language == 1 ? "english" : "chinese";
            // The lambda returns a pointer because a plain return would drop the reference and try
            // to copy the row object. The caller dereferences it and streams the values in.
            const auto row = [&](const char *name) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(tag, name)));
            };
            *row("ten") << language << "10" << 10;
            *row("blanks around") << language << "  7 \n" << 7;
            *row("plus sign") << language << "+5" << 5;
            *row("leading zeros") << language << "007" << 7;
            *row("smallest") << language << "1" << 1;
            *row("largest") << language << "255" << 255;
            *row("just above 255") << language << "256" << 0;
            *row("above 255") << language << "300" << 0;
            *row("huge number") << language << "99999999999999999999" << 0;
            *row("empty") << language << "" << 0;
            *row("letters") << language << "abc" << 0;
            *row("digits and letters") << language << "12ab" << 0;
            *row("two numbers") << language << "1 2" << 0;
            *row("zero") << language << "0" << 0;
            *row("zeros") << language << "000" << 0;
            *row("negative") << language << "-3" << 0;
            *row("outside latin-1") << language << "七" << 0;
        }
    }

    void recordCount()
    {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        const QByteArray word = language == 1 ? "English" : "Chinese";
        // No row stores 9, so a count of 9 afterwards can only be the old one, and an accepted
        // entry always shows as a change.
        writeConfig(word + "\n9");
        MainWindow window;
        window.ui->actionDatarecord->trigger();
        record &form = *window.formrecord;
        QVERIFY(form.isVisible());
        QCOMPARE(form.ui->textEdit->toPlainText(), QStringLiteral("9"));

        // It has to be in place before the click, since a warning box is modal and would otherwise
        // wait for a user who is not there.
        ModalAnswerer boxes;
        LogCapture log;
        form.ui->textEdit->setPlainText(typed);
        QTest::mouseClick(form.ui->pushButton, Qt::LeftButton);
        const QStringList &debugLines = LogCapture::lines();
        // The record window stays open after the click, whether the entry is accepted or refused.
        QVERIFY(form.isVisible());

        if (stored == 0) {
            QVERIFY(boxes.waitFor(1));
            QCOMPARE(boxes.seen().size(), 1);
            QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
            QCOMPARE(boxes.seen().first().text,
                     language == 1
                         ? QStringLiteral("The record count must be a whole number from 1 to "
                                          "255; it stays 9.")
                         : QStringLiteral("记录次数应为1到255之间的整数，仍为9。"));
            QCOMPARE(int(senser_data.DataRecord_Times), 9);
            QVERIFY(!debugLines.contains(QStringLiteral("save data")));
            QCOMPARE(readConfig(), word + "\n9");
            // The entry stays to be put right.
            QCOMPARE(form.ui->textEdit->toPlainText(), typed);
            // From here on the expected count is the one that held, so the check at the end serves
            // both branches.
            stored = 9;
        } else {
            QCOMPARE(int(senser_data.DataRecord_Times), stored);
            QVERIFY(
                debugLines.contains(QStringLiteral("senser_data.DataRecord_Times %1").arg(stored)));
            QVERIFY(debugLines.contains(QStringLiteral("save data")));
            QCOMPARE(readConfig(), word + "\n" + QByteArray::number(stored));
            // The box shows the number as understood, not as typed: "007" becomes "7" and "+5"
            // becomes "5".
            QCOMPARE(form.ui->textEdit->toPlainText(), QString::number(stored));
            QVERIFY(boxes.seen().isEmpty());
        }

        // Opening the window again shows the count that holds.
        form.hide();
        window.ui->actionDatarecord->trigger();
        // Opening refills the box from the count in use, so a refused "abc", still there a moment
        // ago, is replaced by "9".
        QCOMPARE(form.ui->textEdit->toPlainText(), QString::number(stored));
    }

    void unwritableConfiguration_data()
    {
        QTest::addColumn<QString>("blocker"); // what stands in the way
        QTest::newRow("a file where the folder should be") << "folder";
        QTest::newRow("a folder where the file should be") << "file";
        // Permission bits do not stop root from writing, so under that user the folder would not
        // be read-only and the row is left out.
        if (geteuid() != 0)
            QTest::newRow("a read-only folder") << "read-only";
    }

    void unwritableConfiguration()
    {
        // The program runs in Chinese with the values in memory and says once
        // which file it could not save, and that it could not read one.
        QFETCH(QString, blocker);
        // The message shows the path with the platform's own separators, so the expected text
        // needs the same form.
        const QString path = QDir::toNativeSeparators(LanguageConfig::filePath());
        if (blocker == "folder") {
            // init() has removed the folder, so its name is free for a plain file, and the folder
            // can then not be created.
            QFile file(dataFolder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (blocker == "file") {
            // mkpath makes a folder with the configuration file's own name. Such a path exists but
            // can be neither read nor written as a file, which is why this row also gets the
            // message about reading.
            QVERIFY(QDir().mkpath(LanguageConfig::filePath()));
        } else {
            QVERIFY(QDir().mkpath(dataFolder()));
            QVERIFY(QFile::setPermissions(dataFolder(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        // Declared outside the inner block, so that it is there before the window is built, when
        // the first box may come up, and is still there when the window is destroyed.
        ModalAnswerer boxes;
        {
            MainWindow window;
            QCOMPARE(language_flag, quint8(0));
            QCOMPARE(window.ui->tabWidget->tabText(0), QStringLiteral("设置/常规观测"));
            QVERIFY(boxes.waitFor(1));
            if (blocker == "file") {
                QCOMPARE(boxes.seen().first().text,
                         QStringLiteral("无法读取配置文件 %1，界面以中文启动").arg(path));
                // The box about reading is dropped so that the count of one below stands for the
                // failed saves alone. In the other two rows the first box already is about saving,
                // because the start could not create the file.
                boxes.clear();
            } else {
                QCOMPARE(senser_data.DataRecord_Times, quint8(2));
                QVERIFY(window.ui->actionzhongwen->isChecked());
            }

            // The record count and a switch fail to save as well: one box.
            window.ui->actionDatarecord->trigger();
            window.formrecord->ui->textEdit->setPlainText("9");
            QTest::mouseClick(window.formrecord->ui->pushButton, Qt::LeftButton);
            QCOMPARE(senser_data.DataRecord_Times, quint8(9)); // holds for this run
            window.ui->actionEnglish->trigger();
            QVERIFY(boxes.waitFor(1));
            // Time for a second box to appear. Without the wait, the size would be checked before
            // an unwanted one could show up.
            QTest::qWait(200);
            QCOMPARE(boxes.seen().size(), 1);
            QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
            QVERIFY2(boxes.seen().first().text.contains(path),
                     qPrintable(boxes.seen().first().text));
            window.formrecord->hide();
        }
        // The right to write is given back before the clean-up, since entries cannot be removed
        // from a folder without it.
        if (blocker == "read-only")
            QFile::setPermissions(dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        // One of the two calls fits each row: the first removes a plain file in the folder's
        // place, the second a real folder with its content.
        QFile::remove(dataFolder());
        QDir(dataFolder()).removeRecursively();
    }

    void saveWarnsAgainAfterASuccess()
    {
        // One box per run of failed saves: a save that works in between makes
        // the next failure news again.
        writeConfig("Chinese\n2");
        ModalAnswerer boxes;
        MainWindow window;
        const QString path = LanguageConfig::filePath();
        // The file must go first, because a folder cannot be created under a name that is taken.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path)); // a folder in the file's place
        window.ui->actionEnglish->trigger();
        window.ui->actionzhongwen->trigger();
        QVERIFY(boxes.waitFor(1));
        QCOMPARE(boxes.seen().first().text,
                 QStringLiteral("无法保存配置文件 %1，语言和记录次数的设置只在本次运行中有效")
                     .arg(QDir::toNativeSeparators(path)));

        // With the folder gone, the next switch can write the file again. That success ends the
        // first run of failures.
        QVERIFY(QDir(path).removeRecursively());
        window.ui->actionEnglish->trigger();
        QCOMPARE(readConfig(), QByteArray("English\n2"));

        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        window.ui->actionzhongwen->trigger();
        // The boxes seen are not cleared in between, so two is the total: one for the first two
        // failed switches together and one for this failure.
        QVERIFY(boxes.waitFor(2));
        QTest::qWait(100);
        QCOMPARE(boxes.seen().size(), 2);
        QDir(path).removeRecursively();
    }

    void hugeLinesAreReadInPart()
    {
        // A line of megabytes costs neither time nor a flood of debug output;
        // only the file's first bytes are read, so the count after such a
        // line is as for a file without one.
        writeConfig("English");
        // The count for a file without a second line is measured instead of written out, so this
        // test holds whatever the default is. The inner block destroys that window before the
        // large file is tried.
        quint8 withoutCount = 0;
        {
            MainWindow plain;
            withoutCount = senser_data.DataRecord_Times;
        }
        // The 7 stands behind 10 MiB of letters, beyond the part that is read, so it must not
        // become the count. English is still recognised, as the word opens the file.
        QByteArray content = "English" + QByteArray(10 * 1024 * 1024, 'x') + "\n7" +
                             QByteArray(5 * 1024 * 1024, ' ') + "\n";
        writeConfig(content);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        MainWindow window;
        // Taken directly after construction, so that the time covers the start and not the checks
        // that follow.
        const qint64 took = clock.elapsed();
        QCOMPARE(language_flag, quint8(1));
        QCOMPARE(senser_data.DataRecord_Times, withoutCount);
        // The lengths of the captured lines are summed. The file has more than 15 million bytes,
        // so a limit of 20000 characters shows that its lines are not echoed in full.
        int logged = 0;
        for (const QString &line : LogCapture::lines())
            logged += line.size();
        QVERIFY2(logged < 20000, qPrintable(QString::number(logged)));
        QVERIFY2(took < 5000, qPrintable(QString::number(took)));
    }

    void boundedLineReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QByteArray>>("lines");
        // At most MaxLineBytes, the line break counted.
        const QByteArray longest(LanguageConfig::MaxLineBytes - 1, 'a');
        // The empty last entry in these rows is a read at the end of the data, which must give an
        // empty array.
        QTest::newRow("short lines")
            << QByteArray("English\n12") << QList<QByteArray>{"English\n", "12", ""};
        QTest::newRow("line of the largest size")
            << longest + "\n5" << QList<QByteArray>{longest + "\n", "5", ""};
        // The first b fills the last place, so the line is cut there without a line break. The
        // other three and the break are skipped, and the next read starts cleanly at 5 instead of
        // returning the remainder as a line.
        QTest::newRow("longer line cut, rest skipped")
            << longest + "bbbb\n5\n"
            << QList<QByteArray>{longest + "b", "5\n", ""};
        // The limit is written out as 256 here, so this row has to change together with
        // MaxLineBytes. The remaining 99744 bytes are skipped although no line break ever comes.
        QTest::newRow("very long line without end")
            << QByteArray(100000, 'c') << QList<QByteArray>{QByteArray(256, 'c'), ""};
    }

    void boundedLineReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QByteArray>, lines);
        // readLine takes an open device, so a buffer in memory replaces the file and no window is
        // needed.
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QList<QByteArray> read;
        // As many reads as lines expected, including the one past the end. The position in the
        // buffer carries over from one call to the next, which is how a wrongly skipped remainder
        // would show.
        for (int i = 0; i < lines.size(); ++i)
            read << LanguageConfig::readLine(buffer);
        QCOMPARE(read, lines);
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; its generated code has to be compiled together with it.
ODV_TEST_MAIN(LanguageTest)
#include "test_language.moc"
