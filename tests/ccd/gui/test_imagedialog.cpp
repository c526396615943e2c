// The image canvas, offscreen: loading an image, the display-range sliders,
// marker layers, marks by key, navigation, events in image coordinates and
// the header display.
#include "ccd/gui/magdataoutput.h"
#include "imaging/fitscards.h"
#include "imaging/gui/greyimage.h"
#include "imaging/gui/imagedialog.h"
#include "imaging/gui/rangeslider.h"
#include "imaging/imageload.h"
#include "imaging/imagestats.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <qcustomplot.h>

namespace {

// 100 rows x 200 columns: rows 0-49 bright (1000), rows 50-99 dark (0).
ImageRecord halfBright()
{
    // The statistics are filled in by hand, not measured. The slider tests rely on them: with a
    // median of 500 and dmax of 1000, "Min" ends at 500 and "Max" runs from 500 to 5 x 1000 =
    // 5000.
    ImageRecord r;
    r.image = ImageArray::zeros(100, 200);
    for (int row = 0; row < 50; ++row)
        for (int c = 0; c < 200; ++c)
            r.image(row, c) = 1000.0f;
    r.dmin = 0;
    r.dmax = 1000;
    r.median = 500;
    return r;
}

// Goes through the current axis ranges and rounds to the nearest whole pixel, so a point is valid
// only until the window is resized or the view changes. Take it again after each such step.
QPoint screenOf(const ImageDialog& d, double x, double y)
{
    return QPoint(int(std::lround(d.canvas->xAxis->coordToPixel(x))),
        int(std::lround(d.canvas->yAxis->coordToPixel(y))));
}

} // namespace

// Qt Test runs each private slot as a test of its own. The class has no data members, so nothing
// carries over from one slot to the next.
class TestImageDialog : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheBlankImage();
    void showsALoadedFitsFrame();
    void loadsAnImageWithRowZeroAtTheTop();
    void slidersSetTheDisplayRange();
    void markerLayersAreRecreatedEmpty();
    void marksAreAddedAndRemovedByKey();
    void mouseAndKeyEventsInImageCoordinates();
    void navigationToolbar();
    void savesThePictureThroughTheDialogSeam();
    void headerDisplay();
    void largeImage();
};

void TestImageDialog::startsWithTheBlankImage()
{
    // The display maximum of 1 lies below the run of the "Max" slider (2 to 5), so building the
    // slider must not push its own lowest value into the image.
    ImageDialog d(nullptr, BlankImageRecord());
    QCOMPARE(d.img->image().rows, 768);
    QCOMPARE(d.img->image().cols, 1024);
    QCOMPARE(d.img->displayMin(), 0.0);
    QCOMPARE(d.img->displayMax(), 1.0);
    QCOMPARE(d.smin->minimum(), 0.0);
    QCOMPARE(d.smin->maximum(), 2.0);
    QCOMPARE(d.smax->minimum(), 2.0);
    QCOMPARE(d.smax->maximum(), 5.0);
    QVERIFY(!d.canvas->xAxis->ticks());
    QVERIFY(!d.canvas->yAxis->ticks());
    // The canvas takes the keyboard only after a click, which the mouse and key test below depends
    // on.
    QCOMPARE(d.canvas->focusPolicy(), Qt::ClickFocus);
}

