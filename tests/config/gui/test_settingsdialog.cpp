// The settings dialog: equipment tabs writing their files, field messages,
// telescope form modes, code selectors, CCD defaults, OK and Cancel.
#include "config/gui/generaltab.h"
#include "config/gui/selector.h"
#include "config/gui/settingstab.h"
#include "config/gui/tabdialog.h"
#include "config/reftables.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// In the order of the dialog's observerFields, where index 1 is the first name.
const QStringList kObserver { "ABC02", "Bob", "Smith" };
// The dialog shows only part of these 13 values. Indexes 3 to 8 go to the six text fields, 9 to
// the corrections list, 10 to the filter list, 11 and 12 to the two check boxes, stored as "2"
// when checked and "0" when not. The first three have no field and must come through unchanged.
const QStringList kDefaults { "5", "2", "1", "60000", "3", "2", "7", "100", "0", "0", "0", "0",
    "0" };

// A new map for each caller. The tabs get a pointer into it and change the records in place, so a
// test keeps it in a local variable declared before the tab or dialog. The four telescopes stand
// for the cases of the form: a focal length, a fixed zoom with field, an older record of four
// fields, and one with neither focal length nor zoom.
QMap<QString, RecordList> Items()
{
    return {
        { "location", { { "Home", "19.05", "47.50", "120", "1" } } },
        { "telescope",
            { { "Newton", "L", "200", "1000", "", "" }, { "Binocular", "B", "50", "", "10", "5.2" },
                { "Old", "R", "80", "400" }, { "Odd", "R", "80", "", "", "" } } },
        { "eyepiece", { { "Plossl 25", "25", "52" } } },
        { "camera", { { "ST-8", "ST8", "KAF-1600", "K16", "1024", "1024", "9", "9", "" } } },
    };
}

void Fill(SettingsTab* tab, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i)
        tab->fields[i]->setText(values[i]);
}

QStringList Titles(const ScriptedDialogs& shown)
{
    return shown.titles();
}

// Collects the main text only. The informative part of a message is kept separately and has to be
// compared on its own, as the test of the CCD defaults does.
QStringList Messages(const ScriptedDialogs& shown)
{
    QStringList texts;
    for (const ShownMessage& m : shown.messages)
        texts << m.message;
    return texts;
}

// Answers a Selector: chooses `description` (when not empty) and presses
// "Ok", or closes it without "Ok" when `ok` is false.
std::function<void(QWidget*)> AnswerSelector(
    const QString& description, bool ok, QStringList* seen = nullptr)
{
    // The values are captured by copy because the answer is given later, after this function has
    // returned. The seen pointer is copied as well, so the list it points to must outlive the
    // watch.
    return [=](QWidget* modal) {
        auto* selector = qobject_cast<Selector*>(modal);
        QVERIFY(selector);
        // Recorded before anything is chosen, so it holds the state in which the selector opened.
        if (seen)
            *seen << selector->windowTitle() << selector->list->currentText()
                  << selector->codeField->text();
        if (!description.isEmpty()) {
            const int index = selector->list->findText(description);
            // A failed check returns from this lambda only, not from the test that opened the
            // selector.
            QVERIFY(index >= 0);
            selector->list->setCurrentIndex(index);
            // Setting the index from code does not emit activated, which Qt keeps for a choice
            // made by the user, so it is sent by hand.
            emit selector->list->activated(index);
        }
        if (ok)
            selector->okButton->click();
        else
            selector->reject();
    };
}

} // namespace

// The tests share no state: each one builds the records it works on, and those that save do so in
// their own work folder. Slots ending in _data supply the rows for the test of the same name.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void layoutOfTheDialog();
    void saveLocationWritesFile();
    void failedSaveShowsMessagesAndWritesNothing();
    void telescopeWithoutFocalLengthOrZoom();
    void cameraWithoutPeakGetsEmptyNinthField();
    void addedRecordIsWrittenWithTheNextSave();
    void addTakesTheTypedValues();
    void saveOfTypedValuesWithoutARecordAsks_data();
    void saveOfTypedValuesWithoutARecordAsks();
    void telescopeTheRecordCannotHoldIsRefused_data();
    void telescopeTheRecordCannotHoldIsRefused();
    void fieldsSayTheirUnits();
    void removeLastLocation();
    void telescopeModes();
    void telescopeModesByClicking();
    void telescopeTypeSelector();
    void cameraSelectorUnknownCode();
    void cameraSelectorFillsNewName();
    void chipSelectorStoresDescriptionWithoutComma();
    void selectorClosedWithoutOk();
    void selectorOrder();
    void restoreDefaultsThenCancel();
    void okCollectsObserverAndDefaults();
    void okRefusesEmptyObserverField();
    void okRefusesSeparators();
    void okRefusesDefaultsThatAreNoNumbers_data();
    void okRefusesDefaultsThatAreNoNumbers();
    void returnInAFieldPressesNoButton();
    void returnClosingSelectorDoesNotReopenIt();
};

