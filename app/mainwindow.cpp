#include "mainwindow.h"
#include "windowplace.h"

#include "about.h"
#include "analysismenu.h"
#include "datafolder.h"
#include "fieldlink.h"
#include "fieldmenu.h"
#include "record.h"
#include "resourceinit.h"
#include "senserdata.h"
#include "setting.h"
#include "texts.h"
#include "ui_mainwindow.h"
#include "usermanual.h"
#include "view.h"
#include "debuglog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QAction>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <functional>
#include <utility>

namespace
{

// Runs `then` from the event loop once the watched window has painted for the
// first time, so after that frame has gone to the screen.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window), then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, then);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then;
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : MainWindow(SideWindows::WithWindow, parent) {}

MainWindow::MainWindow(SideWindows when, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    // Reading the icon decodes each of its sizes: after the first frame
    // too, where that waits.
    if (when == SideWindows::WithWindow)
        setWindowIcon(programIcon());
    ui->setupUi(this);
    // The user manual is offered in the Help menu, after About.
    ui->menu_3->addAction(ui->actionshuoming);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        qCDebug(odvDebug) << screen->geometry().width();
        qCDebug(odvDebug) << screen->geometry().height();
    }

    // The translator lives only while the pages are built, so they come up in
    // the configured language.
    QTranslator translator;
    loadLanguage(translator);
    record_folder = dataFolder();
    QCoreApplication::installTranslator(&translator);
    applyWindowTexts();

    setWindowTitle(QStringLiteral("Ondrel Wave Viewer"));
    ui->tabWidget->setStyleSheet(QStringLiteral("font: 10pt 'Arial Unicode MS';"));
    QWidget *stack = ui->tabWidget->findChild<QStackedWidget *>();
    formview = new View(stack);
    formsetting = new Setting(stack);
    ui->tabWidget->insertTab(
        0, formsetting, Texts::translated("MainWindow", "设置/常规观测", "Config/Observation"));
    ui->tabWidget->insertTab(1, formview,
                             Texts::translated("MainWindow", "动态波形", "Dynamic Waveform"));
    ui->tabWidget->setCurrentIndex(0);

    connect(this, &MainWindow::Signal_formsetting, formsetting, &Setting::Slot_Formset_Function);
    connect(this, &MainWindow::Signal_formview, formview, &View::Slot_Formview_Function);

    // Analysis menu, export and plot pictures, in the configured language.
    Analysis_Menu = new AnalysisMenu(this, ui->menu_2, formview);
    // The language switch re-applies the pages' texts while its translator
    // is installed; these texts go along.
    connect(this, &MainWindow::Signal_formview, Analysis_Menu, &AnalysisMenu::retranslate);
    Analysis_Menu->buildDeferredWindows = [this] { buildSideWindows(); };

    // The settings page's line capture and reconnecting, with their entries
    // File > Capture Line... and Option > Reconnect Automatically.
    auto *fieldLink = new FieldLink(formsetting);
    auto *fieldMenu = new FieldMenu(ui->menu_2, ui->menu, fieldLink, this);
    connect(this, &MainWindow::Signal_formsetting, fieldMenu, &FieldMenu::applyTexts);

    // Option > Linked Zoom: both plots show one time range.
    auto *linkedZoom = ui->menu->addAction(QString());
    linkedZoom->setObjectName(QStringLiteral("actionLinkedZoom"));
    linkedZoom->setCheckable(true);
    linkedZoom->setChecked(formview->linkedZoom());
    connect(linkedZoom, &QAction::toggled, formview, &View::setLinkedZoom);
    const auto linkedZoomText = [linkedZoom] {
        linkedZoom->setText(Texts::pick("两图联动缩放", "Linked Zoom"));
    };
    linkedZoomText();
    connect(this, &MainWindow::Signal_formview, linkedZoom, linkedZoomText);

    if (when == SideWindows::WithWindow)
        makeSideWindows(); // under the translator installed above
    else
        new AfterFirstPaint(this, [this] {
            setWindowIcon(programIcon());
            buildSideWindows();
        });

    // A recording cut short by a crash is saved once the window is up.
    QTimer::singleShot(0, formview, &View::recoverRecordJournals);
}

void MainWindow::buildSideWindows()
{
    if (formabout != nullptr)
        return;
    // Their texts come from the catalogue of the language shown, installed
    // for the time they are built.
    QTranslator translator;
    translator.load(Texts::english() ? QStringLiteral(":/widget_en.qm")
                                     : QStringLiteral(":/widget_zh.qm"));
    QCoreApplication::installTranslator(&translator);
    makeSideWindows();
    // The translator leaves the application here.
}

void MainWindow::makeSideWindows()
{
    formabout = new about();
    formabout->hide();
    formrecord = new record();
    formrecord->hide();
    // Closing the main window ends the program, whichever of the two is open.
    formabout->setAttribute(Qt::WA_QuitOnClose, false);
    formrecord->setAttribute(Qt::WA_QuitOnClose, false);

    connect(formrecord, &record::Signal_record, this, &MainWindow::SlotFunction_DataRecord);
    connect(this, &MainWindow::Signal_formrecord, formrecord, &record::Slot_Formrecord_Function);

    Analysis_Menu->buildWindow();
}

MainWindow::~MainWindow()
{
    // The two independent windows live as long as the main window does, which
    // is until the event loop has ended.
    delete formabout; // either may not have been built
    delete formrecord;
    delete ui;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    formview->finishRecording();
    QMainWindow::closeEvent(event);
}

void MainWindow::applyWindowTexts()
{
    // The window's translatable texts: title, the six actions, the four menus.
    ui->retranslateUi(this);
}

void MainWindow::on_actionguanyu_triggered()
{
    buildSideWindows();
    placeOver(formabout, this);
    formabout->show();
}

void MainWindow::on_actionshuoming_triggered()
{
    const QString folder = QCoreApplication::applicationDirPath();
    qCDebug(odvDebug) << "runPath" << folder;
    const QString address =
        QStringLiteral("file:///") + folder + QStringLiteral("/user-manual.pdf");
    qCDebug(odvDebug) << "runPath" << folder << address;
    // A missing manual or a desktop without a PDF viewer is said, not hidden.
    UserManual::open(UserManual::path(), this);
}

void MainWindow::on_actionDatarecord_triggered()
{
    buildSideWindows();
    formrecord->DataRecord_Show(senser_data.DataRecord_Times);
    placeOver(formrecord, this);
    formrecord->show();
}

void MainWindow::SlotFunction_DataRecord()
{
    qCDebug(odvDebug) << "save data";
    LanguageCfg_Save();
}