// The CCD window's display setup with the real Liverpool frame: statistics,
// then AxRefresh with them.
void TestImageDialog::showsALoadedFitsFrame()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    // The answer has to be queued before ImageLoad runs: the arguments passed there are an empty
    // image and header, so the file can only come from the scripted dialog.
    shown.fileAnswers.push_back(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ImageDialog d(nullptr, BlankImageRecord());
    const LoadedImage loaded = ImageLoad(ImageArray(), 0, FitsHeader());
    QCOMPARE(loaded.image.rows, 1024);
    const ImageStatistics s = ImageStats(loaded.image);
    d.AxRefresh(ImageRecord { loaded.image, s.dmin, s.dmax, s.median });
    QCOMPARE(d.img->image().cols, 1024);
    QCOMPARE(d.img->displayMin(), s.dmin);
    QCOMPARE(d.img->displayMax(), s.dmax);
    QCOMPARE(d.smin->maximum(), s.median);
    QCOMPARE(d.smax->maximum(), 5 * s.dmax);
    // Both inequalities have to be strict, or one of the sliders, which meet at the median, could
    // have no run at all.
    QVERIFY(s.dmin < s.median && s.median < s.dmax);
    // A pixel at the display minimum is black, one at the maximum white.
    for (int r = 0; r < 1024; r += 97)
        for (int c = 0; c < 1024; c += 89) {
            // The strides sample 11 rows x 12 columns, 132 pixels in all. The image is indexed
            // (row, column) but QImage::pixel takes (x, y), hence the swapped order. Values
            // strictly between the limits are not checked.
            const float v = loaded.image(r, c);
            const int grey = qGray(d.img->picture().pixel(c, r));
            if (v <= s.dmin)
                QCOMPARE(grey, 0);
            else if (v >= s.dmax)
                QCOMPARE(grey, 255);
        }
    // The median is the lower end of the "Max" slider, so this is the smallest maximum the slider
    // can give.
    d.smax->setValue(s.median); // all above the median turns white
    QCOMPARE(d.img->displayMax(), s.median);
    QVERIFY(shown.messages.isEmpty());
}

void TestImageDialog::loadsAnImageWithRowZeroAtTheTop()
{
    ImageDialog d(nullptr, BlankImageRecord());
    d.resize(600, 560);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.AxRefresh(halfBright());
    d.canvas->replot();
    // The picture is checked first, apart from any axis: its y is the image row, so y = 10 falls
    // in the bright half and y = 90 in the dark one.
    QCOMPARE(d.img->picture().pixelColor(10, 10), QColor(255, 255, 255));
    QCOMPARE(d.img->picture().pixelColor(10, 90), QColor(0, 0, 0));
    // Without a size argument toPixmap renders at the size of the widget, so points from screenOf
    // can index the shot directly.
    const QImage shot = d.canvas->toPixmap().toImage();
    const QPoint top = screenOf(d, 100, 10), bottom = screenOf(d, 100, 90);
    // Screen y grows downwards, so a smaller y for row 10 than for row 90 means that row 0 is at
    // the top.
    QVERIFY(top.y() < bottom.y());
    QCOMPARE(qGray(shot.pixel(top)), 255);
    QCOMPARE(qGray(shot.pixel(bottom)), 0);
    // Zoomed in on the edge between the halves (rows 49 and 50), only the
    // visible part is drawn, still row 0 upwards.
    d.canvas->xAxis->setRange(90, 110);
    // A pixel is centred on its whole number, so this range shows rows 45 to 54 in full and the
    // edge lies at 49.5. That is why 49.2 still reads row 49 (bright) and 49.8 already row 50
    // (dark).
    d.canvas->yAxis->setRange(44.5, 54.5);
    d.canvas->replot();
    const QImage zoomed = d.canvas->toPixmap().toImage();
    QCOMPARE(qGray(zoomed.pixel(screenOf(d, 100, 49.2))), 255);
    QCOMPARE(qGray(zoomed.pixel(screenOf(d, 100, 49.8))), 0);
    QCOMPARE(qGray(zoomed.pixel(screenOf(d, 95, 46))), 255);
    QCOMPARE(qGray(zoomed.pixel(screenOf(d, 105, 53))), 0);
    // The ranges above were set axis by axis without regard to the aspect, so the full view has to
    // be back before it is measured.
    d.resetView();
    // Equal aspect: one image pixel is as wide as it is high on screen.
    const double wx = d.canvas->xAxis->coordToPixel(100) - d.canvas->xAxis->coordToPixel(0);
    // No absolute value is taken here: with row 0 at the top the pixel distance is positive like
    // that of x, and a flipped axis would fail the comparison too.
    const double wy = d.canvas->yAxis->coordToPixel(100) - d.canvas->yAxis->coordToPixel(0);
    QVERIFY(std::abs(wx - wy) < 1.0);
}

