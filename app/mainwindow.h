#pragma once

// The main window: menus, the settings page (tab 0) and the observation page
// (tab 1), the about, record and statistics windows, and the language switch.

#include <QMainWindow>

namespace Ui
{
class MainWindow;
}
class Setting;
class View;
class about;
class AnalysisMenu;
class record;
class QTranslator;
class QLabel;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // When the about, record and statistics windows are built and the
    // window's icon is set: with the main window, or once its first frame is
    // painted (the program's start: the first frame does not wait for windows
    // it does not show, nor for the icon's sizes to be decoded). Until then
    // formabout, formrecord and the statistics window are null; opening one
    // of them builds them at once.
    enum class SideWindows { WithWindow, AfterFirstFrame };

    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(SideWindows when, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Builds the about, record and statistics windows unless they are built,
    // in the language the window shows.
    void buildSideWindows();

    // Ends the program as closing the window does, with nobody to ask (a
    // signal from outside): a recording ends, what no record file took stays
    // in its journal for the next start, boxes open now return and the event
    // loop ends with status 0. The port closes as the window goes.
    void closeUnattended();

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
    // The about, record and statistics windows, under the translator installed.
    void makeSideWindows();
    void loadLanguage(QTranslator &translator);
    void switchLanguage(quint8 flag);
    void applyWindowTexts();
    // The status bar's sentence saying where records go when drive D: was
    // of no use (Windows), in the language in use; nothing otherwise.
    void showDataFolderNote();
    void Form_Update();
    void LanguageCfg_Save();
    // A "Warning" box about the configuration file, shown from the event loop.
    void warnAboutConfig(const char *chinese, const char *english);

    bool Config_Write_Failed = false; // the last save failed and was reported
    AnalysisMenu *Analysis_Menu = nullptr;
    QLabel *Data_Folder_Note = nullptr;
};
