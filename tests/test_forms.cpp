// The seven window forms as their generated set-up step builds them: every
// object the program reaches by name exists, has the right class and sits in
// the right layout or menu, and the texts that the operator reads or the code
// compares come out of the set-up step exactly (blanks included); and the
// main window built from them fits a small screen.

#include "datafolder.h"
#include "fontsubstitutes.h"
#include "languageconfig.h"
#include "mainwindow.h"
#include "testenv.h"

#include "ui_about.h"
#include "ui_attidute.h"
#include "ui_magcali.h"
#include "ui_mainwindow.h"
#include "ui_record.h"
#include "ui_setting.h"
#include "ui_view.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace
{

// Form is the plain holder class that the .ui file turns into: a set of pointers and no ownership.
// It can go out of scope here because setupUi makes the objects descendants of the host, so the
// returned host alone keeps them alive and deletes them with itself. Host defaults to QWidget; a
// form whose setupUi takes another class must name it as the second argument.
template <class Form, class Host = QWidget> std::unique_ptr<QWidget> setUp()
{
    auto host = std::make_unique<Host>();
    Form form;
    // The pointers in form are dropped after this call. Tests reach the objects by name through
    // the host, which is the same way that a wrong or missing object name would show up.
    form.setupUi(host.get());
    return host;
}

// Builds one form on a fresh host widget, by the form's file name.
std::unique_ptr<QWidget> buildForm(const QString &form)
{
    // The strings compared here are the first column of both tables below. A new form needs a
    // branch here as well as its rows, or its rows end in the null result.
    if (form == QLatin1String("setting"))
        return setUp<Ui::Setting>();
    if (form == QLatin1String("magcali"))
        return setUp<Ui::Magcali>();
    // This set-up step fills in a menu bar, a status bar and a central widget, which a plain
    // QWidget cannot take, so the host has to be a QMainWindow.
    if (form == QLatin1String("mainwindow"))
        return setUp<Ui::MainWindow, QMainWindow>();
    if (form == QLatin1String("about"))
        return setUp<Ui::about>();
    if (form == QLatin1String("record"))
        return setUp<Ui::record>();
    if (form == QLatin1String("view"))
        return setUp<Ui::View>();
    if (form == QLatin1String("attidute"))
        return setUp<Ui::attidute>();
    // An unknown or misspelt form name gives null. The callers that take the name from a table
    // check for it with QVERIFY, so a bad row fails as a test instead of crashing.
    return nullptr;
}

// Looks up an object by name in a built form, the top widget included. Returns null when nothing
// has that name; the result still belongs to the host and dies with it.
QObject *findObject(QWidget *host, const QString &name)
{
    // findChild searches descendants and leaves out the object it is called on. Without this check
    // the rows for the top widgets themselves, such as setting/Setting, would be reported as
    // missing.
    if (host->objectName() == name)
        return host;
    return host->findChild<QObject *>(name);
}

// The names of the places that hold an object. An action is held by the
// menus it was added to (or, when it is in none, by its parent). A widget or
// a layout is held by the layout that lists it directly and by the widget
// that it lies in.
QStringList placesOf(QObject *object)
{
    // Several names can be collected for one object, and objectByName accepts a row if its place
    // is among them. A table row may therefore name either the direct layout or the surrounding
    // widget.
    QStringList places;
    if (auto *action = qobject_cast<QAction *>(object)) {
        // An action can be added to other kinds of widget too, so the list is narrowed to menus
        // and menu bars, the holders that the table speaks of.
        for (QWidget *widget : action->associatedWidgets())
            if (qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget))
                places << widget->objectName();
        // The parent counts just when no menu holds the action. That makes the row for
        // actionshuoming strict: it expects MainWindow, and adding the action to a menu would
        // replace that name with the menu's and fail the row.
        if (places.isEmpty() && action->parent())
            places << action->parent()->objectName();
        // An action is neither a widget nor a layout, so the branches below have nothing to add
        // for it.
        return places;
    }
    // Menus take this branch as well, since QMenu is a widget: menuLanguage is found under menu
    // because menu is its parent widget, not through the action that opens it.
    if (auto *widget = qobject_cast<QWidget *>(object)) {
        QWidget *outer = widget->parentWidget();
        // A widget without a parent is a form's top widget and lies in nothing. objectByName does
        // not get here for it, because such rows have an empty place and are compared with the
        // host directly.
        if (!outer)
            return places;
        // findChildren goes through nested layouts too, while indexOf looks just at a layout's own
        // items. For label_8 of the about form this yields horizontalLayout_5, but not
        // verticalLayout_4 or horizontalLayout_6 around it, so a widget moved one level up or down
        // is noticed.
        for (QLayout *layout : outer->findChildren<QLayout *>())
            if (layout->indexOf(widget) >= 0)
                places << layout->objectName();
        // The parent widget is added even when a layout was found. Rows such as setting/label_3
        // rely on it: they name groupBox_3, whose own layout does not appear in the table.
        places << outer->objectName();
    } else if (auto *layout = qobject_cast<QLayout *>(object)) {
        // A nested layout has the outer layout as its parent, whereas parentWidget climbs to the
        // widget that both lie in. For a widget's top layout the two are the same object, and the
        // comparison keeps its name from being listed twice. So horizontalLayout_5 of the about
        // form gives verticalLayout_4 and then the widget, while gridLayout_8 of the settings form
        // gives just Setting.
        if (layout->parent() && layout->parent() != layout->parentWidget())
            places << layout->parent()->objectName();
        // Null for a layout that is not installed on a widget, directly or through outer layouts;
        // such a layout adds no widget name.
        if (layout->parentWidget())
            places << layout->parentWidget()->objectName();
    }
    // Empty when the object has no holder or is of a kind not handled above. A row that expects a
    // place then fails, with nothing listed after "is held by".
    return places;
}

