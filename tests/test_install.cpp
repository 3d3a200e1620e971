// What a user gets: `cmake --install` and the Debian package made by cpack
// put the program, the simulated sensor and the manual side by side in bin/,
// and a menu entry with the program's icon under share/.

#include "testenv.h"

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
    // The manual lies beside the program, which opens it from there.
    QCOMPARE(QFileInfo(root.filePath(QStringLiteral("bin/user-manual.pdf"))).size(),
             QFileInfo(buildDir() + QStringLiteral("/user-manual.pdf")).size());

    const QString entry =
        root.filePath(QStringLiteral("share/applications/ondrel-wave-viewer.desktop"));
    QVERIFY2(QFile::exists(entry), qPrintable(entry));
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("wave-viewer"));
    QCOMPARE(desktop.value(QStringLiteral("Name")).toString(),
             QStringLiteral("Ondrel Wave Viewer"));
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
        for (const char *library : {"libqt5widgets5", "libqt5serialport5", "libqwt-qt5-6", "libc6"})
            QVERIFY2(depends.contains(QLatin1String(library)), qPrintable(depends));

        const QString root = work.filePath(QStringLiteral("root"));
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        checkTree(root + QStringLiteral("/usr"));
    }
};

ODV_TEST_MAIN(TestInstall)
#include "test_install.moc"