void TestSettingsDialog::layoutOfTheDialog()
{
    TempWorkDir work;
    auto items = Items();
    TabDialog dialog(kObserver, kDefaults, &items);
    QCOMPARE(dialog.windowTitle(), QString("Settings"));
    QStringList tabs;
    for (int i = 0; i < dialog.tabs->count(); ++i)
        tabs << dialog.tabs->tabText(i);
    QCOMPARE(tabs,
        QStringList(
            { "General", "Locations", "Telescopes", "Cameras", "Eyepieces", "CCD Defaults" }));
    QCOMPARE(dialog.observerFields[0]->text(), QString("ABC02"));
    QCOMPARE(dialog.locations->list->count(), 1);
    QCOMPARE(dialog.locations->fields[0]->text(), QString("Home"));
    QCOMPARE(dialog.locations->fields.size(), 5);
    QCOMPARE(dialog.cameras->fields.size(), 9);
    // Only the text fields are counted here, so their first one shows the default at index 3,
    // "60000".
    QCOMPARE(dialog.defaultFields.size(), 6);
    QCOMPARE(dialog.defaultFields[0]->text(), QString("60000"));
    QCOMPARE(dialog.corrections->count(), 6);
    QCOMPARE(dialog.filters->count(), 8);
    // Follows from the "0" at index 11 of the defaults.
    QVERIFY(!dialog.cometPosition->isChecked());
}

void TestSettingsDialog::saveLocationWritesFile()
{
    TempWorkDir work;
    // A relative path, so it leads into the work folder only after TempWorkDir has been set up.
    // The save puts its file into this folder.
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    SettingsTab tab("location", &items["location"]);
    Fill(&tab, { "Home", "-12.5", "47.5", "120", "1" });
    tab.button_click_save();
    QVERIFY(shown.messages.isEmpty());
    QCOMPARE(work.read("config-files/location.dat"), QByteArray("Home,-12.5,47.5,120,1\n"));
    // A save changes the record in the caller's list as well as the file, and both must agree.
    QCOMPARE(items["location"].first(), QStringList({ "Home", "-12.5", "47.5", "120", "1" }));
    QCOMPARE(tab.list->currentRow(), 0);
}

void TestSettingsDialog::failedSaveShowsMessagesAndWritesNothing()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    SettingsTab tab("location", &items["location"]);
    Fill(&tab, { "Home", "12,5", "47.5", "120", "1" });
    tab.button_click_save();
    QCOMPARE(Titles(shown), QStringList { "Input error" });
    QCOMPARE(shown.messages[0].type, 1);
    // "12,5" is reported as not being a number, not as containing a separator: for a longitude the
    // digit test speaks first.
    QCOMPARE(Messages(shown),
        QStringList { "Input is not digit! Field \"Longitude\" must hold a number." });
    QVERIFY(!work.exists("config-files/location.dat"));
    // A refused save leaves the record in memory alone too, not just the file.
    QCOMPARE(items["location"].first().at(1), QString("19.05"));
}