// Form file, object name, class, and the layout, widget or menu that must
// hold it ("" for the form's own top widget).
struct FormObject {
    // Selects the branch in buildForm, so it must match one of the names there exactly.
    const char *form;
    const char *name;
    // Checked with inherits, so a subclass of the named class passes too. Name the most derived
    // class that matters: view/widget says attidute, because QWidget would also accept a plain
    // widget in its place.
    const char *className;
    // One of the names that placesOf can return for the object, or "" to demand that the object is
    // the host itself.
    const char *place;
};

// Each entry becomes a test row of its own, so one misplaced object does not hide the others.
// Object names such as label or gridLayout recur in several forms and are unique just within one,
// which is why lookups and row names include the form.
const FormObject formObjects[] = {
    // The settings page: left column.
    {"setting", "Setting", "QWidget", ""},
    {"setting", "gridLayout_8", "QGridLayout", "Setting"},
    {"setting", "groupBox", "QGroupBox", "gridLayout_8"},
    {"setting", "gridLayout_5", "QGridLayout", "groupBox"},
    {"setting", "label_27", "QLabel", "gridLayout_5"},
    {"setting", "groupBox_2", "QGroupBox", "gridLayout_5"},
    {"setting", "label", "QLabel", "groupBox_2"},
    {"setting", "textEdit_FID", "QTextEdit", "groupBox_2"},
    {"setting", "label_2", "QLabel", "groupBox_2"},
    {"setting", "textEdit_UID", "QTextEdit", "groupBox_2"},
    {"setting", "groupBox_3", "QGroupBox", "gridLayout_5"},
    {"setting", "label_3", "QLabel", "groupBox_3"},
    {"setting", "comboBox_Baud", "QComboBox", "groupBox_3"},
    {"setting", "label_4", "QLabel", "groupBox_3"},
    {"setting", "comboBox_Rate", "QComboBox", "groupBox_3"},
    {"setting", "label_5", "QLabel", "groupBox_3"},
    {"setting", "pushButton_Switch", "QPushButton", "groupBox_3"},
    {"setting", "pushButton_Syn", "QPushButton", "groupBox_3"},
    {"setting", "pushButton_Clear", "QPushButton", "groupBox_3"},
    {"setting", "groupBox_4", "QGroupBox", "gridLayout_5"},
    {"setting", "label_6", "QLabel", "groupBox_4"},
    {"setting", "pushButton_TridSamp", "QPushButton", "groupBox_4"},
    {"setting", "label_8", "QLabel", "groupBox_4"},
    {"setting", "pushButton_RealDis", "QPushButton", "groupBox_4"},
    {"setting", "label_7", "QLabel", "groupBox_4"},
    {"setting", "pushButton_OriData", "QPushButton", "groupBox_4"},
    {"setting", "comboBox_Mode", "QComboBox", "groupBox_4"},
    {"setting", "pushButton_ModeSel", "QPushButton", "groupBox_4"},
    {"setting", "textEdit_Inte", "QTextEdit", "groupBox_4"},
    {"setting", "label_24", "QLabel", "groupBox_4"},
    {"setting", "pushButton_Inte", "QPushButton", "groupBox_4"},
    {"setting", "groupBox_5", "QGroupBox", "gridLayout_5"},
    {"setting", "label_9", "QLabel", "groupBox_5"},
    {"setting", "pushButton_CompassAdj", "QPushButton", "groupBox_5"},
    {"setting", "comboBox_Time", "QComboBox", "groupBox_5"},
    {"setting", "pushButton_TimeAdj", "QPushButton", "groupBox_5"},
    {"setting", "label_10", "QLabel", "groupBox_5"},
    {"setting", "pushButton_Extract", "QPushButton", "groupBox_5"},
    {"setting", "label_11", "QLabel", "groupBox_5"},
    {"setting", "pushButton_Reset", "QPushButton", "groupBox_5"},
    // The settings page: results.
    {"setting", "groupBox_7", "QGroupBox", "gridLayout_8"},
    {"setting", "gridLayout_6", "QGridLayout", "groupBox_7"},
    {"setting", "label_25", "QLabel", "gridLayout_6"},
    {"setting", "groupBox_8", "QGroupBox", "gridLayout_6"},
    {"setting", "label_12", "QLabel", "groupBox_8"},
    {"setting", "textEdit_mh", "QTextEdit", "groupBox_8"},
    {"setting", "label_16", "QLabel", "groupBox_8"},
    {"setting", "textEdit_mc", "QTextEdit", "groupBox_8"},
    // Field 5 of a result (top tenth) goes to textEdit_eh/ec, field 3 (top
    // third) to textEdit_oth/otc: each pair sits under its own heading.
    {"setting", "groupBox_9", "QGroupBox", "gridLayout_6"},
    {"setting", "label_14", "QLabel", "groupBox_9"},
    {"setting", "textEdit_eh", "QTextEdit", "groupBox_9"},
    {"setting", "label_18", "QLabel", "groupBox_9"},
    {"setting", "textEdit_ec", "QTextEdit", "groupBox_9"},
    {"setting", "groupBox_11", "QGroupBox", "gridLayout_6"},
    {"setting", "label_13", "QLabel", "groupBox_11"},
    {"setting", "textEdit_oth", "QTextEdit", "groupBox_11"},
    {"setting", "label_17", "QLabel", "groupBox_11"},
    {"setting", "textEdit_otc", "QTextEdit", "groupBox_11"},
    {"setting", "groupBox_10", "QGroupBox", "gridLayout_6"},
    {"setting", "label_15", "QLabel", "groupBox_10"},
    {"setting", "textEdit_ah", "QTextEdit", "groupBox_10"},
    {"setting", "label_19", "QLabel", "groupBox_10"},
    {"setting", "textEdit_ac", "QTextEdit", "groupBox_10"},
    {"setting", "groupBox_12", "QGroupBox", "gridLayout_6"},
    {"setting", "label_20", "QLabel", "groupBox_12"},
    {"setting", "textEdit_heading", "QTextEdit", "groupBox_12"},
    {"setting", "label_21", "QLabel", "groupBox_12"},
    {"setting", "textEdit_num", "QTextEdit", "groupBox_12"},
    // The settings page: data received.
    {"setting", "groupBox_6", "QGroupBox", "gridLayout_8"},
    {"setting", "gridLayout_7", "QGridLayout", "groupBox_6"},
    {"setting", "label_26", "QLabel", "gridLayout_7"},
    {"setting", "textEdit_datarecieve", "QTextEdit", "gridLayout_7"},

    // The compass calibration window.
    {"magcali", "Magcali", "QWidget", ""},
    {"magcali", "gridLayout", "QGridLayout", "Magcali"},
    {"magcali", "label", "QLabel", "gridLayout"},
    {"magcali", "label_2", "QLabel", "gridLayout"},
    {"magcali", "verticalLayout", "QVBoxLayout", "gridLayout"},
    {"magcali", "label_4", "QLabel", "verticalLayout"},
    {"magcali", "progressBar", "QProgressBar", "verticalLayout"},
    {"magcali", "label_3", "QLabel", "verticalLayout"},
    {"magcali", "label_5", "QLabel", "verticalLayout"},
    {"magcali", "horizontalLayout", "QHBoxLayout", "verticalLayout"},
    {"magcali", "pushButton", "QPushButton", "horizontalLayout"},

    // The main window.
    {"mainwindow", "MainWindow", "QMainWindow", ""},
    {"mainwindow", "actionEnglish", "QAction", "menuLanguage"},
    {"mainwindow", "actionzhongwen", "QAction", "menuLanguage"},
    {"mainwindow", "actiondakai", "QAction", "menu_2"},
    {"mainwindow", "actionguanyu", "QAction", "menu_3"},
    {"mainwindow", "actionDatarecord", "QAction", "menu"},
    {"mainwindow", "actionshuoming", "QAction", "MainWindow"},
    {"mainwindow", "centralWidget", "QWidget", "MainWindow"},
    {"mainwindow", "gridLayout", "QGridLayout", "centralWidget"},
    {"mainwindow", "tabWidget", "QTabWidget", "gridLayout"},
    {"mainwindow", "statusBar", "QStatusBar", "MainWindow"},
    {"mainwindow", "menuBar", "QMenuBar", "MainWindow"},
    {"mainwindow", "menu_2", "QMenu", "menuBar"},
    {"mainwindow", "menu", "QMenu", "menuBar"},
    {"mainwindow", "menuLanguage", "QMenu", "menu"},
    {"mainwindow", "menu_3", "QMenu", "menuBar"},

    // The about window.
    {"about", "about", "QWidget", ""},
    {"about", "verticalLayout_5", "QVBoxLayout", "about"},
    {"about", "horizontalLayout_6", "QHBoxLayout", "verticalLayout_5"},
    {"about", "verticalLayout_4", "QVBoxLayout", "horizontalLayout_6"},
    {"about", "horizontalLayout_5", "QHBoxLayout", "verticalLayout_4"},
    {"about", "label", "QLabel", "horizontalLayout_5"},
    {"about", "label_8", "QLabel", "horizontalLayout_5"},
    {"about", "label_2", "QLabel", "horizontalLayout_6"},
    {"about", "line", "QFrame", "verticalLayout_5"},
    {"about", "verticalLayout_2", "QVBoxLayout", "about"},
    {"about", "label_3", "QLabel", "verticalLayout_2"},
    {"about", "label_4", "QLabel", "verticalLayout_2"},
    {"about", "label_12", "QLabel", "about"},
    {"about", "horizontalLayout_4", "QHBoxLayout", "about"},
    {"about", "verticalLayout", "QVBoxLayout", "horizontalLayout_4"},
    {"about", "horizontalLayout", "QHBoxLayout", "verticalLayout"},
    {"about", "label_5", "QLabel", "horizontalLayout"},
    {"about", "label_9", "QLabel", "horizontalLayout"},
    {"about", "horizontalLayout_2", "QHBoxLayout", "verticalLayout"},
    {"about", "label_10", "QLabel", "horizontalLayout_2"},
    {"about", "label_7", "QLabel", "horizontalLayout_2"},
    {"about", "horizontalLayout_3", "QHBoxLayout", "verticalLayout"},
    {"about", "label_11", "QLabel", "horizontalLayout_3"},
    {"about", "label_6", "QLabel", "horizontalLayout_3"},

    // The data record settings window.
    {"record", "record", "QWidget", ""},
    {"record", "verticalLayout", "QVBoxLayout", "record"},
    {"record", "horizontalLayout", "QHBoxLayout", "verticalLayout"},
    {"record", "label", "QLabel", "horizontalLayout"},
    {"record", "textEdit", "QTextEdit", "horizontalLayout"},
    {"record", "horizontalLayout_2", "QHBoxLayout", "verticalLayout"},
    {"record", "pushButton", "QPushButton", "horizontalLayout_2"},
    {"record", "verticalLayout_3", "QVBoxLayout", "record"},
    {"record", "line", "QFrame", "verticalLayout_3"},
    {"record", "verticalLayout_2", "QVBoxLayout", "verticalLayout_3"},
    {"record", "label_2", "QLabel", "verticalLayout_2"},
    {"record", "label_3", "QLabel", "verticalLayout_2"},

    // The observation page.
    {"view", "View", "QWidget", ""},
    {"view", "gridLayout_7", "QGridLayout", "View"},
    {"view", "horizontalLayout_8", "QHBoxLayout", "gridLayout_7"},
    {"view", "label_9", "QLabel", "horizontalLayout_8"},
    {"view", "label_16", "QLabel", "horizontalLayout_8"},
    {"view", "label_10", "QLabel", "horizontalLayout_8"},
    {"view", "qwtPlot", "QwtPlot", "gridLayout_7"},
    {"view", "verticalLayout", "QVBoxLayout", "gridLayout_7"},
    {"view", "label_17", "QLabel", "verticalLayout"},
    {"view", "horizontalLayout_9", "QHBoxLayout", "verticalLayout"},
    {"view", "label_12", "QLabel", "horizontalLayout_9"},
    {"view", "label_15", "QLabel", "horizontalLayout_9"},
    {"view", "label_11", "QLabel", "horizontalLayout_9"},
    {"view", "qwtPlot_2", "QwtPlot", "gridLayout_7"},
    {"view", "groupBox", "QGroupBox", "gridLayout_7"},
    {"view", "gridLayout_6", "QGridLayout", "groupBox"},
    {"view", "label_13", "QLabel", "gridLayout_6"},
    {"view", "groupBox_2", "QGroupBox", "gridLayout_6"},
    {"view", "gridLayout_4", "QGridLayout", "groupBox_2"},
    {"view", "horizontalLayout_6", "QHBoxLayout", "gridLayout_4"},
    {"view", "label", "QLabel", "horizontalLayout_6"},
    {"view", "textEdit_Time", "QTextEdit", "horizontalLayout_6"},
    {"view", "label_2", "QLabel", "gridLayout_4"},
    {"view", "progressBar", "QProgressBar", "gridLayout_4"},
    {"view", "groupBox_3", "QGroupBox", "gridLayout_6"},
    {"view", "gridLayout_5", "QGridLayout", "groupBox_3"},
    {"view", "widget", "attidute", "gridLayout_5"},
    {"view", "groupBox_4", "QGroupBox", "gridLayout_6"},
    {"view", "gridLayout_2", "QGridLayout", "groupBox_4"},
    {"view", "horizontalLayout", "QHBoxLayout", "gridLayout_2"},
    {"view", "label_3", "QLabel", "horizontalLayout"},
    {"view", "textEdit_heading", "QTextEdit", "horizontalLayout"},
    {"view", "horizontalLayout_2", "QHBoxLayout", "gridLayout_2"},
    {"view", "label_4", "QLabel", "horizontalLayout_2"},
    {"view", "textEdit_Cycle", "QTextEdit", "horizontalLayout_2"},
    {"view", "horizontalLayout_3", "QHBoxLayout", "gridLayout_2"},
    {"view", "label_5", "QLabel", "horizontalLayout_3"},
    {"view", "textEdit_Height", "QTextEdit", "horizontalLayout_3"},
    {"view", "groupBox_5", "QGroupBox", "gridLayout_6"},
    {"view", "gridLayout", "QGridLayout", "groupBox_5"},
    {"view", "horizontalLayout_4", "QHBoxLayout", "gridLayout"},
    {"view", "label_6", "QLabel", "horizontalLayout_4"},
    {"view", "label_GPS", "QLabel", "horizontalLayout_4"},
    {"view", "horizontalLayout_5", "QHBoxLayout", "gridLayout"},
    {"view", "label_7", "QLabel", "horizontalLayout_5"},
    {"view", "label_Comm", "QLabel", "horizontalLayout_5"},
    {"view", "horizontalLayout_10", "QHBoxLayout", "gridLayout"},
    {"view", "label_14", "QLabel", "horizontalLayout_10"},
    {"view", "label_Reserve", "QLabel", "horizontalLayout_10"},
    {"view", "groupBox_6", "QGroupBox", "gridLayout_6"},
    {"view", "gridLayout_3", "QGridLayout", "groupBox_6"},
    {"view", "verticalLayout_2", "QVBoxLayout", "gridLayout_3"},
    {"view", "horizontalLayout_7", "QHBoxLayout", "verticalLayout_2"},
    {"view", "label_8", "QLabel", "horizontalLayout_7"},
    {"view", "pushButton_Start", "QPushButton", "horizontalLayout_7"},
    {"view", "pushButton_Save", "QPushButton", "verticalLayout_2"},

    // The attitude dial.
    {"attidute", "attidute", "QWidget", ""},
};