void TestImageDialog::slidersSetTheDisplayRange()
{
    ImageRecord r = halfBright();
    ImageDialog d(nullptr, r);
    QCOMPARE(d.smin->value(), 0.0);
    QCOMPARE(d.smin->maximum(), 500.0);
    QCOMPARE(d.smax->value(), 1000.0);
    QCOMPARE(d.smax->minimum(), 500.0);
    QCOMPARE(d.smax->maximum(), 5000.0);

    // Moving one slider must change its own limit and leave the other as it was.
    d.smax->setValue(2000.0);
    QCOMPARE(d.img->displayMax(), 2000.0);
    QCOMPARE(d.img->displayMin(), 0.0);
    // Half of the range is 127.5 on a scale of 255, and the expected grey is the next whole
    // number.
    QCOMPARE(qGray(d.img->picture().pixel(0, 0)), 128); // 1000 of 0..2000

    // The user drags "Min" to the middle of its run (0..500).
    d.smin->slider()->setValue(d.smin->slider()->maximum() / 2);
    // The inner QSlider counts in whole steps, and half of them stand for 500 / 2 = 250. With an
    // odd number of steps the integer division would land beside 250 and the comparison would
    // fail.
    QCOMPARE(d.img->displayMin(), 250.0);
    QCOMPARE(d.img->displayMax(), 2000.0);
    // Row 99 holds 0, now below the minimum of 250, and must be cut off at black.
    QCOMPARE(qGray(d.img->picture().pixel(0, 99)), 0);

    // A new image rebuilds both sliders from its own record.
    r.dmin = 10;
    // The pixels are still 0 and 1000, so the limits expected below can only come from these
    // fields: "Min" ends at the median 15, and "Max" runs from 15 to 5 x 20 = 100.
    r.dmax = 20;
    r.median = 15;
    d.AxRefresh(r);
    QCOMPARE(d.smin->maximum(), 15.0);
    QCOMPARE(d.smin->value(), 10.0);
    QCOMPARE(d.smax->minimum(), 15.0);
    QCOMPARE(d.smax->maximum(), 100.0);
    QCOMPARE(d.img->displayMin(), 10.0);
    QCOMPARE(d.img->displayMax(), 20.0);
}

void TestImageDialog::markerLayersAreRecreatedEmpty()
{
    ImageDialog d(nullptr, halfBright());
    // The image itself is a plottable too: one for it and eight for the layers drawn over it.
    QCOMPARE(d.canvas->plottableCount(), 9);
    QCOMPARE(d.canvas->axisRect()->backgroundBrush().color(), QColor(128, 128, 128)); // grey
    d.setPoints(d.bluplt, { QPointF(5, 6), QPointF(7, 8) });
    // The x values fall from 50 to 10 on purpose. A QCPGraph would sort them by x; a QCPCurve
    // sorts by its own parameter, so the line joins the points in the order given.
    d.setPoints(d.tpt_plot, { QPointF(50, 20), QPointF(10, 40) });
    QCOMPARE(d.bluplt->dataCount(), 2);
    QCOMPARE(d.tpt_plot->data()->at(0)->key, 50.0); // points keep their order
    QCOMPARE(d.tpt_plot->lineStyle(), QCPCurve::lsLine);
    QCOMPARE(d.bluplt->lineStyle(), QCPCurve::lsNone);
    QCOMPARE(d.bluplt->scatterStyle().shape(), QCPScatterStyle::ssSquare);
    QCOMPARE(d.bluplt->scatterStyle().size(), 8.0);
    QCOMPARE(d.yelplt->scatterStyle().pen().color(), QColor(255, 165, 0));
    QCOMPARE(d.graplt->scatterStyle().pen().color(), QColor(255, 255, 240));
    QCOMPARE(d.com_plot->scatterStyle().pen().color(), QColor(Qt::white));
    QCOMPARE(d.real_plot->scatterStyle().pen().color(), QColor(Qt::green));
    QCOMPARE(d.mapa_plot->scatterStyle().shape(), QCPScatterStyle::ssCross);

    d.AxRefresh(halfBright());
    // Still nine: if AxRefresh added new layers without taking the old ones off the canvas, the
    // count would grow with every image.
    QCOMPARE(d.canvas->plottableCount(), 9);
    QCOMPARE(d.bluplt->dataCount(), 0);
    QCOMPARE(d.tpt_plot->dataCount(), 0);
    // Drawn in the order of the table: image first, astrometry layers last.
    QCOMPARE(d.canvas->plottable(0), static_cast<QCPAbstractPlottable*>(d.img));
    QCOMPARE(d.canvas->plottable(1), static_cast<QCPAbstractPlottable*>(d.com_plot));
    QCOMPARE(d.canvas->plottable(8), static_cast<QCPAbstractPlottable*>(d.mapa_plot));
}

