// The shared plot canvas pieces on a plain plot: the navigation toolbar's
// views, the PNG export and its failure message, events in data coordinates
// and keyed marks.
#include "common/gui/plotcanvas.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>
#include <qcustomplot.h>

// Drives the plot helpers against a real QCustomPlot, with Qt Test running the private slots as
// separate tests. A slot builds its own Canvas, so ranges and items do not carry over, then
// attaches the helper under test and reads the result back from the plot itself. The tests that
// turn data into pixels show the window and replot first, because coordToPixel depends on the
// laid-out axis rectangle. File names for the export come from ScriptedDialogs in place of a user.
class TestPlotCanvas : public QObject {
    Q_OBJECT
private slots:
    void homeRestoresStoredRanges();
    void zoomRectangleShowsItsDataRange();
    void savesPngAndReportsFailure();
    void eventsInDataCoordinates();
    void marksReplacedUnderTheirKey();
};

namespace {

// The window is the Qt parent of toolbar and plot and deletes them, so the raw pointers stay valid
// just as long as the Canvas. It has to be declared first, as the other two initialisers take its
// address.
struct Canvas {
    QWidget window;
    QToolBar* toolbar = new QToolBar(&window);
    QCustomPlot* plot = new QCustomPlot(&window);
    Canvas()
    {
        plot->setGeometry(0, 40, 400, 300);
        plot->xAxis->setRange(0, 10);
        plot->yAxis->setRange(-5, 5);
    }
};

} // namespace

void TestPlotCanvas::homeRestoresStoredRanges()
{
    Canvas c;
    // Built while the plot still has the ranges wanted as home: 0 to 10 and -5 to 5 come from
    // Canvas, are changed below and must return on trigger.
    PlotNavigation nav(c.plot, c.toolbar);
    QStringList names;
    for (QAction* a : c.toolbar->actions())
        names << a->text();
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(names, (QStringList { "Home", "Pan", "Zoom", "Save" }));
    c.plot->xAxis->setRange(3, 4);
    c.plot->yAxis->setRange(0, 1);
    nav.homeAction->trigger();
    QCOMPARE(c.plot->xAxis->range(), QCPRange(0, 10));
    QCOMPARE(c.plot->yAxis->range(), QCPRange(-5, 5));

    // A replaced home is what the action does.
    bool called = false;
    nav.setHome([&called] { called = true; });
    nav.homeAction->trigger();
    QVERIFY(called);

    // Pan and zoom exclude each other. Checking zoom unchecks pan, and unchecking zoom does not
    // bring pan back, so dragging stays off at the end.
    nav.panAction->setChecked(true);
    QVERIFY(c.plot->interactions().testFlag(QCP::iRangeDrag));
    nav.zoomAction->setChecked(true);
    QVERIFY(!nav.panAction->isChecked());
    QCOMPARE(c.plot->selectionRectMode(), QCP::srmCustom);
    nav.zoomAction->setChecked(false);
    QCOMPARE(c.plot->selectionRectMode(), QCP::srmNone);
    QVERIFY(!c.plot->interactions().testFlag(QCP::iRangeDrag));
}

void TestPlotCanvas::zoomRectangleShowsItsDataRange()
{
    Canvas c;
    c.window.resize(420, 360);
    c.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    c.plot->replot();
    PlotNavigation nav(c.plot, c.toolbar);
    // Pixel y grows downwards, so the data value 4 gives the top edge and 1 the bottom. Truncation
    // to int shifts an edge by less than a pixel, which is at least 10/400 = 0.025 units in x and
    // 10/300 = 0.033 in y; the checks allow 0.05.
    const int x0 = c.plot->xAxis->coordToPixel(2), x1 = c.plot->xAxis->coordToPixel(6);
    const int y0 = c.plot->yAxis->coordToPixel(4), y1 = c.plot->yAxis->coordToPixel(1);
    // Emitting the signal by hand stands in for a drag. The mouse event is null, so the handler
    // has to work from the rectangle alone.
    emit c.plot->selectionRect()->accepted(QRect(QPoint(x0, y0), QPoint(x1, y1)), nullptr);
    QVERIFY(std::abs(c.plot->xAxis->range().lower - 2) < 0.05);
    QVERIFY(std::abs(c.plot->xAxis->range().upper - 6) < 0.05);
    QVERIFY(std::abs(c.plot->yAxis->range().lower - 1) < 0.05);
    QVERIFY(std::abs(c.plot->yAxis->range().upper - 4) < 0.05);
    // A click-sized rectangle changes nothing.
    emit c.plot->selectionRect()->accepted(QRect(x0, y0, 2, 2), nullptr);
    QVERIFY(std::abs(c.plot->xAxis->range().lower - 2) < 0.05);
}