// Form file, object name, property ("item N" for entry N of a list) and the
// value as the set-up step leaves it, with no translator installed.
struct FormValue {
    const char *form;
    const char *name;
    // Either a real Qt property, read by name through the meta-object, or "item N" counted from 0.
    // List entries need the special form because QComboBox has no property for the text of a given
    // entry.
    const char *property;
    // Held as text whatever the property's type, as the value read is turned into a string before
    // comparing: a progress bar value of 24 is written "24" and an empty list's count "0".
    const char *value;
};

// Texts are compared character by character, so the blanks inside and around them and the line
// breaks in the style sheets are part of the expected value. Tidying them here, for instance
// shortening the gap in the text of pushButton_Clear, makes the row fail.
const FormValue formValues[] = {
    {"setting", "Setting", "windowTitle", "Form"},
    {"setting", "groupBox", "title", ""},
    {"setting", "label_27", "text", "   传感器设置"},
    {"setting", "label_3", "text", "端口号"},
    {"setting", "pushButton_Switch", "text", "打开串口"},
    {"setting", "pushButton_Clear", "text", "清   除"},
    {"setting", "pushButton_CompassAdj", "text", "开  始"},
    {"setting", "pushButton_Extract", "text", "提  取"},
    {"setting", "pushButton_Reset", "text", "复  位"},
    {"setting", "label_7", "text", "SD卡记录器"},
    {"setting", "pushButton_TridSamp", "text", ""},
    {"setting", "label_25", "text", "   常规观测数据"},
    {"setting", "groupBox_8", "title", "最大值"},
    {"setting", "groupBox_9", "title", "1/10值"},
    {"setting", "groupBox_11", "title", "1/3值"},
    {"setting", "groupBox_10", "title", "平均值"},
    {"setting", "label_12", "text", "浪高(米)"},
    {"setting", "label_20", "text", "浪向（方位）"},
    {"setting", "label_26", "text", "   数据接收"},
    {"setting", "comboBox_Baud", "count", "0"},
    {"setting", "comboBox_Rate", "item 0", "9600"},
    {"setting", "comboBox_Rate", "item 3", "115200"},
    {"setting", "comboBox_Mode", "item 0", "1024 秒"},
    {"setting", "comboBox_Mode", "item 1", "100 大波"},
    {"setting", "comboBox_Time", "item 0", "本地时间"},
    {"setting", "comboBox_Time", "item 1", "GPS"},
    {"setting", "label_27", "styleSheet",
     "color: rgb(255, 255, 255);\nfont: 12pt \"Arial Unicode MS\";\n"
     "background-color: rgb(0, 46, 89);"},
    {"setting", "pushButton_Switch", "styleSheet",
     "border-image: url(:/buad.png);\nfont: 9pt \"Arial Unicode MS\";"},
    {"setting", "pushButton_Syn", "styleSheet",
     "border-image: url(:/synchrinize.png);\nfont: 9pt \"Arial Unicode MS\";"},
    {"setting", "pushButton_Extract", "styleSheet",
     "border-image: url(:/extrace.png);\nfont: 9pt \"Arial Unicode MS\";"},
    {"setting", "pushButton_RealDis", "styleSheet", "border-image: url(:/close.png);"},
    {"setting", "label_5", "styleSheet", "image: url(:/LED_red.png);"},
    {"magcali", "Magcali", "windowTitle", "Mag-Calibration"},
    {"magcali", "pushButton", "text", "ok"},
    {"magcali", "progressBar", "value", "24"},
    {"magcali", "progressBar", "styleSheet",
     "QProgressBar::chunk { background-color: rgb( 80,255,60) }"},
    {"mainwindow", "MainWindow", "windowTitle", "MainWindow"},
    {"mainwindow", "menu_2", "title", "文件"},
    {"mainwindow", "menu", "title", "选项"},
    {"mainwindow", "menuLanguage", "title", "Language"},
    {"mainwindow", "menu_3", "title", "帮助"},
    {"mainwindow", "actionzhongwen", "text", "中文"},
    {"mainwindow", "actionDatarecord", "text", "数据记录设置"},
    {"mainwindow", "actionshuoming", "text", "使用说明"},
    {"mainwindow", "tabWidget", "count", "0"},
    {"mainwindow", "tabWidget", "styleSheet", "font: 10pt \"阿里巴巴普惠体\";"},
    {"about", "about", "windowTitle", "About Ondrel Wave Viewer"},
    {"about", "label_8", "text", "Ver 3.00"},
    {"about", "label_2", "styleSheet", "image: url(:/ONDREL.png);"},
    {"record", "record", "windowTitle", "数据记录设置"},
    {"record", "label", "text", "  请输入单次文件保存的常规采样次数"},
    {"record", "pushButton", "text", "确认"},
    {"record", "label_2", "text", "Tips："},
    {"record", "label_3", "text",
     " 该参数用于设置打开数据记录功能后，单个文件最多记录的常规观测次数   "},
    {"view", "label_16", "text", "         浪高&周期"},
    {"view", "label_4", "text", "周期（秒）"},
    {"view", "label_GPS", "styleSheet", "image: url(:/LED_red.png);"},
    {"view", "pushButton_Save", "styleSheet",
     "border-image: url(:/datasave.png);\nfont: 9pt \"Arial Unicode MS\";"},
};

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which supplies its rows. Renaming one of a pair without the other leaves the test
// without data. The class has no members, so rows share nothing through it; each builds its own
// form or window.
class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void objectByName_data();
    void objectByName();
    void setUpValue_data();
    void setUpValue();
    void resultColumn_data();
    void resultColumn();
    void windowFitsSmallScreen_data();
    void windowFitsSmallScreen();
};