void TestSettingsDialog::telescopeWithoutFocalLengthOrZoom()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    SettingsTab tab("telescope", &items["telescope"]);
    // The form opens on a record with a focal length. Emptying that field leaves neither focal
    // length nor zoom, which adds a second message to the one for the empty name.
    Fill(&tab, { "", "L", "200", "", "", "" });
    tab.button_click_save();
    QCOMPARE(Messages(shown),
        QStringList({ "Fill all required fields! Field \"Name\" is empty.",
            "Insert either Focal length for normal telescopes or Zoom and FOV for "
            "binoculars!" }));
    QVERIFY(!work.exists("config-files/telescope.dat"));

    // Dropped so that the next comparison sees only what the second save reports.
    shown.messages.clear();
    // Switches the form to fixed zoom and field. With a zoom of 10 and no field, the form then
    // breaks a different rule from the one above.
    tab.FDisabler();
    Fill(&tab, { "Bino", "B", "50", "", "10", "" });
    tab.button_click_save();
    QCOMPARE(
        Messages(shown), QStringList { "For fixed zoom, you need to insert fixed FOV as well!" });
    QVERIFY(!work.exists("config-files/telescope.dat"));
}

void TestSettingsDialog::cameraWithoutPeakGetsEmptyNinthField()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    // A record of eight fields, without the optional peak. The form shows the missing ninth as
    // empty, and saving widens the record to nine, which is where the trailing comma in the file
    // comes from.
    RecordList cameras { { "Old", "ST8", "KAF-1600", "K16", "1024", "1024", "9", "9" } };
    SettingsTab tab("camera", &cameras);
    QCOMPARE(tab.fields[8]->text(), QString());
    tab.fields[0]->setText("ST-8");
    tab.button_click_save();
    QVERIFY(shown.messages.isEmpty());
    QCOMPARE(cameras.first().size(), 9);
    QCOMPARE(
        work.read("config-files/camera.dat"), QByteArray("ST-8,ST8,KAF-1600,K16,1024,1024,9,9,\n"));
    // The list shows the record's name, so it has to follow a renamed record.
    QCOMPARE(tab.list->item(0)->text(), QString("ST-8"));
}

void TestSettingsDialog::addedRecordIsWrittenWithTheNextSave()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    RecordList eyepieces { { "Plossl 25", "25", "52" } };
    SettingsTab tab("eyepiece", &eyepieces);
    // Nothing was typed, so the form still matches the record shown and Add makes a record called
    // "new" and selects it.
    tab.button_click_add();
    QCOMPARE(tab.list->count(), 2);
    QCOMPARE(tab.list->currentRow(), 1);
    QCOMPARE(tab.fields[0]->text(), QString("new"));
    QVERIFY(!work.exists("config-files/eyepiece.dat")); // Add writes nothing

    tab.list->setCurrentRow(0); // back to the first, which is then saved
    QCOMPARE(tab.fields[0]->text(), QString("Plossl 25"));
    tab.fields[1]->setText("26");
    tab.button_click_save();
    // A save writes the tab's whole list, not just the record in the form, so the added one goes
    // along with its two empty fields.
    QCOMPARE(work.read("config-files/eyepiece.dat"), QByteArray("Plossl 25,26,52\nnew,,\n"));
}

// Values typed over the form before "Add" become the new record; the record
// shown before keeps its values.
void TestSettingsDialog::addTakesTheTypedValues()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    RecordList eyepieces { { "Plossl 25", "25", "52" } };
    SettingsTab tab("eyepiece", &eyepieces);
    Fill(&tab, { "Nagler 9", "9", "82" });
    // True because the form no longer matches the record it was opened on; this tells an Add of
    // typed values from one that starts a "new" record.
    QVERIFY(tab.typedOutsideRecords());
    tab.button_click_add();
    QCOMPARE(tab.list->count(), 2);
    QCOMPARE(tab.list->currentRow(), 1);
    QCOMPARE(tab.list->item(1)->text(), QString("Nagler 9"));
    QCOMPARE(tab.formFields(), QStringList({ "Nagler 9", "9", "82" }));
    // The record that was selected while the values were typed must not take them over.
    QCOMPARE(eyepieces, RecordList({ { "Plossl 25", "25", "52" }, { "Nagler 9", "9", "82" } }));
    tab.button_click_save();
    QCOMPARE(
        work.read("config-files/eyepiece.dat"), QByteArray("Plossl 25,25,52\nNagler 9,9,82\n"));
    QVERIFY(shown.messages.isEmpty());

    // A binocular typed into the telescope form keeps its zoom and field.
    auto items = Items();
    SettingsTab telescopes("telescope", &items["telescope"]);
    telescopes.FDisabler();
    Fill(&telescopes, { "10x50", "B", "50", "", "10", "6.5" });
    telescopes.button_click_add();
    QCOMPARE(telescopes.formFields(), QStringList({ "10x50", "B", "50", "", "10", "6.5" }));
    // Add otherwise leads to the focal-length mode, as telescopeModes shows. Typed values with a
    // fixed zoom have to stay in the mode they were typed in, where those two fields are enabled.
    QVERIFY(!telescopes.focalLengthMode());
}

