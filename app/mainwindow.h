#pragma once

// The main window: menus, the settings page (tab 0) and the observation page
// (tab 1), the about and record windows, and the language switch.

#include <QMainWindow>

namespace Ui
{
class MainWindow;
}
class Setting;
class View;
class about;
class record;
class QTranslator;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow *ui = nullptr;
    Setting *formsetting = nullptr;
    View *formview = nullptr;
    about *formabout = nullptr;
    record *formrecord = nullptr;

signals:
    void Signal_formsetting();
    void Signal_formview();
    void Signal_formrecord();

protected:
    // Closing the window while recording ends the recording first, as the
    // stop switch does.
    void closeEvent(QCloseEvent *event) override;

public slots:
    void SlotFunction_DataRecord();
    void on_actionEnglish_triggered();
    void on_actionzhongwen_triggered();
    void on_actionguanyu_triggered();
    void on_actiondakai_triggered();
    void on_actionDatarecord_triggered();
    void on_actionshuoming_triggered();

private:
    void loadLanguage(QTranslator &translator);
    void switchLanguage(quint8 flag);
    void applyWindowTexts();
    void Form_Update();
    void LanguageCfg_Save();
    // A "Warning" box about the configuration file, shown from the event loop.
    void warnAboutConfig(const char *chinese, const char *english);

    bool Config_Write_Failed = false; // the last save failed and was reported
};