void TestImageDialog::marksAreAddedAndRemovedByKey()
{
    ImageDialog d(nullptr, halfBright());
    // A circle is given by centre and radius, a rectangle by corner, width and height. The
    // suffixes "i" and "o" make separate keys, so the three marks around one star can be removed
    // one at a time.
    d.addCircle("120,45", 120, 45, 6, Qt::cyan);
    d.addRect("120,45i", 110, 35, 17, 17, Qt::cyan);
    d.addRect("120,45o", 105, 30, 27, 27, Qt::cyan);
    d.addCircle("comet", 60, 60, 8, Qt::green);
    QCOMPARE(d.starcirc.size(), 4);
    QCOMPARE(d.canvas->itemCount(), 4);
    // An absent key gives a null pointer and a mark of another type fails the cast, so the next
    // check catches both.
    auto* circle = qobject_cast<QCPItemEllipse*>(d.starcirc.value("120,45"));
    QVERIFY(circle);
    // Centre minus and plus the radius: 120 - 6 = 114 and 45 - 6 = 39, then 126 and 51.
    QCOMPARE(circle->topLeft->coords(), QPointF(114, 39));
    QCOMPARE(circle->bottomRight->coords(), QPointF(126, 51));
    QCOMPARE(circle->pen().widthF(), 2.0);

    d.addCircle("comet", 61, 61, 9, Qt::green); // the same key replaces
    // The old item has to leave the canvas as well as the map; otherwise five items would be drawn
    // for four keys.
    QCOMPARE(d.canvas->itemCount(), 4);
    // The result tells whether the key was there, so the second call returns false and changes
    // nothing.
    QVERIFY(d.removeMark("120,45i"));
    QVERIFY(!d.removeMark("120,45i"));
    QCOMPARE(d.starcirc.size(), 3);
    QCOMPARE(d.canvas->itemCount(), 3);
    QVERIFY(!d.starcirc.contains("120,45i"));

    d.clearMarks();
    QCOMPARE(d.canvas->itemCount(), 0);
    // Puts one mark back so that AxRefresh has something to clear.
    d.addCircle("a", 1, 1, 1, Qt::cyan);
    d.AxRefresh(halfBright());
    QVERIFY(d.starcirc.isEmpty());
    QCOMPARE(d.canvas->itemCount(), 0);
}

void TestImageDialog::mouseAndKeyEventsInImageCoordinates()
{
    ImageDialog d(nullptr, halfBright());
    d.resize(600, 560);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    // A widget reports focus only in the active window, so the focus checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.canvas->replot();
    QSignalSpy pressed(&d, &ImageDialog::imageMousePressed);
    QSignalSpy released(&d, &ImageDialog::imageMouseReleased);
    QSignalSpy keys(&d, &ImageDialog::imageKeyPressed);
    QSignalSpy keysUp(&d, &ImageDialog::imageKeyReleased);
    // Without this check the later one could not show that it was the click that brought the
    // focus.
    QVERIFY(!d.canvas->hasFocus());
    QTest::mouseClick(d.canvas, Qt::RightButton, {}, screenOf(d, 30, 70));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(released.size(), 1);
    // Image units per screen pixel. The click lands on a whole pixel, so the reported position may
    // be off by a fraction of this.
    const double perPixel
        = 1.0 / (d.canvas->xAxis->coordToPixel(1) - d.canvas->xAxis->coordToPixel(0));
    QVERIFY(std::abs(released[0][0].toDouble() - 30) <= perPixel);
    QVERIFY(std::abs(released[0][1].toDouble() - 70) <= perPixel);
    QCOMPARE(released[0][2].value<Qt::MouseButton>(), Qt::RightButton);
    QVERIFY(d.insideImage(released[0][0].toDouble(), released[0][1].toDouble()));
    QVERIFY(!d.insideImage(-3, 10));
    // Rows end at 99. With x and y swapped this point would be inside the 200 columns, so the
    // order of the arguments is tested too.
    QVERIFY(!d.insideImage(10, 100));

    QVERIFY(d.canvas->hasFocus()); // taken by the click
    QTest::keyPress(d.canvas, Qt::Key_Shift);
    QTest::keyRelease(d.canvas, Qt::Key_Shift);
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys[0][0].toInt(), int(Qt::Key_Shift));
    QCOMPARE(keysUp.size(), 1);
}

