// scripts/install-deps.sh as a user who is not root and lacks a package: what
// it says depends on what sudo answers. Fake id, dpkg-query, sudo and apt-get
// stand first on the PATH; standard input is not a terminal.

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

bool writeProgram(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class InstallDepsTest : public QObject
{
    Q_OBJECT

private slots:
    void userWithoutRoot_data()
    {
        QTest::addColumn<QByteArray>("sudo"); // the fake sudo's script
        QTest::addColumn<QString>("said");    // a part of what the user is told
        QTest::addColumn<QString>("notSaid"); // what must not be said
        QTest::newRow("sudo wants a password")
            << QByteArray("echo 'sudo: a password is required' >&2\nexit 1\n")
            << "asks for your password"
            << "allowed to use sudo";
        QTest::newRow("sudo refuses")
            << QByteArray("echo 'Sorry, user tester may not run sudo on box.' >&2\nexit 1\n")
            << "nor allowed to use sudo"
            << "password";
    }

    void userWithoutRoot()
    {
        QFETCH(QByteArray, sudo);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);
        const QString script = QFINDTESTDATA("../scripts/install-deps.sh");
        QVERIFY(!script.isEmpty());
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QVERIFY(writeProgram(bin.filePath("id"), "case \"$1\" in -u) echo 1000 ;; -un) echo tester "
                                                 ";; *) exec /usr/bin/id \"$@\" ;; esac\n"));
        // Every package is there but the Chinese font.
        QVERIFY(writeProgram(bin.filePath("dpkg-query"),
                             "for a; do last=$a; done\n"
                             "[ \"$last\" = fonts-noto-cjk ] && exit 1\n"
                             "printf 'install ok installed'\n"));
        QVERIFY(writeProgram(bin.filePath("sudo"), sudo));
        QVERIFY(writeProgram(bin.filePath("apt-get"), "echo 'apt-get ran' >&2\nexit 99\n"));

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", bin.path() + ":/usr/sbin:/usr/bin:/sbin:/bin");
        run.setProcessEnvironment(environment);
        run.start("bash", {script});
        QVERIFY(run.waitForStarted());
        run.closeWriteChannel();
        QVERIFY(run.waitForFinished(60000));
        const QString text = QString::fromLocal8Bit(run.readAllStandardError()).simplified();
        QCOMPARE(run.exitCode(), 3);
        QVERIFY2(text.contains("missing: fonts-noto-cjk"), qPrintable(text));
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY2(!text.contains(notSaid), qPrintable(text));
        QVERIFY2(text.contains("apt-get install -y --no-install-recommends fonts-noto-cjk"),
                 qPrintable(text));
        QVERIFY2(!text.contains("apt-get ran"), qPrintable(text));
    }
};

ODV_TEST_MAIN(InstallDepsTest)
#include "test_installdeps.moc"