// Turns formObjects into test rows. The column names have to match the QFETCH names in
// objectByName, and the values must be streamed in the order in which the columns were added.
void TestForms::objectByName_data()
{
    // Columns are declared before the first row is added, as Qt Test requires.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("place");
    // The row name joins form and object, for example "view/label_GPS", so a failure can be traced
    // to its table entry and run alone from the command line.
    for (const FormObject &row : formObjects)
        QTest::addRow("%s/%s", row.form, row.name)
            << QString::fromUtf8(row.form) << QString::fromUtf8(row.name)
            << QString::fromUtf8(row.className) << QString::fromUtf8(row.place);
}

// Builds the form anew for the row, finds the object and then checks its existence, class and
// holder in that order, since each later check needs the earlier ones to have held.
void TestForms::objectByName()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, place);

    // The host owns the whole form and is released on each way out, including the early return
    // that a failed QVERIFY makes.
    std::unique_ptr<QWidget> host = buildForm(form);
    // QVERIFY returns from the function when it fails, so the lines after it may use the pointer
    // without a further test. The same holds for the pointer checks below.
    QVERIFY(host);
    QObject *object = findObject(host.get(), name);
    QVERIFY2(object, qPrintable(name + QStringLiteral(" is missing")));
    // The name is converted to Latin-1 because inherits takes a plain C string; the temporary
    // lasts until the call is done.
    QVERIFY2(object->inherits(className.toLatin1().constData()),
             qPrintable(name + QStringLiteral(" is a ") + object->metaObject()->className()));
    // For a top widget, having the right name is not enough: it must be the very object that was
    // passed to setupUi. The cast gives both sides of the comparison the same pointer type.
    if (place.isEmpty()) {
        QCOMPARE(object, static_cast<QObject *>(host.get()));
    } else {
        const QStringList places = placesOf(object);
        // One match is enough, wherever it stands in the list. On failure the message shows the
        // places that were found, which tells where the object has moved to.
        QVERIFY2(places.contains(place),
                 qPrintable(name + QStringLiteral(" is held by ") + places.join(QLatin1Char(' '))));
    }
}

