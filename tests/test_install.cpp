// What a user gets: `cmake --install` and the Debian package made by cpack
// put the program and the simulated sensor in bin/, the manual, copyright
// and changelog in share/doc/ondrel-wave-viewer/ (where the program finds
// the manual), man pages, and a menu entry with the program's icon under
// share/. The package names its libraries and the Chinese font, and lintian
// (when installed) finds nothing wrong with it.

#include "testenv.h"
#include "usermanual.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

QString buildDir()
{
    return qEnvironmentVariable("ODV_BUILD_DIR");
}

// Runs a program to its end; its standard output, or a null string when it
// could not run or failed (then `error` says why).
QString run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") +
                 QString::fromLocal8Bit(process.readAllStandardError()).right(2000);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The files of an installed tree below its prefix ("usr" for the package).
void checkTree(const QString &prefix)
{
    const QDir root(prefix);
    for (const char *program : {"bin/wave-viewer", "bin/odv-sim"}) {
        const QFileInfo file(root.filePath(QString::fromLatin1(program)));
        QVERIFY2(file.isFile() && file.isExecutable(), program);
    }
    // The manual lies with the package's documents, where the program
    // finds it.
    const QString manual =
        root.filePath(QStringLiteral("share/doc/ondrel-wave-viewer/user-manual.pdf"));
    QCOMPARE(QFileInfo(manual).size(),
             QFileInfo(buildDir() + QStringLiteral("/user-manual.pdf")).size());
    QCOMPARE(UserManual::path(root.filePath(QStringLiteral("bin"))), manual);
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("bin/user-manual.pdf"))));
    for (const char *document :
         {"share/doc/ondrel-wave-viewer/copyright", "share/doc/ondrel-wave-viewer/changelog.gz",
          "share/man/man1/wave-viewer.1.gz", "share/man/man1/odv-sim.1.gz"})
        QVERIFY2(QFileInfo(root.filePath(QString::fromLatin1(document))).size() > 0, document);

    const QString entry =
        root.filePath(QStringLiteral("share/applications/ondrel-wave-viewer.desktop"));
    QVERIFY2(QFile::exists(entry), qPrintable(entry));
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("wave-viewer"));
    QCOMPARE(desktop.value(QStringLiteral("Name")).toString(),
             QStringLiteral("Ondrel Wave Viewer"));
    // One main category, the others additional ones that go with it.
    static const QStringList mainCategories{
        "AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
        "Network",    "Office", "Science", "Settings",    "System",    "Utility"};
    const QStringList categories = desktop.value(QStringLiteral("Categories")).toStringList();
    int main = 0;
    for (const QString &category : categories)
        main += mainCategories.contains(category) ? 1 : 0;
    QVERIFY2(main == 1, qPrintable(categories.join(QLatin1Char(';'))));
    const QString icon = desktop.value(QStringLiteral("Icon")).toString();
    QVERIFY(!icon.isEmpty());

    const QImage picture(
        root.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(icon)));
    QCOMPARE(picture.size(), QSize(256, 256));
    QVERIFY(picture.hasAlphaChannel());
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (buildDir().isEmpty())
            QSKIP("ODV_BUILD_DIR is not set");
        if (!QFile::exists(buildDir() + QStringLiteral("/user-manual.pdf")))
            QSKIP("this build makes no manual");
    }

    void installTree()
    {
        QTemporaryDir target;
        QString error;
        run(QStringLiteral("cmake"),
            {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"),
             target.filePath(QStringLiteral("usr"))},
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        checkTree(target.filePath(QStringLiteral("usr")));
    }

    void debianPackage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("cpack")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("cpack or dpkg-deb is missing");
        QTemporaryDir work;
        QString error;
        run(QStringLiteral("cpack"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             buildDir() + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), work.path()},
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList packages = QDir(work.path()).entryList({QStringLiteral("*.deb")});
        QCOMPARE(packages.size(), 1);
        const QString package = QDir(work.path()).filePath(packages.first());

        // Installing it pulls the libraries the program is linked with.
        const QString depends =
            run(QStringLiteral("dpkg-deb"),
                {QStringLiteral("-f"), package, QStringLiteral("Depends")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Installing it pulls the libraries the program is linked with, the
        // Chinese font (else every label is empty boxes) and Qt's catalogues.
        for (const char *needed : {"libqt5widgets5", "libqt5serialport5", "libqwt-qt5-6", "libc6",
                                   "fonts-noto-cjk", "qttranslations5-l10n"})
            QVERIFY2(depends.contains(QLatin1String(needed)), qPrintable(depends));
        const QString description =
            run(QStringLiteral("dpkg-deb"),
                {QStringLiteral("-f"), package, QStringLiteral("Description")}, &error);
        QVERIFY2(description.contains(QLatin1String("odv-sim")) &&
                     !description.contains(QLatin1Char(';')),
                 qPrintable(description));

        const QString root = work.filePath(QStringLiteral("root"));
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        checkTree(root + QStringLiteral("/usr"));

        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            return; // lintian is not installed: the rest was checked
        // No error and no warning (the README lists the notes it gives).
        QProcess lintian;
        lintian.setProcessChannelMode(QProcess::MergedChannels);
        lintian.start(QStringLiteral("lintian"),
                      {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), package});
        QVERIFY(lintian.waitForFinished(600000));
        const QString findings = QString::fromLocal8Bit(lintian.readAll());
        QVERIFY2(lintian.exitStatus() == QProcess::NormalExit && lintian.exitCode() == 0,
                 qPrintable(findings));
    }
};

ODV_TEST_MAIN(TestInstall)
#include "test_install.moc"
