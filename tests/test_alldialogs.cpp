// Every window, menu, dialog and message box of the program in one language
// shows no text of the other one: started in a language or switched to it,
// the test walks the windows the main window owns, opens every menu action,
// the file dialogs and the boxes the pages give, and reads every text the
// operator can see there.
//
// English: no Chinese character, except the name of the Chinese language in
// the language menu. Chinese: none of the English catalogue's texts and no
// English sentence, except the names the forms fix in both languages (the
// program's name, the language menu's "English", the box titles "Warning",
// "Message", the rates, "GPS").

#include "testenv.h"

#include "datafolder.h"
#include "languageconfig.h"
#include "linkfixture.h"
#include "magcali.h"
#include "mainwindow.h"
#include "messagebox.h"
#include "ptypeer.h"
#include "record.h"
#include "senserdata.h"
#include "setting.h"
#include "view.h"
#include "ui_mainwindow.h"
#include "ui_record.h"
#include "ui_setting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtTest>

#include <qwt_plot.h>

namespace
{

// One text the operator can see, and where.
struct Seen {
    QString where;
    QString text;
};

QString plain(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void add(QList<Seen> &out, const QString &where, const QString &text)
{
    const QString shown = plain(text).remove(QLatin1Char('&')).trimmed();
    if (!shown.isEmpty())
        out.append({where, shown});
}

QString nameOf(const QObject *object)
{
    QString name = object->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(object->metaObject()->className());
    return name;
}

void menuTexts(QList<Seen> &out, const QString &where, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        const QString at = where + QLatin1Char('/') + nameOf(action);
        add(out, at, action->text());
        add(out, at + QStringLiteral(" tip"),
            action->toolTip() == action->text().remove('&') ? QString() : action->toolTip());
        if (action->menu() != nullptr) {
            add(out, at, action->menu()->title());
            menuTexts(out, at, action->menu()->actions());
        }
    }
}

// The texts a window and everything in it show.
void widgetTexts(QList<Seen> &out, QWidget *top)
{
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    const QString window = nameOf(top);
    for (QWidget *w : widgets) {
        const QString at = window + QLatin1Char('/') + nameOf(w);
        if (w->isWindow())
            add(out, at + QStringLiteral(" title"), w->windowTitle());
        add(out, at + QStringLiteral(" tip"), w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(out, at, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(out, at, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(out, at, group->title());
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            add(out, at + QStringLiteral(" placeholder"), line->placeholderText());
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // The port list shows the machine's port names.
            if (combo->objectName() != QLatin1String("comboBox_Baud"))
                for (int i = 0; i < combo->count(); ++i)
                    add(out, at, combo->itemText(i));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(out, at, tabs->tabText(i));
        } else if (auto *status = qobject_cast<QStatusBar *>(w)) {
            add(out, at, status->currentMessage());
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            menuTexts(out, at, bar->actions());
        } else if (auto *menu = qobject_cast<QMenu *>(w)) {
            add(out, at, menu->title());
            menuTexts(out, at, menu->actions());
        } else if (auto *plot = qobject_cast<QwtPlot *>(w)) {
            add(out, at, plot->title().text());
            for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
                add(out, at + QStringLiteral(" axis"), plot->axisTitle(axis).text());
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (view->model() != nullptr && qobject_cast<QComboBox *>(w->parentWidget()) == nullptr)
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    add(out, at + QStringLiteral(" header"),
                        view->model()->headerData(c, Qt::Horizontal).toString());
        }
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            add(out, at, box->text());
            add(out, at, box->informativeText());
        }
        if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            // A folder question has only the toolkit's filter.
            if (dialog->fileMode() != QFileDialog::Directory &&
                dialog->fileMode() != QFileDialog::DirectoryOnly)
                for (const QString &filter : dialog->nameFilters())
                    add(out, at + QStringLiteral(" filter"), filter);
        }
    }
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return cjk.match(text).hasMatch();
}

// The English catalogue's texts that differ from their Chinese sources.
QSet<QString> englishCatalogue()
{
    QSet<QString> texts;
    QFile file(QFINDTESTDATA("../resources/widget_en.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText().trimmed();
            if (!translation.isEmpty() && translation != source.trimmed() && hasChinese(source))
                texts.insert(translation);
        }
    }
    return texts;
}

// Names the forms show alike in both languages: the program's and the
// maker's names, the box titles of the pages, the time source "GPS", the
// record window's "Tips：" (its colon is the full-width one).
const QSet<QString> &sharedNames()
{
    static const QSet<QString> names = {
        QStringLiteral("Ondrel Wave Viewer"),
        QStringLiteral("Warning"),
        QStringLiteral("Message"),
        QStringLiteral("message"),
        QStringLiteral("GPS"),
        QStringLiteral("Tips："),
    };
    return names;
}

// The language menu is named in the language not shown, so that it can be
// found by someone who cannot read the one shown; its items name the two
// languages.
bool languageMenu(const QString &text)
{
    static const QSet<QString> names = {QStringLiteral("Language"), QStringLiteral("语言"),
                                        QStringLiteral("English"), QStringLiteral("中文")};
    return names.contains(text);
}

// Where the text is not the program's own: the about window carries the
// maker's lines in one form for both languages, and the file dialog's own
// labels and buttons are the toolkit's (its caption and filters are the
// program's and are checked).
bool notTheProgramsText(const QString &where)
{
    if (where.startsWith(QLatin1String("about/")))
        return true;
    if (where.startsWith(QLatin1String("QFileDialog/")))
        return !where.endsWith(QLatin1String(" title")) &&
               !where.endsWith(QLatin1String(" filter"));
    return false;
}

// What in `seen` belongs to the other language than `english`.
QStringList foreign(const QList<Seen> &seen, bool english)
{
    static const QSet<QString> catalogue = englishCatalogue();
    // Two or more English words in a row make an English phrase.
    static const QRegularExpression phrase(QStringLiteral("[A-Za-z]{2,}[ ,.'?]+[A-Za-z]{2,}"));
    QStringList found;
    for (const Seen &s : seen) {
        if (sharedNames().contains(s.text) || languageMenu(s.text))
            continue;
        bool wrong = false;
        if (english)
            wrong = hasChinese(s.text);
        else if (!notTheProgramsText(s.where))
            wrong = catalogue.contains(s.text) ||
                    (!hasChinese(s.text) && phrase.match(s.text).hasMatch());
        if (wrong)
            found << s.where + QStringLiteral(": ") + s.text;
    }
    found.removeDuplicates();
    return found;
}

// Answers every modal dialog and box that comes up and notes its texts:
// boxes with their first button, other dialogs rejected.
class Answerer : public QObject
{
public:
    Answerer()
    {
        connect(&timer, &QTimer::timeout, this, &Answerer::poll);
        timer.start(5);
    }
    QList<Seen> seen;
    QStringList titles; // of every dialog answered, in order

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        widgetTexts(seen, modal);
        titles << modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *button =
                box->buttons().isEmpty() ? nullptr : box->buttons().constFirst();
            if (button != nullptr)
                button->click();
            else
                box->close();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
    QTimer timer;
};

void writeConfig(const QByteArray &content)
{
    QDir().mkpath(dataFolder());
    QFile file(LanguageConfig::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Every action reachable from the menu bar, sub-menus included.
QList<QAction *> allActions(const QList<QAction *> &actions)
{
    QList<QAction *> all;
    for (QAction *action : actions) {
        if (action->menu() != nullptr)
            all += allActions(action->menu()->actions());
        else if (!action->isSeparator())
            all << action;
    }
    return all;
}

} // namespace

class AllDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetSharedState();
        QDir(dataFolder()).removeRecursively();
    }