// Turns formValues into test rows. The property is part of the row name because one object can
// have several entries: comboBox_Rate has "item 0" and "item 3", and label_27 has a text and a
// style sheet.
void TestForms::setUpValue_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    for (const FormValue &row : formValues)
        QTest::addRow("%s/%s/%s", row.form, row.name, row.property)
            << QString::fromUtf8(row.form) << QString::fromUtf8(row.name)
            << QString::fromUtf8(row.property) << QString::fromUtf8(row.value);
}

// Reads one value from a freshly built form, before any program code has touched it, and compares
// it as text. The two ways of reading, list entry and property, both end in the string actual.
void TestForms::setUpValue()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QString, value);

    std::unique_ptr<QWidget> host = buildForm(form);
    QVERIFY(host);
    QObject *object = findObject(host.get(), name);
    QVERIFY2(object, qPrintable(name + QStringLiteral(" is missing")));

    QString actual;
    // The trailing blank belongs to the prefix, which is five characters long; this is what mid(5)
    // below cuts off. "item 3" leaves "3", so entry 3 is read and the list must have at least four
    // entries.
    if (property.startsWith(QLatin1String("item "))) {
        auto *list = qobject_cast<QComboBox *>(object);
        QVERIFY(list);
        const int index = property.mid(5).toInt();
        // itemText gives an empty string for an index past the end. Checking first makes a short
        // list fail for its real reason, and keeps an empty expected text from matching an entry
        // that does not exist.
        QVERIFY2(index < list->count(), "the list is too short");
        actual = list->itemText(index);
    } else {
        // An unknown property name gives an invalid QVariant, whose text is empty. Without the
        // validity check, a misspelt property in a row that expects "", like the title of
        // groupBox, would pass.
        const QVariant read = object->property(property.toLatin1().constData());
        QVERIFY2(read.isValid(), qPrintable(property + QStringLiteral(" is no property")));
        // Converts numbers too, which is why the expected counts and the progress value can be
        // kept as text in the table.
        actual = read.toString();
    }
    QCOMPARE(actual, value);
}