void TestImageDialog::navigationToolbar()
{
    ImageDialog d(nullptr, halfBright());
    d.resize(600, 560);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QStringList names;
    for (QAction* a : d.toolbar->actions())
        names << a->text();
    // The order matters beyond the looks: the tests trigger Home as action 0 and Save as action 3.
    QCOMPARE(names, (QStringList { "Home", "Pan", "Zoom", "Save" }));
    const QCPRange full = d.canvas->xAxis->range();
    d.panAction->setChecked(true);
    QVERIFY(d.canvas->interactions().testFlag(QCP::iRangeDrag));
    // Pan and Zoom exclude each other. If range dragging stayed on, the image would move while the
    // rectangle is being drawn.
    d.zoomAction->setChecked(true);
    QVERIFY(!d.panAction->isChecked());
    QVERIFY(!d.canvas->interactions().testFlag(QCP::iRangeDrag));
    // In this mode QCustomPlot only draws the rectangle and leaves the zooming to the program,
    // which can then keep the pixels square.
    QCOMPARE(d.canvas->selectionRectMode(), QCP::srmCustom);

    // A zoom rectangle drawn with the mouse keeps square pixels and centres
    // on the rectangle.
    d.canvas->replot();
    // Both points are taken before the drag, since the zoom changes the axes. The rectangle is 40
    // x 20 around (40, 30).
    const QPoint from = screenOf(d, 20, 20), to = screenOf(d, 60, 40);
    QTest::mousePress(d.canvas, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), d.canvas->mapToGlobal(QPointF(to)),
        Qt::LeftButton, Qt::LeftButton, {});
    // sendEvent delivers at once, so the rectangle has reached its far corner before the button is
    // released.
    QApplication::sendEvent(d.canvas, &move);
    QTest::mouseRelease(d.canvas, Qt::LeftButton, {}, to);
    const QCPRange zx = d.canvas->xAxis->range(), zy = d.canvas->yAxis->range();
    QVERIFY(zx.size() < 200);
    QVERIFY(std::abs(zx.center() - 40) < 1.0);
    QVERIFY(std::abs(zy.center() - 30) < 1.0);
    // The whole rectangle must stay visible, with half an image pixel of slack for the rounding in
    // screenOf. Keeping the aspect may show more than was drawn, never less.
    QVERIFY(zx.lower <= 20.5 && zx.upper >= 59.5 && zy.lower <= 20.5 && zy.upper >= 39.5);
    const double wx = d.canvas->xAxis->coordToPixel(10) - d.canvas->xAxis->coordToPixel(0);
    const double wy = d.canvas->yAxis->coordToPixel(10) - d.canvas->yAxis->coordToPixel(0);
    QVERIFY(std::abs(wx - wy) < 0.5);

    // Moves the view away so that Home has something to undo.
    d.canvas->xAxis->setRange(10, 20);
    d.canvas->yAxis->setRange(10, 20);
    d.toolbar->actions()[0]->trigger(); // Home
    QCOMPARE(d.canvas->xAxis->range().lower, full.lower);
    QCOMPARE(d.canvas->xAxis->range().upper, full.upper);
}