void TestPlotCanvas::savesPngAndReportsFailure()
{
    TempWorkDir dir;
    Canvas c;
    c.plot->addGraph()->setData({ 1, 2, 3 }, { 1, -1, 2 });
    ScriptedDialogs dialogs;
    // Two answers for three saves. The first has no extension and gets .png added, the second lies
    // below a path that is a plain file and so cannot be written, and the third save finds the
    // list used up, which counts as cancelled.
    dialogs.fileAnswers = { dir.path() + "/curve", dir.path() + "/file/below-a-file.png" };
    dir.write("file", "not a folder");
    QCOMPARE(SavePlotAs(c.plot), dir.path() + "/curve.png");
    QImage saved(dir.path() + "/curve.png");
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), c.plot->size());
    QVERIFY(dialogs.messages.isEmpty());

    QVERIFY(SavePlotAs(c.plot).isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].type, 1);
    QCOMPARE(dialogs.messages[0].title, QString("Errors were encountered"));
    QVERIFY(dialogs.messages[0].message.endsWith("below-a-file.png"));
    QVERIFY(!dialogs.messages[0].informative.isEmpty());

    // Cancelled: nothing written, nothing said.
    QVERIFY(SavePlotAs(c.plot).isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
}

void TestPlotCanvas::eventsInDataCoordinates()
{
    Canvas c;
    c.window.resize(420, 360);
    c.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    c.plot->replot();
    PlotEvents events(c.plot);
    QSignalSpy pressed(&events, &PlotEvents::mousePressed);
    QSignalSpy released(&events, &PlotEvents::mouseReleased);
    const QPoint at(c.plot->xAxis->coordToPixel(7.5), c.plot->yAxis->coordToPixel(-2));
    QTest::mouseClick(c.plot, Qt::RightButton, Qt::ShiftModifier, at);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(released.size(), 1);
    // One pixel in data units, as the x axis spans 10. The click position is cut to whole pixels,
    // so the event may lie that far from 7.5.
    const double perPixel = 10.0 / c.plot->axisRect()->width();
    QVERIFY(std::abs(released[0][0].toDouble() - 7.5) <= perPixel);
    QVERIFY(std::abs(released[0][1].toDouble() + 2) <= 10.0 / c.plot->axisRect()->height());
    QCOMPARE(released[0][2].value<Qt::MouseButton>(), Qt::RightButton);
    QVERIFY(released[0][3].value<Qt::KeyboardModifiers>().testFlag(Qt::ShiftModifier));
}

void TestPlotCanvas::marksReplacedUnderTheirKey()
{
    Canvas c;
    PlotMarks marks(c.plot);
    marks.addCircle("a", 1, 1, 2, Qt::green);
    marks.addRect("b", 0, 0, 3, 3, Qt::red);
    marks.addCircle("a", 5, 5, 1, Qt::cyan);
    // Three adds under two keys leave two items: the second "a" takes the first circle off the
    // plot as well as out of the key table.
    QCOMPARE(c.plot->itemCount(), 2);
    auto* circle = qobject_cast<QCPItemEllipse*>(marks.value("a"));
    QVERIFY(circle);
    // Centre 5 less radius 1 gives 4 on both axes. The replaced circle would have given 1 - 2 =
    // -1.
    QCOMPARE(circle->topLeft->coords(), QPointF(4, 4));
    QVERIFY(marks.remove("b"));
    QVERIFY(!marks.remove("b"));
    QCOMPARE(c.plot->itemCount(), 1);
    marks.clear();
    QCOMPARE(c.plot->itemCount(), 0);
    QVERIFY(!marks.contains("a"));
}

QTEST_MAIN(TestPlotCanvas)
#include "test_plotcanvas.moc"
