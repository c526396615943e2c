// The Qt side of the dialog seam, the fonts and the click filter.
#include "common/gui/clickable.h"
#include "common/gui/fonts.h"
#include "common/gui/qtdialogs.h"
#include "support/modalwatch.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Exercises QtDialogs with real Qt widgets, then the two fonts and the filter returned by
// clickable(). A modal box holds up the call that opens it, so a test first sets up a ModalWatch
// whose callback reads or answers the dialog and closes it; the comparisons run once that call has
// returned. The tests that go through InfoDialog install their own QtDialogs with setDialogs and
// take it out again before comparing, while the others call the object directly.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text, informative, detailed;
    int buttons = 0;
    bool hasDetailsButton = false;
};

// Records the message box and presses its OK button.
std::function<void(QWidget*)> ReadBox(SeenBox* seen)
{
    // The lambda keeps the bare pointer, so the SeenBox has to outlive the watch; the tests
    // declare it first, which destroys it last.
    return [seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed QVERIFY returns from this lambda only, not from the test function that set up
        // the watch.
        QVERIFY(box);
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->informative = box->informativeText();
        seen->detailed = box->detailedText();
        seen->buttons = box->buttons().size();
        // QMessageBox gives the button it adds for detailed text the ActionRole, whereas OK has
        // the AcceptRole, so the role tells them apart whatever the label's language.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                seen->hasDetailsButton = true;
        // The click comes last because it closes the box and lets the blocked call return.
        box->button(QMessageBox::Ok)->click();
    };
}

} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
private slots:
    void messageBoxByType_data();
    void messageBoxByType();
    void detailsOnlyWhenGiven();
    void inputDialogs();
    void progressIndication();
    void noticesInTheStatusBar();
    void fonts();
    void clickableReportsReleases();
};

// Qt Test pairs this with messageBoxByType by the _data suffix and runs that test once for each
// row.
void TestQtDialogs::messageBoxByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("icon");
    QTest::newRow("error") << 1 << int(QMessageBox::Critical);
    QTest::newRow("warning") << 2 << int(QMessageBox::Warning);
    QTest::newRow("information") << 0 << int(QMessageBox::Information);
    // 7 stands for a type without an icon of its own: it must give the same icon as 0.
    QTest::newRow("any other value") << 7 << int(QMessageBox::Information);
}

void TestQtDialogs::messageBoxByType()
{
    QFETCH(int, type);
    QFETCH(int, icon);
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
    SeenBox seen;
    ModalWatch watch(ReadBox(&seen));
    InfoDialog(type, "Input error", "Input is not digit!", "More words");
    // Taken out before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the seam pointing at a destroyed local.
    setDialogs(nullptr);
    QCOMPARE(watch.seen, QStringList { "QMessageBox" });
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.title, QString("Input error"));
    QCOMPARE(seen.text, QString("Input is not digit!"));
    QCOMPARE(seen.informative, QString("More words"));
    QCOMPARE(seen.buttons, 1); // OK only, no details button
    QVERIFY(!seen.hasDetailsButton);
}

void TestQtDialogs::detailsOnlyWhenGiven()
{
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
    SeenBox seen;
    ModalWatch watch(ReadBox(&seen));
    // The informative text is left null here, so the extra button can only come from the fifth
    // argument.
    InfoDialog(0, "Success", "Done", QString(), "line 1\nline 2");
    setDialogs(nullptr);
    QCOMPARE(seen.detailed, QString("line 1\nline 2"));
    QVERIFY(seen.hasDetailsButton);
}

void TestQtDialogs::inputDialogs()
{
    QtDialogs qtDialogs;
    // One callback serves both calls: a dialog with a line edit gets new text, and one without is
    // accepted as it stands.
    ModalWatch accept([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog);
        if (auto* edit = dialog->findChild<QLineEdit*>())
            edit->setText("12P");
        dialog->accept();
    });
    // The field starts with "1P" and the callback types "12P", so the result shows that the edited
    // text is returned and not the initial one.
    QCOMPARE(qtDialogs.getText("Comet", "Designation", "1P"), std::optional<QString>("12P"));
    // Index 1 of { "a", "b" } is preselected, and accepting unchanged yields "b".
    QCOMPARE(qtDialogs.getItem("Pick", "One", { "a", "b" }, 1), std::optional<QString>("b"));
}

void TestQtDialogs::progressIndication()
{
    QtDialogs qtDialogs;
    qtDialogs.progressBegin("Downloading from the MPC");
    // progressBegin returns while its dialog is still open, so the test can look the dialog up
    // itself without a ModalWatch.
    auto* progress = QApplication::activeModalWidget();
    QVERIFY(qobject_cast<QProgressDialog*>(progress));
    QCOMPARE(
        static_cast<QProgressDialog*>(progress)->labelText(), QString("Downloading from the MPC"));
    qtDialogs.progressEnd();
    // QTRY_VERIFY keeps processing events while it waits, which allows the dialog to go away a
    // little after progressEnd returns.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

// Notices need no modal box: they stand in the main window's status bar,
// one a topic and the newest first, kept when made before the window
// exists; an empty text withdraws its topic.
void TestQtDialogs::noticesInTheStatusBar()
{
    QtDialogs qt;
    ModalWatch watch(RejectDialog);
    // Made before the main window is constructed, so this notice has to be kept until there is a
    // status bar to show it.
    qt.notice("elements", "Comet elements not updated: Minor Planet Center could not be reached");
    QMainWindow main;
    main.resize(900, 300);
    qt.notice("recent observations", "COBS could not be reached");
    QVERIFY(watch.seen.isEmpty());
    auto* label = main.statusBar()->findChild<QLabel*>("serviceNotice");
    QVERIFY(label);
    QCOMPARE(label->text(),
        QString("COBS could not be reached | Comet elements not updated: Minor Planet Center could "
                "not be reached"));
    // The bar joins the topics with " | ", but the tooltip has to contain a line break.
    QVERIFY(label->toolTip().contains('\n'));
    // A long notice does not widen the window.
    QVERIFY(main.minimumSizeHint().width() < 900);
    qt.notice("elements", QString());
    QCOMPARE(label->text(), QString("COBS could not be reached"));
    // With the last topic withdrawn the label must be hidden, not just empty.
    qt.notice("recent observations", QString());
    QVERIFY(label->isHidden());
}

void TestQtDialogs::fonts()
{
    // family() gives the family that was asked for, not the one the system matched, so this holds
    // even where Arial is not installed.
    QCOMPARE(DefaultFont().family(), QString("Arial"));
    QCOMPARE(DefaultFont().pointSize(), 8);
    QCOMPARE(SmallFont().family(), QString("Arial"));
    QCOMPARE(SmallFont().pointSize(), 7);
}

void TestQtDialogs::clickableReportsReleases()
{
    QLineEdit edit;
    edit.resize(100, 20);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy clicks(clickable(&edit), &ClickFilter::clicked);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 1);
    // The field is 100 pixels wide, so x = 150 lies outside it and the count must stay at 1.
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, QPoint(150, 10)); // outside
    QCOMPARE(clicks.size(), 1);
    // keyClick sends a press and a release, and the pair raises the count by one, from 1 to 2.
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(edit.text(), QString("a")); // the key press itself passes through
    // A release whose press went elsewhere (the Return that closed a dialog
    // opened from this field) is not a click.
    QTest::keyRelease(&edit, Qt::Key_Return);
    QCOMPARE(clicks.size(), 2);
}

QTEST_MAIN(TestQtDialogs)
#include "test_qtdialogs.moc"