// The results panel reads left to right as highest, top tenth, top third,
// average: each heading sits over the two boxes that the result fields for it
// are written into.
void TestForms::resultColumn_data()
{
    // The column counts from 0 at the left of the results grid. Going by the titles in formValues,
    // the group boxes from left to right are groupBox_8, 9, 11 and 10, so the numbers in their
    // names are no guide to their position.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heightBox");
    QTest::addColumn<QString>("cycleBox");
    QTest::newRow("highest") << 0 << "最大值"
                             << "textEdit_mh"
                             << "textEdit_mc";
    // The easily confused pair is this row and the next: the eh/ec boxes belong to the top tenth
    // and the oth/otc boxes to the top third. Exchanging them would show plausible but wrong
    // figures under both headings.
    QTest::newRow("top tenth") << 1 << "1/10值"
                               << "textEdit_eh"
                               << "textEdit_ec";
    QTest::newRow("top third") << 2 << "1/3值"
                               << "textEdit_oth"
                               << "textEdit_otc";
    QTest::newRow("average") << 3 << "平均值"
                             << "textEdit_ah"
                             << "textEdit_ac";
}

// objectByName shows that a box lies in the right group but not where the group stands or how its
// contents are ordered. This test goes by grid position and item order instead, so it catches two
// exchanged columns or boxes.
void TestForms::resultColumn()
{
    QFETCH(int, column);
    QFETCH(QString, title);
    QFETCH(QString, heightBox);
    QFETCH(QString, cycleBox);

    std::unique_ptr<QWidget> host = buildForm(QStringLiteral("setting"));
    auto *grid = host->findChild<QGridLayout *>(QStringLiteral("gridLayout_6"));
    QVERIFY(grid);
    // The four groups stand side by side in row 1 of the grid. An empty or nonexistent cell gives
    // null, which the next check catches.
    QLayoutItem *item = grid->itemAtPosition(1, column);
    QVERIFY(item);
    // The cell may hold a layout or a spacer, for which widget() is null; qobject_cast passes null
    // through, so this case and a widget of another class both fail at the check on box.
    auto *box = qobject_cast<QGroupBox *>(item->widget());
    QVERIFY(box);
    QCOMPARE(box->title(), title);

    // The height box comes first, each under its own label.
    QLayout *stack = box->layout();
    // A group box whose contents were placed by fixed coordinates would have no layout, and there
    // would be no item order to compare.
    QVERIFY(stack);
    // Labels are listed by their text and boxes by their object name. For column 1 the expected
    // sequence is the height label, textEdit_eh, the cycle label, textEdit_ec.
    const QStringList order = {QStringLiteral("浪高(米)"), heightBox, QStringLiteral("周期(秒)"),
                               cycleBox};
    // Must come before the loop: it keeps order.at(i) within range and makes an added or missing
    // item fail. Spacers and nested layouts count as items too.
    QCOMPARE(stack->count(), order.size());
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *widget = stack->itemAt(i)->widget();
        // Null if the item is a spacer or a nested layout; the group is expected to hold its four
        // widgets directly.
        QVERIFY(widget);
        // Labels are compared by text because that is what the operator reads, and their object
        // names differ from group to group. The text boxes start empty of meaning, so their names
        // are what ties them to the result fields.
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), order.at(i));
        else
            QCOMPARE(widget->objectName(), order.at(i));
    }
}