void TestImageDialog::savesThePictureThroughTheDialogSeam()
{
    QTemporaryDir dir;
    ScriptedDialogs shown;
    // The name has no extension; the file is expected as "field.png", so saving has to add it.
    shown.fileAnswers.push_back(dir.filePath("field"));
    ImageDialog d(nullptr, halfBright());
    d.resize(600, 560);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.toolbar->actions()[3]->trigger();
    QImage saved(dir.filePath("field.png"));
    QVERIFY(!saved.isNull());
    QVERIFY(shown.messages.isEmpty());
    // The only queued answer is used up, so the dialog acts as if the user had cancelled.
    d.toolbar->actions()[3]->trigger(); // cancelled: nothing happens
    QVERIFY(shown.messages.isEmpty());
    // A folder that cannot be written: a message, and no half-written file.
    shown.fileAnswers.push_back(dir.filePath("missing/field.png"));
    d.toolbar->actions()[3]->trigger();
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].title, QString("Errors were encountered"));
    QVERIFY(!QFile::exists(dir.filePath("missing/field.png")));
}

void TestImageDialog::headerDisplay()
{
    ScriptedDialogs shown;
    // An empty header gives a message instead of the window.
    fitsheader(nullptr, FitsHeader());
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].type, 1);
    QCOMPARE(shown.messages[0].title, QString("Errors were encountered"));
    QCOMPARE(shown.messages[0].message, QString("Load image first!"));

    const FitsHeader header(
        QStringList { "SIMPLE  =                    T", "NAXIS   =                    2", "END" });
    QString text, title;
    // The timer is set before fitsheader because that call blocks while its modal window is open;
    // the lambda then runs inside the window's event loop. It copies out what is compared later
    // and clicks the button, which lets fitsheader return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MagDataOutput*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        text = dialog->textBox()->toPlainText();
        QVERIFY(dialog->textBox()->isReadOnly());
        QVERIFY(dialog->textBox()->minimumWidth() >= 600);
        QVERIFY(dialog->findChild<QLabel*>()->text() == "Fits header");
        dialog->findChild<QPushButton*>()->click(); // "Close"
    });
    fitsheader(nullptr, header);
    QCOMPARE(title, QString("Fits header"));
    const QStringList lines = text.split('\n');
    // Three cards went in and two lines come out: END is not shown.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("SIMPLE  ="));
    QVERIFY(lines[1].startsWith("NAXIS   ="));
}

// A 6000 x 4000 image: loading it into the canvas, moving a slider and
// redrawing. The times are printed, not asserted.
void TestImageDialog::largeImage()
{
    ImageRecord r;
    r.image = ImageArray::zeros(4000, 6000);
    // A fixed pattern of whole numbers from 0 to 4095, the same on each run. The multiplier is
    // odd, so every 4096 successive pixels contain each value once.
    for (std::size_t i = 0; i < r.image.pixels.size(); ++i)
        r.image.pixels[i] = float((i * 2654435761u) % 4096);
    const ImageStatistics s = ImageStats(r.image);
    r.dmin = s.dmin;
    r.dmax = s.dmax;
    r.median = s.median;
    ImageDialog d(nullptr, BlankImageRecord());
    d.resize(600, 560);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QElapsedTimer t;
    t.start();
    d.AxRefresh(r);
    d.canvas->replot();
    // restart returns the time so far and begins again from zero, so each figure covers only the
    // steps since the one before.
    const qint64 load = t.restart();
    // Twice the maximum is well inside the slider's run, which ends at five times dmax, so the
    // value is not cut.
    d.smax->setValue(s.dmax * 2);
    const qint64 recolour = t.restart();
    d.canvas->replot();
    // The recolouring was timed on its own and is added back to give the whole slider move.
    const qint64 slider = recolour + t.restart();
    d.canvas->xAxis->setRange(1000, 1100);
    d.canvas->yAxis->setRange(1000, 1080);
    d.canvas->replot();
    const qint64 zoomed = t.elapsed();
    qInfo("6000 x 4000: AxRefresh + draw %lld ms, slider move + draw %lld ms (of which grey "
          "scale %lld ms), zoomed draw %lld ms",
        load, slider, recolour, zoomed);
    // The picture keeps the full width of the image, although the window is only 600 pixels wide.
    QCOMPARE(d.img->picture().width(), 6000);
    QCOMPARE(d.img->displayMax(), s.dmax * 2);
}

// The macro supplies main with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestImageDialog)
#include "test_imagedialog.moc"
