// Language of the main window: read or create the configuration file at
// start-up, switch at run time, remember the choice.

#include "mainwindow.h"

#include "datafolder.h"
#include "languageconfig.h"
#include "languageoverride.h"
#include "messagebox.h"
#include "qtcatalogue.h"
#include "record.h"
#include "recordcount.h"
#include "senserdata.h"
#include "setting.h"
#include "texts.h"
#include "ui_mainwindow.h"
#include "view.h"
#include "debuglog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTranslator>

void MainWindow::loadLanguage(QTranslator &translator)
{
    const QString path = LanguageConfig::filePath();
    const bool existed = QFile::exists(path);
    if (!existed) {
        language_word = QStringLiteral("Chinese");
        senser_data.DataRecord_Times = 2;
        ui->actionzhongwen->setCheckable(true);
        ui->actionzhongwen->setChecked(true);
        LanguageCfg_Save();
        language_flag = 0;
    }

    const LanguageConfig::Content content = LanguageConfig::read(path);
    if (content.opened) {
        // A stored count the record window would refuse is not taken.
        senser_data.DataRecord_Times = RecordCount::fromStored(content.count);
        if (senser_data.DataRecord_Times != content.count)
            qCDebug(odvDebug) << "record count" << content.count
                              << "in the configuration file is no count,"
                              << senser_data.DataRecord_Times << "used";
    } else if (existed)
        // There but unreadable (no permission, a folder in its place): the
        // start goes on in Chinese, and the operator is told why.
        warnAboutConfig("无法读取配置文件 %1，界面以中文启动",
                        "Cannot read the configuration file %1; starting in Chinese");

    // --language decides for this run, without touching the file.
    QByteArray line1 = content.line1;
    if (LanguageOverride::get() != LanguageOverride::None)
        line1 = LanguageOverride::get() == LanguageOverride::English ? "English" : "Chinese";

    if (line1.contains("English")) {
        language_flag = 1;
        language_word = QStringLiteral("English");
        translator.load(QStringLiteral(":/widget_en.qm"));
        ui->actionEnglish->setCheckable(true);
        ui->actionEnglish->setChecked(true);
    } else if (line1.contains("Chinese")) {
        language_flag = 0;
        language_word = QStringLiteral("Chinese");
        qCDebug(odvDebug) << "chinese form";
        translator.load(QStringLiteral(":/widget_zh.qm"));
        ui->actionzhongwen->setCheckable(true);
        ui->actionzhongwen->setChecked(true);
    }
    QtCatalogue::follow(!Texts::english());
}

void MainWindow::on_actionEnglish_triggered()
{
    switchLanguage(1);
}

void MainWindow::on_actionzhongwen_triggered()
{
    switchLanguage(0);
}

void MainWindow::switchLanguage(quint8 flag)
{
    const bool english = flag == 1;
    QTranslator translator;
    language_flag = flag;
    language_word = english ? QStringLiteral("English") : QStringLiteral("Chinese");
    qCDebug(odvDebug) << "mode_bytes" << language_word;

    QAction *chosen = english ? ui->actionEnglish : ui->actionzhongwen;
    QAction *other = english ? ui->actionzhongwen : ui->actionEnglish;
    other->setCheckable(false);
    chosen->setCheckable(true);
    chosen->setChecked(true);

    translator.load(english ? QStringLiteral(":/widget_en.qm") : QStringLiteral(":/widget_zh.qm"));
    QtCatalogue::follow(!english);
    QCoreApplication::installTranslator(&translator);
    applyWindowTexts();
    Form_Update();
    LanguageCfg_Save();
    // The translator leaves the application here.
}

void MainWindow::Form_Update()
{
    setWindowTitle(QStringLiteral("Ondrel Wave Viewer"));
    // The same two pages stay at their places with new labels; their state
    // is untouched.
    const auto place = [this](int index, QWidget *page, const QString &label) {
        const int at = ui->tabWidget->indexOf(page);
        if (at == index) {
            ui->tabWidget->setTabText(index, label);
            return;
        }
        if (at >= 0)
            ui->tabWidget->removeTab(at);
        ui->tabWidget->insertTab(index, page, label);
    };
    place(0, formsetting, Texts::translated("MainWindow", "设置/通信", "Config/Observation"));
    place(1, formview, Texts::translated("MainWindow", "动态波形", "Dynamic Waveform"));
    emit Signal_formsetting();
    emit Signal_formview();
    emit Signal_formrecord();
}

void MainWindow::LanguageCfg_Save()
{
    const QByteArray content = LanguageConfig::compose(language_word, senser_data.DataRecord_Times);
    qCDebug(odvDebug) << "mode_bytes" << language_word;
    if (LanguageConfig::write(dataFolder(), LanguageConfig::filePath(), content)) {
        Config_Write_Failed = false;
        return;
    }
    // Said once, not at every later save that fails the same way; the values
    // hold for this run.
    if (Config_Write_Failed)
        return;
    Config_Write_Failed = true;
    warnAboutConfig("无法保存配置文件 %1，语言和记录次数的设置只在本次运行中有效",
                    "Cannot save the configuration file %1; the language and the record "
                    "times hold for this run only");
}

void MainWindow::warnAboutConfig(const char *chinese, const char *english)
{
    // Queued: the file is read while the window is being built and written
    // while a language switch has its translator installed.
    const QString path = QDir::toNativeSeparators(LanguageConfig::filePath());
    QTimer::singleShot(0, this, [this, chinese, english, path] {
        const QString text = Texts::pick(chinese, english).arg(path);
        MessageBox::warning(this, QStringLiteral("Warning"), text);
    });
}