void TestSettingsDialog::saveOfTypedValuesWithoutARecordAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("added") << true;
    QTest::newRow("declined") << false;
}

// With no record in the list, typed values are not dropped without a word:
// Save asks whether to add them.
void TestSettingsDialog::saveOfTypedValuesWithoutARecordAsks()
{
    QFETCH(bool, yes);
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    // The answer is queued before the click, because the question is asked and answered within the
    // save.
    shown.questionAnswers.push_back(yes);
    RecordList eyepieces;
    SettingsTab tab("eyepiece", &eyepieces);
    Fill(&tab, { "Plossl 32", "32", "52" });
    tab.button_click_save();
    // The list also proves that the question comes only once.
    QCOMPARE(shown.questionsAsked, QStringList { "Add record" });
    QVERIFY(shown.messages.isEmpty());
    if (yes) {
        QCOMPARE(work.read("config-files/eyepiece.dat"), QByteArray("Plossl 32,32,52\n"));
        QCOMPARE(tab.list->count(), 1);
        // The added record is selected, so a further save would apply to it.
        QCOMPARE(tab.currentRow(), 0);
    } else {
        QVERIFY(!work.exists("config-files/eyepiece.dat"));
        QVERIFY(eyepieces.isEmpty());
        // Declining loses nothing: the typed values stay in the form and can still be added.
        QCOMPARE(tab.formFields(), QStringList({ "Plossl 32", "32", "52" }));
    }
}

// One row for each telescope mode. The messages are written out in full, so this test also fails
// if the wording shown in the dialog changes.
void TestSettingsDialog::telescopeTheRecordCannotHoldIsRefused_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("aperture_2000_mm")
        << QStringList { "Big Dobson", "L", "2000", "8000", "", "" }
        << "Field \"Aperture diameter(mm)\" must be above 0 and at most 999 mm (the ICQ record "
           "holds at most 99.9 cm), not \"2000\".";
    QTest::newRow("zoom_not_whole")
        << QStringList { "Zoom bino", "B", "50", "", "7.5", "6" }
        << "Field \"Zoom if fixed (optional)\" must be a whole number from 1 to 999, not \"7.5\".";
}

// Refused where it is typed, not at "Process obs." after all the measuring.
void TestSettingsDialog::telescopeTheRecordCannotHoldIsRefused()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    SettingsTab tab("telescope", &items["telescope"]);
    // Index 4 is the fixed zoom. A row that gives one needs the fixed-zoom mode; the other row
    // stays in the mode the form opened with.
    if (!typed[4].isEmpty())
        tab.FDisabler();
    Fill(&tab, typed);
    tab.button_click_save();
    QCOMPARE(Titles(shown), QStringList { "Input error" });
    QCOMPARE(Messages(shown), QStringList { message });
    QVERIFY(!work.exists("config-files/telescope.dat"));
    // Index 2 is the aperture: the stored 200 mm must survive the refused input.
    QCOMPARE(items["telescope"].first().value(2), QString("200"));
}

void TestSettingsDialog::fieldsSayTheirUnits()
{
    auto items = Items();
    SettingsTab camera("camera", &items["camera"]);
    // The micro sign is written as an escape to keep the character unmistakable. It is U+00B5; a
    // tooltip with the similar Greek letter mu would not match.
    QVERIFY(camera.fields[6]->toolTip().contains(QString::fromUtf8("\u00b5m")));
    QVERIFY(camera.fields[7]->toolTip().contains(QString::fromUtf8("\u00b5m")));
    SettingsTab telescope("telescope", &items["telescope"]);
    QVERIFY(telescope.fields[2]->toolTip().contains("millimetres"));
    SettingsTab location("location", &items["location"]);
    // The sign convention is part of the check because a western longitude has to be typed with a
    // minus.
    QVERIFY(location.fields[1]->toolTip().contains("east positive"));
}

