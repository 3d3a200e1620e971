// What the observation page's tick repaints: a status step that brings
// nothing new leaves the texts, the bar and the lamps alone, one that brings
// something shows it as before, and the dial's partial repaint gives the
// picture a whole repaint gives.

#include "testenv.h"

#include "livefeed.h"

#include "attidute.h"
#include "senserdata.h"
#include "ui_view.h"
#include "view.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QTimerEvent>
#include <QWindow>

#include <memory>

#include <qwt_plot_canvas.h>

namespace
{

// Counts, per widget, the paint and style-change events it receives.
class EventCounter : public QObject
{
public:
    QHash<QObject *, int> paints;
    QHash<QObject *, int> restyles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        else if (event->type() == QEvent::StyleChange)
            ++restyles[watched];
        return QObject::eventFilter(watched, event);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

// A newer sensor streaming: the clock at 9:05:03, update running, GPS fix.
void streamingSensor()
{
    senser_data.Factory_ID = 30133001;
    senser_data.Work_State = 1;
    senser_data.Obs_Mode = 1;
    senser_data.Countdown = 40;
    senser_data.Status_Byte = 0x04;
    senser_data.Time_Year = 20;
    senser_data.Time_Month = 8;
    senser_data.Time_Day = 22;
    senser_data.Time_Hour = 9;
    senser_data.Time_Minute = 5;
    senser_data.Time_Second = 3;
    senser_data.Wave_Height = 9779;
    senser_data.Wave_Period = 12345;
    senser_data.Wave_Direction = 9000;
    frame_valid_flag = 1;
    realtime_display_flag = 1;
}

// The image the window of `widget` shows, as its backing store holds it.
QImage shown(QWidget *widget)
{
    return widget->screen()->grabWindow(widget->window()->winId()).toImage();
}

} // namespace

class PageRepaintTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> page;

    // Two ticks, so that the status step runs once and the data step twice.
    void statusTick()
    {
        for (int i = 0; i < 2; ++i) {
            queueLiveFrame();
            QTimerEvent event(page->Timer_ID);
            QCoreApplication::sendEvent(page.get(), &event);
        }
        settle();
    }

private slots:
    void init()
    {
        resetSharedState();
        restartLiveFeed();
        streamingSensor();
        page = std::make_unique<View>();
        page->killTimer(page->Timer_ID);
        page->resize(1202, 760);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // No text box with the focus: its cursor would blink.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        statusTick();
    }
    void cleanup() { page.reset(); }

    // The same values again: the side panel's texts, bar and lamps are neither
    // restyled nor repainted, and still show the values.
    void unchangedStepRepaintsNothing()
    {
        Ui::View *ui = page->ui;
        EventCounter counter;
        const QList<QWidget *> quiet = {ui->textEdit_Time->viewport(),
                                        ui->textEdit_Height->viewport(),
                                        ui->textEdit_Cycle->viewport(),
                                        ui->textEdit_heading->viewport(),
                                        ui->label_2,
                                        ui->progressBar,
                                        ui->label_GPS,
                                        ui->label_Comm,
                                        ui->label_Reserve};
        for (QWidget *widget : quiet)
            widget->installEventFilter(&counter);

        statusTick();

        for (QWidget *widget : quiet) {
            QVERIFY2(counter.paints.value(widget) == 0, qPrintable(widget->objectName()));
            QVERIFY2(counter.restyles.value(widget) == 0, qPrintable(widget->objectName()));
        }
        QCOMPARE(ui->textEdit_Time->toPlainText(),
                 QStringLiteral("09:05:03   20/08/22 (年/月/日)"));
        QCOMPARE(ui->textEdit_Height->toPlainText(), QStringLiteral("1"));
        QCOMPARE(ui->textEdit_Cycle->toPlainText(), QStringLiteral("12.3"));
        QCOMPARE(ui->textEdit_heading->toPlainText(), QStringLiteral("W"));
        QCOMPARE(ui->progressBar->value(), 40);
        QVERIFY(ui->label_GPS->styleSheet().contains(QStringLiteral("LED_green")));
    }