// The whole window, both pages in it, in either language, can be made small
// enough for a 1280 x 800 screen that also shows a desktop panel and the
// window's title bar; so every control stays in reach once it is maximised.
void TestForms::windowFitsSmallScreen_data()
{
    // The bytes are written to the configuration file as they stand. The first line names the
    // language and the second is the same in both rows, so the rows differ in language alone.
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("Chinese") << QByteArray("Chinese\n2");
    QTest::newRow("English") << QByteArray("English\n2");
}

// Works on the real MainWindow instead of a bare form, so what its constructor adds to the form
// counts towards the size. The configuration file and the fonts have to be in place before the
// window is created.
void TestForms::windowFitsSmallScreen()
{
    QFETCH(QByteArray, config);
    // QFile::open can create a file but not a missing folder, so the folder is made first. mkpath
    // also succeeds when the folder already exists, as it may for the second row.
    QVERIFY(QDir().mkpath(dataFolder()));
    QFile file(LanguageConfig::filePath());
    // Truncate makes each row replace what the previous one wrote, so the second language is not
    // appended to the first.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(config);
    // Writes are buffered until the file is flushed or closed. Closing it here, before the window
    // is built, lets a reader see the whole text.
    file.close();

    // The space that texts need depends on the fonts in use, so this comes before any widget of
    // the window exists and can be measured.
    installFontSubstitutes();
    MainWindow window;
    window.show();
    // Waits until the window is really on screen, by which time its styles and layouts have been
    // applied; sizes taken earlier could still change. It gives up after a time limit and then
    // fails the row.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Room left on a 1280 x 800 screen by a panel and a title bar.
    const QSize room(1280 - 20, 800 - 70);
    // The smallest size that the window's layout asks for, to be held against a room of 1260 x
    // 730. A need of exactly 1260 x 730 still passes; one pixel more in either direction fails.
    const QSize needed = window.minimumSizeHint();
    // Width and height must both fit. What counts is how far the window can shrink, not how it
    // opens: the opening size compared below is 815 high, more than the 730 available, and would
    // not fit until it is made smaller or maximised.
    QVERIFY2(
        needed.width() <= room.width() && needed.height() <= room.height(),
        qPrintable(
            QStringLiteral("the window needs %1 x %2").arg(needed.width()).arg(needed.height())));
    // It opens at its designed size, which its contents no longer exceed.
    QCOMPARE(window.size(), QSize(1210, 815));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// .moc file has to be included here, after the class; without it the class would have no
// meta-object code and the program would not link.
ODV_TEST_MAIN(TestForms)
#include "test_forms.moc"
