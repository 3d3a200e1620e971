// The user manual: the PDF that the build makes holds every chapter in both
// languages and the pictures of the program's windows; Help ▸ User Manual
// opens it, and says so when the file or a viewer for it is missing.

#include "mainwindow.h"
#include "modal.h"
#include "senserdata.h"
#include "testenv.h"
#include "ui_mainwindow.h"
#include "usermanual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

// Output of one of poppler's tools, or a null string when it cannot run.
QString runTool(const QString &tool, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return QString();
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Some CJK fonts map a character and its radical form to one glyph, and the
// PDF then names the radical (U+2F64 for 用, U+2EDA for 页). Kangxi radicals
// fold back by compatibility normalisation; the simplified radical forms of
// the supplement block have no such mapping and fold by this table.
QString foldRadicals(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    static const char16_t pairs[][2] = {
        {0x2EC5, u'见'}, {0x2EC8, u'讠'}, {0x2EC9, u'贝'}, {0x2ECB, u'车'}, {0x2ED3, u'长'},
        {0x2ED4, u'门'}, {0x2EDA, u'页'}, {0x2EDB, u'风'}, {0x2EDC, u'飞'}, {0x2EE2, u'马'},
        {0x2EE5, u'鱼'}, {0x2EE6, u'鸟'}, {0x2EE8, u'麦'}, {0x2EE9, u'黄'}, {0x2EEC, u'齐'},
        {0x2EEE, u'齿'}, {0x2EF0, u'龙'}, {0x2EF3, u'龟'}};
    for (const auto &pair : pairs)
        text.replace(QChar(pair[0]), QChar(pair[1]));
    return text;
}

QString manualPdf()
{
    return qEnvironmentVariable("ODV_MANUAL_PDF");
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void manualHasChapter_data();
    void manualHasChapter();
    void manualHasPagesAndPictures();
    void openingSaysWhatIsMissing_data();
    void openingSaysWhatIsMissing();
    void helpMenuOpensTheManualBesideTheProgram();
    void desktopViewer_data();
    void desktopViewer();
    void manualIsFoundBesideTheProgramOrInstalled();
    void characterWithoutAFontStopsTheManual();
};

void TestManual::manualHasChapter_data()
{
    QTest::addColumn<QString>("title");
    const char *titles[] = {"1. What the program is for",
                            "2. Installing and starting",
                            "3. Connecting a sensor",
                            "The simulated sensor",
                            "4. The settings page",
                            "5. The observation page",
                            "6. Recording and record files",
                            "7. The record count",
                            "8. Language",
                            "9. Wave statistics and export",
                            "10. Capture, replay and reconnecting",
                            "11. Troubleshooting",
                            "12. Files the program writes",
                            "dialout",
                            "1. 用途",
                            "2. 安装与启动",
                            "3. 连接传感器",
                            "模拟传感器",
                            "4. 设置页",
                            "5. 观测页（动态波形）",
                            "6. 数据记录与记录文件",
                            "7. 记录次数",
                            "8. 语言",
                            "9. 波浪统计与导出",
                            "10. 线路捕获、回放与重新连接",
                            "11. 故障排除",
                            "12. 程序写入的文件"};
    for (const char *title : titles)
        QTest::newRow(title) << QString::fromUtf8(title);
}

void TestManual::manualHasChapter()
{
    QFETCH(QString, title);
    if (manualPdf().isEmpty())
        QSKIP("the manual is not part of this build");
    static QString text;
    if (text.isNull()) {
        text =
            foldRadicals(runTool(QStringLiteral("pdftotext"), {manualPdf(), QStringLiteral("-")}));
        text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    }
    QVERIFY2(!text.isEmpty(), "pdftotext (poppler-utils) read nothing from the manual");
    QVERIFY2(text.contains(foldRadicals(title)),
             qPrintable(title + QStringLiteral(" is not in the manual")));
}

void TestManual::manualHasPagesAndPictures()
{
    if (manualPdf().isEmpty())
        QSKIP("the manual is not part of this build");
    const QString info = runTool(QStringLiteral("pdfinfo"), {manualPdf()});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch(), "pdfinfo (poppler-utils) could not read the manual");
    QVERIFY(pages.captured(1).toInt() > 1);

    // One picture per page shown in each language: settings, observation
    // and record window.
    const QString images =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), manualPdf()});
    const int pictures =
        images.split(QLatin1Char('\n'))
            .filter(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image")))
            .size();
    QCOMPARE(pictures, 6);
}

void TestManual::openingSaysWhatIsMissing_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("words"); // in the warning; empty: no box
    QTest::newRow("no file, Chinese") << false << true << 0 << "找不到使用说明";
    QTest::newRow("no file, English") << false << true << 1 << "user manual was not found";
    QTest::newRow("no viewer, Chinese") << true << false << 0 << "PDF";
    QTest::newRow("no viewer, English") << true << false << 1 << "No program to show PDF";
    QTest::newRow("opened") << true << true << 1 << "";
}