    // What changes is shown as the plain setters show it.
    void changedValuesAreShown()
    {
        Ui::View *ui = page->ui;
        EventCounter counter;
        ui->textEdit_Time->viewport()->installEventFilter(&counter);
        ui->label_GPS->installEventFilter(&counter);

        senser_data.Time_Second = 4;
        senser_data.Wave_Height = 2 * 9779;
        senser_data.Wave_Direction = 1200;
        senser_data.Status_Byte = 0x08; // GPS warning
        senser_data.Work_State = 2;     // interval: yellow, from the right
        senser_data.Countdown = 30;
        statusTick();

        QVERIFY(counter.paints.value(ui->textEdit_Time->viewport()) > 0);
        QVERIFY(counter.paints.value(ui->label_GPS) > 0);
        QCOMPARE(ui->textEdit_Time->toPlainText(),
                 QStringLiteral("09:05:04   20/08/22 (年/月/日)"));
        QCOMPARE(ui->textEdit_Time->document()->blockCount(), 1);
        QCOMPARE(ui->textEdit_Height->toPlainText(), QStringLiteral("2"));
        QCOMPARE(ui->textEdit_heading->toPlainText(), QStringLiteral("NNW"));
        QVERIFY(ui->label_GPS->styleSheet().contains(QStringLiteral("warning")));
        QCOMPARE(ui->label_2->text(), QStringLiteral("采样间隔倒计时"));
        QCOMPARE(ui->progressBar->styleSheet(),
                 QStringLiteral("QProgressBar::chunk { background-color: rgb( 255,255,0) }"));
        QVERIFY(ui->progressBar->invertedAppearance());
        QCOMPARE(ui->progressBar->value(), 30);

        // Back to the update: green, from the left.
        senser_data.Work_State = 1;
        statusTick();
        QCOMPARE(ui->label_2->text(), QStringLiteral("数据更新倒计时"));
        QCOMPARE(ui->progressBar->styleSheet(),
                 QStringLiteral("QProgressBar::chunk { background-color: rgb( 80,255,60) }"));
        QVERIFY(!ui->progressBar->invertedAppearance());
    }

    // Something else wrote the widgets (the text pass of a language switch, an
    // operator typing into a text box): the next step writes them again.
    void foreignChangesAreOverwritten()
    {
        Ui::View *ui = page->ui;
        senser_data.Work_State = 2;
        statusTick();
        ui->retranslateUi(page.get()); // the form's caption is back
        ui->textEdit_Time->append(QStringLiteral("typed"));
        ui->textEdit_Cycle->setPlainText(QStringLiteral("12.3\n"));
        QVERIFY(ui->label_2->text() != QStringLiteral("采样间隔倒计时"));

        statusTick();
        QCOMPARE(ui->label_2->text(), QStringLiteral("采样间隔倒计时"));
        QCOMPARE(ui->textEdit_Time->toPlainText(),
                 QStringLiteral("09:05:03   20/08/22 (年/月/日)"));
        QCOMPARE(ui->textEdit_Cycle->toPlainText(), QStringLiteral("12.3"));
    }

    // The plots' canvases paint straight into the window (no pixmap of their
    // own, made anew at every redraw): the window shows the same pixels as
    // through the canvas' own pixmap.
    void canvasesPaintAsThroughTheirPixmap()
    {
        for (int i = 0; i < 20; ++i) {
            senser_data.Realtime_Height = qint16(300 * i % 1700 - 800);
            senser_data.Realtime_Direction = float(1000 * i % 36000);
            statusTick();
        }
        const QList<QwtPlotCanvas *> canvases = page->findChildren<QwtPlotCanvas *>();
        QCOMPARE(canvases.size(), 2);
        for (QwtPlotCanvas *canvas : canvases)
            QVERIFY(!canvas->testPaintAttribute(QwtPlotCanvas::BackingStore));
        const auto showWith = [&](bool pixmap) {
            for (QwtPlotCanvas *canvas : canvases) {
                canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, pixmap);
                canvas->replot();
            }
            settle();
            const QImage window = shown(page.get());
            QList<QImage> pictures;
            for (QwtPlotCanvas *canvas : canvases)
                pictures << window.copy(
                    QRect(canvas->mapTo(page.get(), QPoint(0, 0)), canvas->size()));
            return pictures;
        };
        const QList<QImage> direct = showWith(false);
        const QList<QImage> throughPixmap = showWith(true);
        QVERIFY(direct.first().width() > 300 && direct.first().height() > 100);
        QCOMPARE(direct, throughPixmap);
    }

    // The dial repaints only the square around its ball; what the window then
    // shows is what a whole repaint at the new angles shows.
    void dialPartialRepaintMatchesWholeRepaint_data()
    {
        QTest::addColumn<int>("roll");
        QTest::addColumn<int>("pitch");
        QTest::newRow("level to turned") << 3000 << 1000;
        QTest::newRow("steep roll") << -8900 << -2000;
        QTest::newRow("pitch only") << 0 << 4500;
    }
    void dialPartialRepaintMatchesWholeRepaint()
    {
        QFETCH(int, roll);
        QFETCH(int, pitch);
        page.reset();

        QWidget before;
        auto *dial = new attidute(&before);
        dial->setGeometry(0, 0, 280, 160);
        before.resize(280, 160);
        before.show();
        QVERIFY(QTest::qWaitForWindowExposed(&before));
        settle();
        senser_data.Attitude_Roll = qint16(roll);
        senser_data.Attitude_Pitch = qint16(pitch);
        dial->SlotFunction_Attidute();
        settle();
        const QImage partial = shown(dial);

        QWidget after;
        auto *whole = new attidute(&after);
        whole->setGeometry(0, 0, 280, 160);
        after.resize(280, 160);
        after.show();
        QVERIFY(QTest::qWaitForWindowExposed(&after));
        settle();
        const QImage fresh = shown(whole);

        QCOMPARE(partial.size(), QSize(280, 160));
        QCOMPARE(partial, fresh);
    }
};

ODV_TEST_MAIN(PageRepaintTest)
#include "test_pagerepaint.moc"
