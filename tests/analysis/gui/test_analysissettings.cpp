// The analysis settings dialog's tabs, the colour chooser and the canvases'
// marker shapes and line styles.
#include "analysis/gui/analysissettings.h"
#include "analysis/gui/figurecanvas.h"
#include "config/reftables.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace setupobs;

// The slots build a TabDialog or Selector directly and never call exec() on it: widgets are set
// and clicked from the test, and the outcome is read from public members such as d.observers and
// d.returns. Those members take the edits when OK is clicked.
class TestAnalysisSettings : public QObject {
    Q_OBJECT

private:
    // Out of label order on purpose, so that a sorted list can be told from the order passed in.
    // 2017 is excluded and has no colour, so only two colours are taken.
    const ReturnList returns
        = { { "2027", 1, "darkslategrey" }, { "2023", 1, "darkorange" }, { "2017", 0, "" } };
    // Also unsorted, with AAA the only excluded code, which makes it item 0 of the excluded list.
    const ObserverList observers = { { "BBB", 1 }, { "AAA", 0 }, { "CCC", 1 } };

private slots:
    void layoutAndTitles()
    {
        TabDialog d(InitialSettings(), InitialKinds(), observers, returns);
        QCOMPARE(d.windowTitle(), QStringLiteral("Analysis Settings and Selection"));
        QCOMPARE(d.geometry(), QRect(200, 200, 400, 400));
        QStringList tabs;
        for (int i = 0; i < d.tabs->count(); ++i)
            tabs << d.tabs->tabText(i);
        QCOMPARE(tabs, (QStringList { "Settings", "Exclude", "Types", "Returns", "Observers" }));
        QCOMPARE(d.mainTab->asymmetry->text(), QStringLiteral("Perihelion asymetry"));
        QCOMPARE(d.mainTab->ratio->text(), QStringLiteral("1.0"));
        QCOMPARE(d.mainTab->slope->text(), QStringLiteral("4.0"));
        QCOMPARE(d.generalTab->band->text(), QStringLiteral("1.0"));
        QVERIFY(d.observerTab->colorButton == nullptr);
        QCOMPARE(d.returnTab->colorButton->text(), QStringLiteral("Change color"));
        // Rows of the kinds sorted by name with their markers.
        QCOMPARE(d.itemTab->checks[1]->text(), QStringLiteral("mpcn"));
        // InitialKinds() gives ccd, vis, mpct, mpcn; sorted by name that is ccd, mpcn, mpct, vis,
        // so row 1 has to carry the marker of mpcn and not that of vis.
        QCOMPARE(d.itemTab->markers[1]->currentText(), QStringLiteral("^,triangle_up"));
        QCOMPARE(d.itemTab->markers[1]->count(), Markers().size());
        // Lists in label order.
        QCOMPARE(d.returnTab->included->item(0)->text(), QStringLiteral("2023"));
        QCOMPARE(d.returnTab->excluded->item(0)->text(), QStringLiteral("2017"));
    }

    void fieldsFollowTheirCheckBoxes()
    {
        TabDialog d(InitialSettings(), InitialKinds(), observers, returns);
        // Each check box is paired with the field it governs. With the initial settings the four
        // boxes are off, so the fields start disabled.
        const struct {
            QCheckBox* box;
            QLineEdit* field;
        } pairs[] = { { d.generalTab->border, d.generalTab->band },
            { d.mainTab->forward, d.mainTab->ratio }, { d.mainTab->fixedSlope, d.mainTab->slope },
            { d.mainTab->offsets, d.mainTab->minimum } };
        for (const auto& p : pairs) {
            QVERIFY(!p.field->isEnabled());
            p.box->setChecked(true);
            QVERIFY(p.field->isEnabled());
            // Clearing the box again shows that the field follows both directions of the toggle,
            // not just the first tick.
            p.box->setChecked(false);
            QVERIFY(!p.field->isEnabled());
        }
    }