void TestSettingsDialog::removeLastLocation()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    SettingsTab tab("location", &items["location"]);
    tab.button_click_remove();
    QCOMPARE(work.read("config-files/location.dat"), QByteArray());
    // Removing the last record empties the file and does not delete it, which the comparison of
    // the content alone would not make plain.
    QVERIFY(work.exists("config-files/location.dat"));
    QCOMPARE(tab.list->count(), 0);
    QCOMPARE(tab.fields[0]->text(), QString("Home")); // the form keeps the removed values
    tab.button_click_remove(); // nothing left: nothing happens
    QVERIFY(shown.messages.isEmpty());
    QVERIFY(items["location"].isEmpty());
}

void TestSettingsDialog::telescopeModes()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    // Steps through the four telescopes in an order that matters, since a record can leave the
    // mode as it was: each step starts from the mode the one before it left.
    SettingsTab tab("telescope", &items["telescope"]);
    // Opening on a record with a focal length: focal-length mode.
    QVERIFY(tab.focalLengthMode());
    QVERIFY(tab.fields[3]->isEnabled());
    QVERIFY(!tab.fields[4]->isEnabled() && !tab.fields[5]->isEnabled());

    tab.list->setCurrentRow(1); // fixed zoom and field
    QVERIFY(!tab.focalLengthMode());
    QVERIFY(!tab.fields[3]->isEnabled());
    QCOMPARE(tab.fields[4]->text(), QString("10"));
    QCOMPARE(tab.fields[5]->text(), QString("5.2"));

    // Coming from the binocular, the form is in fixed-zoom mode. This record has nothing that
    // would decide the mode, so it stays.
    tab.list->setCurrentRow(3); // neither: the mode stays
    QVERIFY(!tab.focalLengthMode());

    tab.list->setCurrentRow(2); // an older 4-field record with a focal length
    QVERIFY(tab.focalLengthMode());
    QCOMPARE(tab.fields[3]->text(), QString("400"));
    // The two fields that the short record lacks are shown as empty.
    QCOMPARE(tab.fields[5]->text(), QString());

    tab.FDisabler();
    tab.list->setCurrentRow(1);
    // The record selected here has both zoom and field, so the save is accepted and only the mode
    // is in question.
    tab.button_click_save(); // saving keeps the mode
    QVERIFY(!tab.focalLengthMode());
    // The form is unchanged since the save, so this adds a "new" record and not a copy of the
    // binocular; with no typed zoom to keep, the mode changes.
    tab.button_click_add(); // adding switches to focal-length mode
    QVERIFY(tab.focalLengthMode());

    // A 4-field record saved in full width.
    tab.list->setCurrentRow(2);
    tab.button_click_save();
    // Saving fills the record up to six fields with empty ones, although the user changed nothing
    // in it.
    QCOMPARE(items["telescope"].at(2), QStringList({ "Old", "R", "80", "400", "", "" }));
    QVERIFY(shown.messages.isEmpty());
}

void TestSettingsDialog::telescopeModesByClicking()
{
    TempWorkDir work;
    auto items = Items();
    SettingsTab tab("telescope", &items["telescope"]);
    // The tests with clicks and keys show the tab first and wait for its window, so that the
    // events reach widgets that are really on screen.
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.focalLengthMode());
    // Clicking into the (disabled) zoom field switches to fixed-zoom mode.
    QTest::mouseClick(tab.fields[4], Qt::LeftButton);
    QVERIFY(!tab.focalLengthMode());
    QVERIFY(tab.fields[4]->isEnabled());
    // Changing the mode empties the field that no longer applies, so the focal length of 1000 is
    // gone from the form.
    QCOMPARE(tab.fields[3]->text(), QString());
    // A key released in the focal-length field switches back.
    tab.fields[3]->setFocus();
    QTest::keyClick(tab.fields[3], Qt::Key_5);
    QVERIFY(tab.focalLengthMode());
    QVERIFY(!tab.fields[4]->isEnabled());
}

