#include "linkfixture.h"

#include "ptypeer.h"
#include "setting.h"
#include "ui_setting.h"

#include <QtTest>

QString openLinkToPeer(Setting &page, PtyPeer &peer, const QString &link)
{
    const int index = page.ui->comboBox_Baud->findData(link);
    if (index < 0)
        return QStringLiteral("the peer's port %1 is not listed").arg(link);
    page.ui->comboBox_Baud->setCurrentIndex(index);
    QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
    if (page.Port_Open != 1)
        return QStringLiteral("the link did not open");
    // The peer answers only what its test scripts. The opening's request is
    // repeated once its answer is overdue and ends in "Sync Failed" and a
    // closed link when nothing answers; a test that scripts no answer takes
    // that wait off, as the answer would (the code 10 stays pending as it
    // does until one comes). It is taken off before the event loop runs
    // again, however long the peer takes to read on a busy machine.
    page.Sync_Request = 0;
    page.Sync_Retry = 0;
    const QByteArray request = peer.readUntil("\r\n");
    if (request != "$SDGSC,1*hh\r\n")
        return QStringLiteral("the peer received %1 instead of the synchronisation request")
            .arg(QString::fromLatin1(request));
    return QString();
}