    void selectAllAndNone()
    {
        KindList kinds = InitialKinds();
        // One kind starts off, so "select none" begins from a mixed state and "select all" must
        // also switch on a kind that was disabled when the dialog opened.
        kinds[2].enabled = 0;
        TabDialog d(InitialSettings(), kinds, observers, returns);
        d.itemTab->selectNone->click();
        for (const KindEntry& k : d.itemTab->kinds())
            QCOMPARE(k.enabled, 0);
        d.itemTab->selectAll->click();
        for (const KindEntry& k : d.itemTab->kinds())
            QCOMPARE(k.enabled, 1);
    }

    void observersHandedBackIncludedFirst()
    {
        TabDialog d(InitialSettings(), InitialKinds(), observers, returns);
        d.observerTab->excluded->item(0)->setSelected(true); // AAA
        d.observerTab->button_click_include();
        // Looked up by name, because moving AAA into this list may have changed the row of CCC.
        d.observerTab->included->findItems("CCC", Qt::MatchExactly)[0]->setSelected(true);
        d.observerTab->button_click_exclude();
        d.okButton->click();
        // The list comes back regrouped: the included AAA and BBB first, then the excluded CCC.
        // The order passed in, BBB, AAA, CCC, is not kept, so callers must match observers by code
        // and not by index.
        QCOMPARE(d.observers, (ObserverList { { "AAA", 1 }, { "BBB", 1 }, { "CCC", 0 } }));
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void changeColourNeedsExactlyOneReturn()
    {
        // Collects the messages the tab raises, so both refusals can be compared afterwards in the
        // order they came.
        ScriptedDialogs shown;
        TabDialog d(InitialSettings(), InitialKinds(), observers, returns);
        d.returnTab->button_click_color();
        // The included list holds 2023 and 2027, so this selects two items where the first call
        // had none.
        d.returnTab->included->selectAll();
        d.returnTab->button_click_color();
        QCOMPARE(shown.titles(), (QStringList { "No item selected", "Too many items" }));
        QCOMPARE(shown.messages[0].message, QStringLiteral("Select one return to edit color!"));
        QCOMPARE(
            shown.messages[1].message, QStringLiteral("Select only one return to edit color!"));
    }

    void changedColourKeptOnOkDiscardedOnCancel()
    {
        // Both passes make the same colour change on a fresh dialog; they differ only in the
        // button that closes it.
        for (bool ok : { true, false }) {
            TabDialog d(InitialSettings(), InitialKinds(), observers, returns);
            d.returnTab->included->findItems("2023", Qt::MatchExactly)[0]->setSelected(true);
            QStringList offered;
            // The watch has to exist before button_click_color() runs, because its callback
            // operates the chooser during that call; the filled list is read straight after it
            // returns.
            ModalWatch watch([&](QWidget* modal) {
                auto* chooser = qobject_cast<Selector*>(modal);
                // Inside the callback a failed QVERIFY leaves only the lambda, but the test is
                // still marked as failed. It also guards the uses of chooser below.
                QVERIFY(chooser);
                QCOMPARE(chooser->windowTitle(), QStringLiteral("Return: 2023"));
                QCOMPARE(chooser->list->currentText(), QStringLiteral("darkorange"));
                for (int i = 0; i < chooser->list->count(); ++i)
                    offered << chooser->list->itemText(i);
                chooser->list->setCurrentText("navy");
                chooser->okButton->click();
            });
            d.returnTab->button_click_color();
            // Colorlist() has 51 names and 2027 holds one of them, so 50 are offered. The return's
            // own colour comes last, after the 49 free ones.
            QCOMPARE(offered.size(), Colorlist().size() - 1); // free colours and its own
            QCOMPARE(offered.last(), QStringLiteral("darkorange"));
            QVERIFY(!offered.contains("darkslategrey"));
            if (ok)
                d.okButton->click();
            else
                d.cancelButton->click();
            const ReturnList got = d.returns;
            // 2023 stands at index 1 both in the order passed in and in label order, so the index
            // holds either way.
            QCOMPARE(got.size(), 3);
            const QString colour = ok ? got[1].color : returns[1].color;
            QCOMPARE(colour, ok ? QStringLiteral("navy") : QStringLiteral("darkorange"));
            // After Cancel the whole list is compared, so flags, labels and order must be
            // untouched as well as the colour.
            if (!ok)
                QCOMPARE(d.returns, returns);
        }
    }

    void selectorClosedWithoutOkKeepsTheColour()
    {
        // The colour's spelling differs in case from the list entry, yet index 1 is preselected:
        // the match ignores case. Closing without OK then leaves the caller's own spelling in
        // color, not the list's.
        Selector s("2023", "DarkOrange", { "navy", "darkorange" });
        QCOMPARE(s.list->currentIndex(), 1);
        s.list->setCurrentIndex(0);
        s.reject();
        QCOMPARE(s.color, QStringLiteral("DarkOrange"));
    }

    void seventeenDistinctMarkerShapes()
    {
        const QStringList letters = MarkerLetters();
        QCOMPARE(letters.size(), 17);
        // Two letters drawn with the same outline would give the same key and collapse into one
        // entry, leaving fewer than 17.
        QSet<QString> outlines;
        for (const QString& letter : letters) {
            const QPainterPath path = MarkerPath(letter);
            QVERIFY(!path.isEmpty());
            // Every marker must fit a square of 7.4 units centred on the origin, that is 3.7 units
            // to each side.
            QVERIFY(QRectF(-3.7, -3.7, 7.4, 7.4).contains(path.boundingRect()));
            QString key;
            // The key lists the path's points to three decimals, so differences from rounding
            // alone do not make two shapes distinct. Element types are not part of it.
            for (int i = 0; i < path.elementCount(); ++i)
                key += QStringLiteral("%1,%2;")
                           .arg(path.elementAt(i).x, 0, 'f', 3)
                           .arg(path.elementAt(i).y, 0, 'f', 3);
            outlines << key;
        }
        QCOMPARE(outlines.size(), 17);
        QCOMPARE(LineStyle("-"), Qt::SolidLine);
        QCOMPARE(LineStyle("--"), Qt::DashLine);
        QCOMPARE(LineStyle(":"), Qt::DotLine);
        QCOMPARE(LineStyle("-."), Qt::DashDotLine);
        QCOMPARE(NamedColor("darkslategrey"), QColor(47, 79, 79));
        QCOMPARE(NamedColor("LightSalmon"), QColor(255, 160, 122));
        // An unknown name turns black instead of failing, so a misspelt entry in Colorlist() would
        // be easy to miss on a plot. The loop below therefore asks QColor about each name.
        QCOMPARE(NamedColor("no such colour"), QColor(Qt::black));
        for (const QString& c : Colorlist())
            QVERIFY2(QColor::fromString(c).isValid(), qPrintable(c));
    }

    void canvasAxesAndLegend()
    {
        LightCurve canvas;
        QCOMPARE(canvas.size(), QSize(500, 400));
        QCOMPARE(canvas.axisRect()->backgroundBrush().color(), QColor(211, 211, 211));
        // Smaller magnitudes are brighter, so the axis runs downwards: the limits may come as 12
        // then 4, the stored range still has 4 as its lower end, and the reversal is a separate
        // flag.
        canvas.setMagnitudeRange(12.0, 4.0);
        QVERIFY(canvas.yAxis->rangeReversed());
        QCOMPARE(canvas.yAxis->range().lower, 4.0);
        canvas.setDateAxis(true);
        QVERIFY(qSharedPointerDynamicCast<QCPAxisTickerDateTime>(canvas.xAxis->ticker()));
        QVERIFY(canvas.xAxis->tickLabelRotation() != 0);
        canvas.addLegendLine("H0=6 mag, n=4 [inf, inf]", "--");
        canvas.addPoints({ 1, 2 }, { 5, 6 }, "X", "navy", 5);
        // One formula line and one set of points have been added, but the legend holds a single
        // entry.
        QCOMPARE(canvas.legend->itemCount(), 1);
        canvas.clearFigure();
        QCOMPARE(canvas.plottableCount(), 0);
        QVERIFY(!canvas.legend->visible());
        MPCCanavas mpc;
        QCOMPARE(mpc.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestAnalysisSettings)
#include "test_analysissettings.moc"