// The type is not typed but chosen: clicking the code field opens the selector, and its Ok puts
// the new code into the field.
void TestSettingsDialog::telescopeTypeSelector()
{
    TempWorkDir work;
    auto items = Items();
    SettingsTab tab("telescope", &items["telescope"]);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QStringList seen;
    // Has to be in place before the click, because the selector is modal and the click does not
    // return until something has closed it.
    ModalWatch watch(AnswerSelector("Refractor", true, &seen));
    QTest::mouseClick(tab.fields[1], Qt::LeftButton);
    QCOMPARE(watch.seen, QStringList { "Selector" });
    // The selector opens on the description that belongs to the record's present code, L, and the
    // answer then moves it to R.
    QCOMPARE(seen, QStringList({ "Telescope type selector", "Newtonian reflector", "L" }));
    QCOMPARE(tab.fields[1]->text(), QString("R"));
}

void TestSettingsDialog::cameraSelectorUnknownCode()
{
    TempWorkDir work;
    auto items = Items();
    SettingsTab tab("camera", &items["camera"]);
    // A code that is not in the camera table. The selector opens on "unknown" and shows the code
    // as it is.
    tab.fields[1]->setText("FLD");
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QStringList seen;
    // With no description to choose, Ok is pressed at once; this must hand back the unknown code
    // and leave the camera's name alone.
    ModalWatch watch(AnswerSelector(QString(), true, &seen));
    QTest::mouseClick(tab.fields[1], Qt::LeftButton);
    QCOMPARE(seen, QStringList({ "Camera name selector", "unknown", "FLD" }));
    QCOMPARE(tab.fields[1]->text(), QString("FLD"));
    QCOMPARE(tab.fields[0]->text(), QString("ST-8"));
}

void TestSettingsDialog::cameraSelectorFillsNewName()
{
    TempWorkDir work;
    auto items = Items();
    SettingsTab tab("camera", &items["camera"]);
    // Adds a record with the placeholder name "new". Choosing a manufacturer then fills in the
    // code and replaces that name with the description.
    tab.button_click_add();
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    ModalWatch watch(AnswerSelector("Finger Lakes Instrumentation", true));
    QTest::mouseClick(tab.fields[1], Qt::LeftButton);
    QCOMPARE(tab.fields[1]->text(), QString("FL9"));
    QCOMPARE(tab.fields[0]->text(), QString("Finger Lakes Instrumentation"));
}

void TestSettingsDialog::chipSelectorStoresDescriptionWithoutComma()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    SettingsTab tab("camera", &items["camera"]);
    // Name and code of the chip are emptied first, so that what stands there afterwards can only
    // have come from the selector.
    tab.fields[2]->clear();
    tab.fields[3]->clear();
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // The table already holds the description without its comma; the copy
    // into the record keeps it that way.
    const auto description = DescriptionForCode(CCDChips(), "TK1");
    // The first half guards the second: the description must have been found before it can be
    // searched for a comma.
    QVERIFY(description && !description->contains(','));
    ModalWatch watch(AnswerSelector(*description, true));
    QTest::mouseClick(tab.fields[3], Qt::LeftButton);
    QCOMPARE(tab.fields[3]->text(), QString("TK1"));
    QCOMPARE(tab.fields[2]->text(), QString("thinned TK1024 - Tektronik 1K 1024x1024"));
    tab.button_click_save();
    QVERIFY(shown.messages.isEmpty());
    // With a comma in the description the record would have ten fields instead of nine, and all
    // values from the chip code on would move one place.
    QCOMPARE(work.read("config-files/camera.dat"),
        QByteArray("ST-8,ST8,thinned TK1024 - Tektronik 1K 1024x1024,TK1,1024,1024,9,9,\n"));
}

void TestSettingsDialog::selectorClosedWithoutOk()
{
    Selector selector("Camera name", Cameras(), "ST8");
    QCOMPARE(selector.list->currentText(), QString("SBIG ST-8"));
    ModalWatch watch(AnswerSelector("QHY-6", false));
    // QHY-6 is chosen but the selector is then closed without Ok. The code stays the one it was
    // opened with, and the name stays empty since no choice was confirmed.
    selector.exec();
    QCOMPARE(selector.telcode, QString("ST8"));
    QCOMPARE(selector.telname, QString());
}

