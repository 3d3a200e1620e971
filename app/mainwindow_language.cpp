// Language of the main window: read or create the configuration file at
// start-up, switch at run time, remember the choice.

#include "mainwindow.h"

#include "datafolder.h"
#include "languageconfig.h"
#include "record.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_mainwindow.h"
#include "view.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTranslator>

void MainWindow::loadLanguage(QTranslator &translator)
{
    const QString path = LanguageConfig::filePath();
    if (!QFile::exists(path)) {
        language_word = QStringLiteral("Chinese");
        senser_data.DataRecord_Times = 2;
        ui->actionzhongwen->setCheckable(true);
        ui->actionzhongwen->setChecked(true);
        LanguageCfg_Save();
        language_flag = 0;
    }

    const LanguageConfig::Content content = LanguageConfig::read(path);
    if (content.opened)
        senser_data.DataRecord_Times = content.count;

    if (content.line1.contains("English")) {
        language_flag = 1;
        language_word = QStringLiteral("English");
        translator.load(QStringLiteral(":/widget_en.qm"));
        ui->actionEnglish->setCheckable(true);
        ui->actionEnglish->setChecked(true);
    } else if (content.line1.contains("Chinese")) {
        language_flag = 0;
        language_word = QStringLiteral("Chinese");
        qDebug() << "chinese form";
        translator.load(QStringLiteral(":/widget_zh.qm"));
        ui->actionzhongwen->setCheckable(true);
        ui->actionzhongwen->setChecked(true);
    }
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
    qDebug() << "mode_bytes" << language_word;

    QAction *chosen = english ? ui->actionEnglish : ui->actionzhongwen;
    QAction *other = english ? ui->actionzhongwen : ui->actionEnglish;
    other->setCheckable(false);
    chosen->setCheckable(true);
    chosen->setChecked(true);

    translator.load(english ? QStringLiteral(":/widget_en.qm") : QStringLiteral(":/widget_zh.qm"));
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
    if (language_flag == 0) {
        place(0, formsetting, tr("设置/通信"));
        place(1, formview, tr("动态波形"));
    } else {
        place(0, formsetting, tr("Config/Observation"));
        place(1, formview, tr("Dynamic Waveform"));
    }
    emit Signal_formsetting();
    emit Signal_formview();
    emit Signal_formrecord();
}

void MainWindow::LanguageCfg_Save()
{
    const QByteArray content = LanguageConfig::compose(language_word, senser_data.DataRecord_Times);
    qDebug() << "mode_bytes" << language_word;
    LanguageConfig::write(dataFolder(), LanguageConfig::filePath(), content);
}