    void catalogueIsRead() { QVERIFY(englishCatalogue().size() > 50); }

    void checkerFindsForeignTexts_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("en: chinese caption") << true << "捕获线路数据" << true;
        QTest::newRow("en: chinese filter") << true << "线路捕获 (*.odvcap)" << true;
        QTest::newRow("en: language name") << true << "中文" << false;
        QTest::newRow("en: english caption") << true << "Capture Line" << false;
        QTest::newRow("zh: catalogue text") << false << "Capture Line" << true;
        QTest::newRow("zh: english sentence")
            << false << "You did not select any dir path." << true;
        QTest::newRow("zh: fixed title") << false << "Warning" << false;
        QTest::newRow("zh: chinese text") << false << "捕获线路数据" << false;
        QTest::newRow("zh: number and unit") << false << "115200" << false;
        QTest::newRow("zh: language menu") << false << "Language" << false;
        QTest::newRow("en: language menu") << true << "语言" << false;
    }

    void checkerFindsForeignTexts()
    {
        QFETCH(bool, english);
        QFETCH(QString, text);
        QFETCH(bool, foreign);
        QCOMPARE(!::foreign({{QStringLiteral("x"), text}}, english).isEmpty(), foreign);
    }

    void everyDialogFollowsTheLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("switched"); // started in the other language
        QTest::newRow("english, started") << true << false;
        QTest::newRow("english, switched") << true << true;
        QTest::newRow("chinese, started") << false << false;
        QTest::newRow("chinese, switched") << false << true;
    }

    void everyDialogFollowsTheLanguage()
    {
        QFETCH(bool, english);
        QFETCH(bool, switched);
        writeConfig(english != switched ? "English\n2" : "Chinese\n2");
        // A folder dialog that answers "cancel" must not find the record
        // folder missing.
        QDir().mkpath(dataFolder());

        Answerer answerer;
        QList<Seen> seen;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (switched)
            (english ? window.ui->actionEnglish : window.ui->actionzhongwen)->trigger();
        QCOMPARE(int(language_flag), english ? 1 : 0);

        // Every window the program owns, shown or not, and every menu.
        for (QWidget *top : QApplication::topLevelWidgets())
            widgetTexts(seen, top);

        // Every menu action but the language switch and the quitting.
        const QList<QAction *> actions = allActions(window.menuBar()->actions());
        QVERIFY(actions.size() >= 8);
        for (QAction *action : actions) {
            if (action == window.ui->actionEnglish || action == window.ui->actionzhongwen ||
                action->menuRole() == QAction::QuitRole)
                continue;
            const bool wasChecked = action->isChecked();
            const QSet<QWidget *> before =
                QSet<QWidget *>::fromList(QApplication::topLevelWidgets());
            action->trigger();
            QTest::qWait(20);
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top != &window && qobject_cast<QMenu *>(top) == nullptr) {
                    widgetTexts(seen, top);
                    if (!before.contains(top) || top->isWindow())
                        top->hide();
                }
            }
            // A toggle goes back to what it was.
            if (action->isCheckable() && action->isChecked() != wasChecked)
                action->trigger();
        }

        // The boxes of the settings page: clearing the log, a wrong
        // interval, an unanswered command.
        Setting &page = *window.formsetting;
        page.ui->pushButton_Clear->click();
        PtyPeer peer;
        const QString link = peer.publish(QStringLiteral("walk"));
        page.ui->comboBox_Baud->addItem(QStringLiteral("walk"), link);
        const QString opened = openLinkToPeer(page, peer, link);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        page.ui->textEdit_Inte->setPlainText(QStringLiteral("abc"));
        page.ui->pushButton_Inte->click();
        const int answeredBefore = answerer.titles.size();
        page.ui->comboBox_Mode->setCurrentIndex(0);
        page.ui->pushButton_ModeSel->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.titles.size() > answeredBefore, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(page.Port_Open == 0, 5000);

        // The observation page's recording switch without the display, and
        // its record folder question, cancelled.
        window.formview->findChild<QAbstractButton *>(QStringLiteral("pushButton_Start"))->click();
        window.formview->findChild<QAbstractButton *>(QStringLiteral("pushButton_Save"))->click();
        // The record window refusing an entry.
        window.formrecord->ui->textEdit->setPlainText(QStringLiteral("0"));
        window.formrecord->ui->pushButton->click();
        // The calibration window asking before it closes.
        page.magcali->show();
        page.magcali->close();

        // What the windows show after all that (status lines included).
        for (QWidget *top : QApplication::topLevelWidgets())
            widgetTexts(seen, top);
        seen += answerer.seen;
        QVERIFY(answerer.titles.size() >= 8);
        const QStringList found = foreign(seen, english);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }

    void boxKeepsItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("sync answer, chinese") << "Message"
                                              << "同步成功";
        QTest::newRow("sync answer, english") << "Message"
                                              << "Sync Successfully";
        QTest::newRow("short warning") << "Warning"
                                       << "SD卡";
        QTest::newRow("recording, chinese") << "信息"
                                            << "关闭数据记录";
        QTest::newRow("recording, english") << "message"
                                            << "Stop record data";
        QTest::newRow("long text") << "Warning"
                                   << "Clear all data in DataReceive section? Clear all data "
                                      "in DataReceive section?";
    }

    void boxKeepsItsTitle()
    {
        // The window manager cuts a title wider than its box to "..." or
        // "M... ge": a box is at least as wide as its title bar needs.
        QFETCH(QString, title);
        QFETCH(QString, text);
        int width = 0;
        int needed = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            width = box->width();
            QFont font = box->font();
            font.setBold(true);
            needed = MessageBox::titleWidth(box->windowTitle(), QFontMetrics(font));
            box->buttons().constFirst()->click();
        });
        poll.start(5);
        MessageBox::information(nullptr, title, text);
        QVERIFY(needed > QFontMetrics(QApplication::font()).horizontalAdvance(title));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void modeTextsFitBesideTheFace_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("chinese") << false;
        QTest::newRow("english") << true;
    }

    void modeTextsFitBesideTheFace()
    {
        // "100 Waves" whole in its list, and the mode and interval buttons'
        // texts clear of the icon at the left of their face.
        QFETCH(bool, english);
        writeConfig(english ? "English\n2" : "Chinese\n2");
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Setting &page = *window.formsetting;
        QComboBox *modes = page.ui->comboBox_Mode;
        QStyleOptionComboBox option;
        option.initFrom(modes);
        option.editable = false;
        const QRect field = modes->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, modes);
        for (int i = 0; i < modes->count(); ++i) {
            const int wide = modes->fontMetrics().horizontalAdvance(modes->itemText(i));
            QVERIFY2(wide <= field.width(), qPrintable(QStringLiteral("%1: %2 > %3 in %4")
                                                           .arg(modes->itemText(i))
                                                           .arg(wide)
                                                           .arg(field.width())
                                                           .arg(modes->width())));
        }
        const int iconEdge = 18; // where the faces' icon ends, from the left
        for (QPushButton *button : {page.ui->pushButton_ModeSel, page.ui->pushButton_Inte}) {
            const int wide = button->fontMetrics().horizontalAdvance(button->text().trimmed());
            const int margin = (button->width() - wide) / 2;
            QVERIFY2(margin >= iconEdge,
                     qPrintable(QStringLiteral("%1: %2").arg(button->text()).arg(margin)));
        }
    }
};

ODV_TEST_MAIN(AllDialogsTest)
#include "test_alldialogs.moc"