void TestSettingsDialog::selectorOrder()
{
    const QStringList order = SelectorOrder(CCDChips());
    QCOMPARE(order.size(), 32);
    // Digits sort before letters, so a size comes first.
    QCOMPARE(order.first(), QString("2048x2048 EEV 42-40"));
    // Case is ignored: "thinned ..." follows "TH7883CDA".
    QCOMPARE(order.last(), QString("thinned TK1024 - Tektronik 1K 1024x1024"));
    QVERIFY(order.indexOf("KAF-0261E") < order.indexOf("Kodak KAF-1301E"));
    // Without a code nothing is selected, index -1. This differs from a code that is merely
    // missing in the table, for which the selector shows "unknown".
    Selector empty("Telescope type", Telescopes(), QString());
    QCOMPARE(empty.list->count(), 22);
    QCOMPARE(empty.list->currentIndex(), -1);
    QCOMPARE(empty.codeField->text(), QString());
}

void TestSettingsDialog::restoreDefaultsThenCancel()
{
    TempWorkDir work;
    auto items = Items();
    QStringList defaults = kDefaults;
    // These three differ from the standard values, so that the restore has something to change and
    // Cancel has something to keep.
    defaults[3] = "50000";
    defaults[10] = "2";
    defaults[12] = "2";
    TabDialog dialog(kObserver, defaults, &items);
    QCOMPARE(dialog.filters->currentIndex(), 2);
    QVERIFY(dialog.showRequest->isChecked());
    dialog.restoreButton->click();
    QCOMPARE(dialog.defaultFields[0]->text(), QString("60000"));
    QCOMPARE(dialog.defaultFields[5]->text(), QString("0"));
    // Restore uses the program's own standard values, not those the dialog was opened with: index
    // 9 was "0" on opening, yet the corrections list goes to 3.
    QCOMPARE(dialog.corrections->currentIndex(), 3);
    QCOMPARE(dialog.filters->currentIndex(), 0);
    QVERIFY(!dialog.showRequest->isChecked());
    dialog.observerFields[1]->setText("Ann");
    dialog.cancelButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Neither the restored values nor the edited first name may get into the results after Cancel.
    // Both lists are still those passed to the dialog, including the filter 2.
    QCOMPARE(dialog.observer, kObserver);
    QCOMPARE(dialog.defaults, defaults);
}

void TestSettingsDialog::okCollectsObserverAndDefaults()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    TabDialog dialog(kObserver, kDefaults, &items);
    dialog.observerFields[0]->setText("XYZ01");
    // Comes before the two choices below, since a restore sets the filter back to 0 and would undo
    // the first of them.
    dialog.restoreButton->click();
    dialog.filters->setCurrentIndex(7);
    dialog.cometPosition->setChecked(true);
    dialog.okButton->click();
    QVERIFY(shown.messages.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.observer, QStringList({ "XYZ01", "Bob", "Smith" }));
    // The first three values pass through untouched. Index 9 is the 3 set by the restore, index 10
    // the chosen filter 7, index 11 is "2" for the checked box and index 12 "0" for the unchecked
    // one.
    QCOMPARE(dialog.defaults,
        QStringList({ "5", "2", "1", "60000", "3", "2", "7", "100", "0", "3", "7", "2", "0" }));
}

void TestSettingsDialog::okRefusesEmptyObserverField()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    TabDialog dialog(kObserver, kDefaults, &items);
    // A dialog that was never shown is not visible either, so only after this does the check of
    // isVisible below prove that Ok left it open.
    dialog.show();
    dialog.observerFields[2]->clear();
    dialog.okButton->click();
    QCOMPARE(Titles(shown), QStringList { "Input error" });
    QCOMPARE(Messages(shown), QStringList { "Fill all required fields!" });
    QVERIFY(dialog.isVisible());
    // The results are taken over only when Ok succeeds, so the emptied name is still "Smith" here.
    QCOMPARE(dialog.observer, kObserver);
}

void TestSettingsDialog::okRefusesSeparators()
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    TabDialog dialog(kObserver, kDefaults, &items);
    dialog.show();
    dialog.observerFields[1]->setText("Ann;Marie");
    dialog.okButton->click();
    // The first mistake is corrected before the second is made, so each press of Ok has one thing
    // to report and the messages come in this order.
    dialog.observerFields[1]->setText("Ann");
    // Here the comma is reported as a separator, not as a bad number, which is the other way round
    // from the longitude on the Locations tab.
    dialog.defaultFields[4]->setText("1,5");
    dialog.okButton->click();
    QCOMPARE(Messages(shown),
        QStringList({ "Field \"First name\" must not contain \",\" or \";\"!",
            "Field \"ACF cut (% above average)\" must not contain \",\" or \";\"!" }));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.observer, kObserver);
}