void TestManual::openingSaysWhatIsMissing()
{
    QFETCH(bool, present);
    QFETCH(bool, viewer);
    QFETCH(int, language);
    QFETCH(QString, words);
    language_flag = quint8(language);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("user-manual.pdf"));
    if (present) {
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    QList<QUrl> asked;
    const UserManual::Opener opener = [&](const QUrl &url, const UserManual::Failed &) {
        asked << url;
        return viewer;
    };

    ModalAnswerer boxes;
    const bool opened = UserManual::open(file, nullptr, opener);
    QCOMPARE(opened, words.isEmpty());
    if (words.isEmpty()) {
        QVERIFY(boxes.seen().isEmpty());
    } else {
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QVERIFY2(boxes.seen().first().text.contains(words), qPrintable(boxes.seen().first().text));
        QVERIFY(boxes.seen().first().text.contains(QDir::toNativeSeparators(file)));
    }
    // The viewer is asked only for a file that is there, by its local path.
    if (present)
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(file)});
    else
        QVERIFY(asked.isEmpty());
}

void TestManual::helpMenuOpensTheManualBesideTheProgram()
{
    MainWindow window;
    QVERIFY(window.ui->menu_3->actions().contains(window.ui->actionshuoming));
    QCOMPARE(UserManual::path(), QCoreApplication::applicationDirPath() + "/user-manual.pdf");
    // The tests run from a folder without the manual.
    QVERIFY(!QFile::exists(UserManual::path()));
    ModalAnswerer boxes;
    window.ui->actionshuoming->trigger();
    QVERIFY(boxes.waitFor(1));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
    QVERIFY(boxes.seen().first().text.contains(QDir::toNativeSeparators(UserManual::path())));
}

// A stand-in for xdg-open on PATH: it notes the file it was given and ends
// as a real one does without a viewer ("no method available", status 3) or
// with a viewer that took the file.
void TestManual::desktopViewer_data()
{
    QTest::addColumn<bool>("works");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("words"); // in the warning; empty: no box
    QTest::newRow("no method, English") << false << 1 << "No program to show PDF";
    QTest::newRow("no method, Chinese") << false << 0 << "没有找到可以打开 PDF";
    QTest::newRow("viewer opens it") << true << 1 << "";
}

void TestManual::desktopViewer()
{
    QFETCH(bool, works);
    QFETCH(int, language);
    QFETCH(QString, words);
    language_flag = quint8(language);

    QTemporaryDir folder;
    const QString asked = folder.filePath(QStringLiteral("asked"));
    QFile script(folder.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(asked).toUtf8());
    script.write(works ? "exit 0\n"
                       : "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + path);

    const QString file = folder.filePath(QStringLiteral("user manual.pdf"));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();

    ModalAnswerer boxes;
    const bool started = UserManual::open(file, nullptr);
    qputenv("PATH", path);
    QVERIFY(started);
    // The viewer got the file's path as one argument.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(asked).size() > 0, 30000);
    QFile note(asked);
    QVERIFY(note.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(note.readAll()).trimmed(), file);
    if (works) {
        // Time for a box that must not come: the viewer's end is seen.
        QTRY_VERIFY_WITH_TIMEOUT(QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(),
                                 30000);
        QCoreApplication::processEvents();
        QVERIFY(boxes.seen().isEmpty());
        return;
    }
    QVERIFY(boxes.waitFor(1));
    QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
    const QString text = boxes.seen().first().text;
    QVERIFY2(text.contains(words), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(file)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("no method available")), qPrintable(text));
}

void TestManual::manualIsFoundBesideTheProgramOrInstalled()
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString doc = prefix.filePath(QStringLiteral("share/doc/ondrel-wave-viewer"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(doc));
    const auto touch = [](const QString &file) {
        QFile pdf(file);
        return pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF-1.4\n") > 0;
    };
    // Neither: the place beside the program is named.
    QCOMPARE(UserManual::path(bin), bin + "/user-manual.pdf");
    QVERIFY(touch(doc + "/user-manual.pdf"));
    QCOMPARE(UserManual::path(bin), doc + "/user-manual.pdf");
    // A build folder's own manual comes first.
    QVERIFY(touch(bin + "/user-manual.pdf"));
    QCOMPARE(UserManual::path(bin), bin + "/user-manual.pdf");
}

// The build's own chapters pass the same check (the manual is made); a
// character that no font has stops the tool, which names it.
void TestManual::characterWithoutAFontStopsTheManual()
{
    const QString tool = qEnvironmentVariable("ODV_MANUAL_TOOL");
    if (tool.isEmpty())
        QSKIP("the manual is not part of this build");
    QTemporaryDir folder;
    const QString chapter = folder.filePath(QStringLiteral("manual-en.md"));
    QFile file(chapter);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("# Title\n\nMenus: Help \u25B8 User Manual, 帮助.\n"
                              "A character no font has: \u0378.\n")
                   .toUtf8());
    file.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool,
                  {QStringLiteral("--pdf"), folder.filePath(QStringLiteral("out.pdf")), chapter});
    QVERIFY(process.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(process.readAll());
    QVERIFY2(process.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("U+0378")) && output.contains(QStringLiteral("line 4")),
             qPrintable(output));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("out.pdf"))));
}

ODV_TEST_MAIN(TestManual)
#include "test_manual.moc"