void TestSettingsDialog::okRefusesDefaultsThatAreNoNumbers_data()
{
    QTest::addColumn<int>("field"); // index into defaultFields
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    // The rows spread over several fields to show that the number test is not tied to one of them.
    // It asks only for a number: a decimal and a negative value pass, while an empty text, a blank
    // and a number with a unit do not.
    QTest::newRow("word") << 0 << "abc" << false;
    QTest::newRow("empty") << 1 << "" << false;
    QTest::newRow("blank") << 2 << " " << false;
    QTest::newRow("unit") << 5 << "2deg" << false;
    QTest::newRow("decimal") << 5 << "2.5" << true;
    QTest::newRow("negative") << 3 << "-1" << true;
}

void TestSettingsDialog::okRefusesDefaultsThatAreNoNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    TempWorkDir work;
    QDir().mkpath("config-files");
    ScriptedDialogs shown;
    auto items = Items();
    TabDialog dialog(kObserver, kDefaults, &items);
    dialog.show();
    dialog.defaultFields[field]->setText(value);
    dialog.okButton->click();
    if (accepted) {
        QVERIFY(shown.messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The text fields start at index 3 of the defaults: the decimal typed into field 5 is
        // found at index 8, as "2.5" and not rounded.
        QCOMPARE(dialog.defaults.at(3 + field), value);
        return;
    }
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].type, 1);
    QCOMPARE(shown.messages[0].title, QString("Input error"));
    QCOMPARE(shown.messages[0].message, QString("Input is not digit!"));
    // In the order of defaultFields, so that the row's index picks the label the message must
    // name.
    const QStringList labels { "Afrho max radius (km)", "Starting radius (px)", "Radius steps (px)",
        "ACF ignore radius (px)", "ACF cut (% above average)",
        "Max field of Vizier request (deg.)" };
    // The field is named in the informative part here, apart from the main text. On the equipment
    // tabs both stand in one message.
    QCOMPARE(shown.messages[0].informative,
        QString("Field \"%1\" must hold a number.").arg(labels.at(field)));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.defaults, kDefaults);
}

void TestSettingsDialog::returnInAFieldPressesNoButton()
{
    TempWorkDir work;
    ScriptedDialogs shown;
    auto items = Items();
    TabDialog dialog(kObserver, kDefaults, &items);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Brings the Locations page to the front, as a field on a hidden page would not get the focus.
    dialog.tabs->setCurrentIndex(1);
    dialog.locations->fields[0]->setFocus();
    // In a Qt dialog, Return in a line edit can press a default button. Ok would close the dialog
    // and Add would make a second location, so the checks below look for both.
    QTest::keyClick(dialog.locations->fields[0], Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.locations->list->count(), 1);
    QVERIFY(shown.messages.isEmpty());
}

void TestSettingsDialog::returnClosingSelectorDoesNotReopenIt()
{
    TempWorkDir work;
    auto items = Items();
    SettingsTab tab("telescope", &items["telescope"]);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // AnswerSelector is not used here because it clicks Ok with the mouse. This test needs the
    // selector closed by the press of a key whose release is still to come.
    ModalWatch watch([](QWidget* modal) {
        auto* selector = qobject_cast<Selector*>(modal);
        QVERIFY(selector);
        selector->list->setCurrentIndex(selector->list->findText("Refractor"));
        emit selector->list->activated(selector->list->currentIndex());
        QTest::keyPress(selector, Qt::Key_Return); // the default button: Ok
    });
    QTest::mouseClick(tab.fields[1], Qt::LeftButton);
    QCOMPARE(tab.fields[1]->text(), QString("R"));
    // The Return key is released over the field the selector was opened from.
    QTest::keyRelease(tab.fields[1], Qt::Key_Return);
    // Gives the event loop time to open a second selector, so that the comparison below would see
    // it.
    QTest::qWait(50);
    QCOMPARE(watch.seen, QStringList { "Selector" });
}

QTEST_MAIN(TestSettingsDialog)
#include "test_settingsdialog.moc"
