// The comparison-star dialog in its visual and CCD forms.
#include "observation/gui/stardialog.h"

#include "ephemeris/ephem.h"
#include "support/scripteddialogs.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Checks StarDialog, which edits a list of comparison stars, in its visual form with Argelander
// degrees and its CCD form with relative magnitudes and a comet entry. The helpers build star
// records and open a dialog on them; a test then changes fields, clicks a button and compares
// result() with what went in. That result stays equal to the given records until a save passes its
// checks or Clear empties it. Tests that expect messages create ScriptedDialogs before the click,
// and those that choose a season work in a temporary folder, because the comet altitude is looked
// up in a catalogue there.
RefStar Pick(double degree, double mag, QString alt, QString flag = "o")
{
    return RefStar { .flag = flag,
        .value = degree,
        .mag = mag,
        .bv = "0.65",
        .alt = alt,
        .designation = "TYC 1-2-1",
        .source = {} };
}

// Fills source, designation and identity with real text, so that the CCD save test can tell which
// of them survive a save and which are dropped.
RefStar Measured(double value, double mag, QString flag = "o")
{
    return RefStar { .flag = flag,
        .value = value,
        .mag = mag,
        .bv = "0.7",
        .alt = "41.20",
        .designation = "150.1,20.2",
        .source = "APASS V mag",
        .identity = "10.5,20.5" };
}

// The flag "c" marks the comet. It has no catalogue magnitude, so mag is 0 and only its measured
// value, altitude and source matter.
RefStar Comet(double value)
{
    return RefStar { .flag = "c",
        .value = value,
        .mag = 0,
        .bv = {},
        .alt = "38.5",
        .designation = {},
        .source = "APASS V mag" };
}

// An empty first argument selects the visual form. The caller owns the returned dialog, and the
// tests hold it in a unique_ptr. The date, time and position are repeated in
// cometAltitudeByExactDesignation(), so change them in both places.
StarDialog* Visual(const RefStars& records)
{
    return new StarDialog(QString(), 0, "C/2012 S1", "2013/11/20", "05:00", "No Extinction", 14.5,
        46.0, 300, records);
}

// Differs from Visual() only in the first argument, so any difference between the forms comes from
// that and from the records.
StarDialog* Ccd(const RefStars& records)
{
    return new StarDialog(
        "ccd", 0, "C/2012 S1", "2013/11/20", "05:00", "No Extinction", 14.5, 46.0, 300, records);
}

// Picks a season the way a user would. A failed QVERIFY here leaves only this helper, and the
// calling test goes on, though already marked as failed.
void Choose(StarDialog* dialog, const QString& season)
{
    const int index = dialog->extinctionBox->findText(season);
    QVERIFY(index >= 0);
    dialog->extinctionBox->setCurrentIndex(index);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // sent by hand. It also goes out when the index stays the same, which lets a test choose the
    // season already shown.
    emit dialog->extinctionBox->activated(index);
}

// Gathers the text of every label at any depth and in no promised order, so callers only ask
// whether a text is in it. Some headings begin with a space, which is part of the match.
QStringList Headers(QWidget* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

// Each slot opens its own dialogs, so the tests can run singly or in any order.
class TestStarDialog : public QObject {
    Q_OBJECT
private slots:
    void visualRowsAndUnchangedSave();
    void missingValues_data();
    void missingValues();
    void emptyAltitudeWithoutExtinctionSaves();
    void notANumberInExcludedRow();
    void degreeBeyond99Refused();
    void clearCancelAndClose();
    void noRecords();
    void seasonMakesAltitudesEditable();
    void cometAltitudeByExactDesignation();
    void ccdRowsDeviationAndCometFirst();
    void ccdCometEmptiedGivesNoCometRecord();
    void ccdCometNotANumber();
    void ccdUpdateDeviations();
    void grabBothForms();
};

void TestStarDialog::visualRowsAndUnchangedSave()
{
    ScriptedDialogs shown;
    std::unique_ptr<StarDialog> dialog(
        Visual({ Pick(-1, 9.5, "40.12"), Pick(0.5, 10.2, "41", "x"), Pick(2, 11.0, "42.5") }));
    QCOMPARE(dialog->windowTitle(), QString("Insert stars"));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog->rows().size(), 3);
    QVERIFY(dialog->rows()[0].used->isChecked());
    // The flag "x" excludes a star, which shows as an unticked box. Labels count from 1, so
    // rows()[1] is "Star nr. 2".
    QVERIFY(!dialog->rows()[1].used->isChecked());
    QCOMPARE(dialog->rows()[1].used->text(), QString("Star nr. 2"));
    QCOMPARE(dialog->rows()[0].value->text(), QString("-1.0"));
    QCOMPARE(dialog->rows()[0].mag->text(), QString("9.5"));
    QCOMPARE(dialog->rows()[0].alt->text(), QString("40.12"));
    QCOMPARE(dialog->rows()[0].value->width(), 100);
    QVERIFY(dialog->rows()[0].deviation == nullptr);
    const QStringList headers = Headers(dialog.get());
    QVERIFY(headers.contains(" Argelander deg."));
    QVERIFY(!headers.contains("Deviation"));
    QVERIFY(dialog->updateButton == nullptr);
    QVERIFY(!dialog->rows()[0].alt->isReadOnly()); // editable at the start

    dialog->saveButton->click();
    QVERIFY(shown.messages.isEmpty());
    // The class name is needed because StarDialog has its own result() returning the stars, which
    // hides the accept code of QDialog.
    QCOMPARE(dialog->QDialog::result(), int(QDialog::Accepted));
    const RefStars got = dialog->result();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].flag, QString("o"));
    // An excluded star is still returned with its flag, so a save does not shorten the list.
    QCOMPARE(got[1].flag, QString("x"));
    QCOMPARE(got[2].flag, QString("o"));
    // The records went in with a designation, but it does not come back after a save even when
    // nothing was edited. The colour index has no such loss.
    for (const RefStar& star : got) {
        QCOMPARE(star.designation, QString());
        QCOMPARE(star.identity, QString());
        QCOMPARE(star.bv, QString("0.65"));
    }
    QCOMPARE(got[1].value, 0.5);
    QCOMPARE(got[2].mag, 11.0);
    QCOMPARE(got[2].alt, QString("42.5"));
}

void TestStarDialog::missingValues_data()
{
    QTest::addColumn<QString>("season");
    QTest::addColumn<int>("emptyColumn"); // 1 value, 2 magnitude, 4 altitude
    QTest::addColumn<QString>("detail");
    // Altitude counts as required only when a season is chosen, so the message names two columns
    // without extinction and three with it.
    const QString two = "* Required value (Argelander degree, Magnitude) is missing for one or "
                        "more stars\n";
    const QString three = "* Required value (Argelander degree, Magnitude, Altitude) is missing "
                          "for one or more stars\n";
    QTest::newRow("magnitude without extinction") << "No Extinction" << 2 << two;
    QTest::newRow("degree without extinction") << "No Extinction" << 1 << two;
    QTest::newRow("magnitude in winter") << "Winter" << 2 << three;
    QTest::newRow("altitude in summer") << "Summer" << 4 << three;
}

void TestStarDialog::missingValues()
{
    QFETCH(QString, season);
    QFETCH(int, emptyColumn);
    QFETCH(QString, detail);
    ScriptedDialogs shown;
    TempWorkDir work; // no catalogue: the comet altitude stays empty
    const RefStars given { Pick(-1, 9.5, "40"), Pick(2, 11.0, "42") };
    std::unique_ptr<StarDialog> dialog(Visual(given));
    // The season comes first, then one field of the second star is emptied. That star is in use,
    // and all other required fields stay filled, so exactly one error is due.
    Choose(dialog.get(), season);
    const StarDialog::Row& row = dialog->rows()[1];
    (emptyColumn == 1 ? row.value : emptyColumn == 2 ? row.mag : row.alt)->clear();
    dialog->saveButton->click();
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(shown.messages[0].type, 1);
    QCOMPARE(shown.messages[0].title, QString("Errors were encountered"));
    QCOMPARE(shown.messages[0].message, QString("1 errors occured: "));
    QCOMPARE(shown.messages[0].informative, QString("Input error\n"));
    QCOMPARE(shown.messages[0].detailed, detail);
    // The dialog stays open with its entries.
    QCOMPARE(dialog->QDialog::result(), int(QDialog::Rejected));
    // Rejected is also the code of a dialog that has not been closed yet, so the check above
    // proves only that the save was not accepted. The unchanged records show that nothing was
    // stored halfway.
    QCOMPARE(dialog->result(), given);
    QCOMPARE(dialog->rows()[0].value->text(), QString("-1.0"));
}

void TestStarDialog::emptyAltitudeWithoutExtinctionSaves()
{
    ScriptedDialogs shown;
    // The dialog opens with "No Extinction", where the altitude plays no part, so empty altitudes
    // pass and come back empty.
    std::unique_ptr<StarDialog> dialog(Visual({ Pick(-1, 9.5, ""), Pick(2, 11.0, "") }));
    dialog->saveButton->click();
    QVERIFY(shown.messages.isEmpty());
    QCOMPARE(dialog->result().size(), 2);
    QCOMPARE(dialog->result()[0].alt, QString());
}

void TestStarDialog::notANumberInExcludedRow()
{
    ScriptedDialogs shown;
    const RefStars given { Pick(-1, 9.5, "40"), Pick(1, 10.0, "40", "x"), Pick(2, 11.0, "42") };
    std::unique_ptr<StarDialog> dialog(Visual(given));
    // The second star is excluded, yet its text must still be a number, because the save returns
    // excluded stars too.
    dialog->rows()[1].mag->setText("ten");
    dialog->saveButton->click();
    QCOMPARE(shown.titles(), QStringList { "Input error" });
    QCOMPARE(shown.messages[0].message,
        QString("Star nr. 2: \"ten\" in the Star magnitude column is not a number."));
    // One bad field blocks the whole save: the two valid rows are not taken over either.
    QCOMPARE(dialog->result(), given);
    QCOMPARE(dialog->QDialog::result(), int(QDialog::Rejected));

    // The first mistake is mended before the next is made, so the second message can only come
    // from the decimal comma. "1,5" is refused and not read as 1.5 or 15.
    dialog->rows()[1].mag->setText("10");
    dialog->rows()[0].value->setText("1,5");
    dialog->saveButton->click();
    QCOMPARE(shown.messages.size(), 2);
    QVERIFY(shown.messages[1].message.startsWith("Star nr. 1: \"1,5\" in the Argelander deg."));
}

void TestStarDialog::degreeBeyond99Refused()
{
    ScriptedDialogs shown;
    std::unique_ptr<StarDialog> dialog(Visual({ Pick(-1, 9.5, "40"), Pick(2, 11.0, "42") }));
    // 150 is a proper number, so it passes the number check and is stopped by the range check
    // alone.
    dialog->rows()[1].value->setText("150");
    dialog->saveButton->click();
    QCOMPARE(shown.titles(), QStringList { "Input error" });
    QVERIFY(shown.messages[0].message.contains("from -99 to 99"));
}

void TestStarDialog::clearCancelAndClose()
{
    ScriptedDialogs shown;
    const RefStars given { Pick(-1, 9.5, "40"), Pick(2, 11.0, "42") };
    {
        std::unique_ptr<StarDialog> dialog(Visual(given));
        // Clear closes the dialog as accepted with an empty list, so a caller can tell it from a
        // cancel, which hands back the old stars.
        dialog->clearButton->click();
        QVERIFY(dialog->result().isEmpty());
        QCOMPARE(dialog->QDialog::result(), int(QDialog::Accepted));
    }
    {
        std::unique_ptr<StarDialog> dialog(Visual(given));
        // The edit is made so that cancelling has something to discard. The given -1 must come
        // back, not the typed -3.
        dialog->rows()[0].value->setText("-3");
        dialog->cancelButton->click();
        QCOMPARE(dialog->result(), given);
    }
    {
        std::unique_ptr<StarDialog> dialog(Visual(given));
        dialog->show();
        dialog->rows()[0].used->setChecked(false);
        // Closing the window counts as a cancel: the star unticked just before is still marked as
        // used in the result.
        dialog->close(); // by the window frame
        QCOMPARE(dialog->result(), given);
    }
    QVERIFY(shown.messages.isEmpty());
}

void TestStarDialog::noRecords()
{
    ScriptedDialogs shown;
    // With no stars there is no first record to take the source from, so that field is empty. The
    // headings still appear, and saving is accepted with an empty list.
    std::unique_ptr<StarDialog> dialog(Visual({}));
    QCOMPARE(dialog->rows().size(), 0);
    QCOMPARE(dialog->sourceField->text(), QString());
    QVERIFY(Headers(dialog.get()).contains(" Star nr."));
    dialog->saveButton->click();
    QVERIFY(dialog->result().isEmpty());
    QCOMPARE(dialog->QDialog::result(), int(QDialog::Accepted));
}

void TestStarDialog::seasonMakesAltitudesEditable()
{
    TempWorkDir work;
    std::unique_ptr<StarDialog> dialog(Visual({ Pick(-1, 9.5, "40"), Pick(2, 11.0, "42") }));
    // isHidden() is used because the dialog is never shown here. isVisible() would be false for
    // every child and prove nothing.
    QVERIFY(dialog->cometAltitude->isHidden());
    Choose(dialog.get(), "No Extinction");
    // Choosing "No Extinction" locks the altitudes, although they are editable when the dialog
    // opens with that same setting. Only a choice triggers the lock.
    QVERIFY(dialog->rows()[0].alt->isReadOnly());
    Choose(dialog.get(), "Spring/Autumn");
    QVERIFY(!dialog->rows()[0].alt->isReadOnly());
    QVERIFY(!dialog->cometAltitude->isHidden());
    // The altitude of the comet is computed, so it stays read-only even when those of the stars
    // can be edited.
    QVERIFY(dialog->cometAltitude->isReadOnly());
    QCOMPARE(dialog->cometAltitude->text(), QString()); // no catalogue here
    Choose(dialog.get(), "No Extinction");
    QVERIFY(dialog->cometAltitude->isHidden());
}

void TestStarDialog::cometAltitudeByExactDesignation()
{
    TempWorkDir work;
    const QByteArray ison
        = "    CK12S010  2013 11 28.0018  0.014253  1.000003  345.1227  297.0184   "
          "58.4702  20260103   8.5  3.2  C/2012 S1 (ISON)                        "
          "                 MPEC 2025-W75\n";
    // A comet whose designation starts with the same text, listed after it.
    const QByteArray other
        = "    CK12S100  2014 06 10.0000  1.500000  0.990000  100.0000  120.0000   "
          "20.0000  20260103  10.0  4.0  C/2012 S10 (Later)                      "
          "                 MPEC 2025-W75\n";
    // Both lines contain the text "C/2012 S1", once whole and once as the start of "C/2012 S10". A
    // search by prefix that keeps the last match would take the wrong comet.
    work.write("config-files/Elements.txt", ison + other);
    ephem expected;
    expected.readdb(QString::fromLatin1(ison));
    expected.compute("2013/11/20", "05:00", { "comet", "extend" }, 14.5, 46.0);
    ephem wrong;
    wrong.readdb(QString::fromLatin1(other));
    wrong.compute("2013/11/20", "05:00", { "comet", "extend" }, 14.5, 46.0);
    // Guards the test itself: if both comets stood at nearly the same height, the final comparison
    // could pass with the wrong one.
    QVERIFY(std::abs(expected.alt - wrong.alt) > 1.0);

    std::unique_ptr<StarDialog> dialog(Visual({ Pick(-1, 9.5, "40"), Pick(2, 11.0, "42") }));
    Choose(dialog.get(), "Winter");
    // The field shows two decimals, so the expected value is rounded in the same way: 12.3456
    // would become 1235 / 100 = 12.35.
    QCOMPARE(dialog->cometAltitude->text().toDouble(), std::round(expected.alt * 100) / 100);
}

void TestStarDialog::ccdRowsDeviationAndCometFirst()
{
    ScriptedDialogs shown;
    // Offsets -16.0 and -16.2: the mean offset is -16.10.
    std::unique_ptr<StarDialog> dialog(
        Ccd({ Comet(-3.2145), Measured(-5.00, 11.00), Measured(-4.80, 11.40) }));
    // Three records give two rows, because the comet goes into its own fields and is not counted
    // among the stars.
    QCOMPARE(dialog->rows().size(), 2);
    QVERIFY(dialog->isCcd());
    QVERIFY(Headers(dialog.get()).contains(" Relative mag."));
    QVERIFY(Headers(dialog.get()).contains("Deviation"));
    QVERIFY(Headers(dialog.get()).contains("Comet"));
    QCOMPARE(dialog->sourceField->text(), QString("APASS V mag"));
    // An offset is the relative magnitude minus the catalogue one, and the deviation is the mean
    // offset minus that of the star: -16.10 + 16.00 = -0.10 for the first and -16.10 + 16.20 =
    // 0.10 for the second.
    QCOMPARE(dialog->rows()[0].deviation->text(), QString("-0.10 mag"));
    QCOMPARE(dialog->rows()[1].deviation->text(), QString("0.10 mag"));
    QVERIFY(dialog->rows()[0].deviation->isReadOnly());
    QCOMPARE(dialog->cometValue->text(), QString("-3.2145"));
    QCOMPARE(dialog->cometAlt->text(), QString("38.5"));
    QVERIFY(dialog->cometAlt->isReadOnly());
    QVERIFY(dialog->updateButton != nullptr);

    dialog->saveButton->click();
    QVERIFY(shown.messages.isEmpty());
    const RefStars got = dialog->result();
    // The comet is put back as the first record with its flag and a magnitude of 0, so the stars
    // start at index 1.
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].flag, QString("c"));
    QCOMPARE(got[0].value, -3.2145);
    QCOMPARE(got[0].mag, 0.0);
    QCOMPARE(got[0].alt, QString("38.5"));
    QCOMPARE(got[0].source, QString("APASS V mag"));
    QCOMPARE(got[1].flag, QString("o"));
    QCOMPARE(got[1].value, -5.0);
    QCOMPARE(got[1].designation, QString()); // position and identity are lost
    QCOMPARE(got[1].identity, QString());
    QCOMPARE(got[2].source, QString("APASS V mag"));
}

void TestStarDialog::ccdCometEmptiedGivesNoCometRecord()
{
    ScriptedDialogs shown;
    std::unique_ptr<StarDialog> dialog(
        Ccd({ Comet(-3.2), Measured(-5.00, 11.00), Measured(-4.80, 11.40) }));
    // An empty value means that there is no comet measurement, so no "c" record is written, even
    // though its altitude field is still filled.
    dialog->cometValue->clear();
    dialog->saveButton->click();
    QCOMPARE(dialog->result().size(), 2);
    QCOMPARE(dialog->result()[0].flag, QString("o"));
}

void TestStarDialog::ccdCometNotANumber()
{
    ScriptedDialogs shown;
    std::unique_ptr<StarDialog> dialog(Ccd({ Comet(-3.2), Measured(-5.00, 11.00) }));
    // Unlike an empty field, text that is no number is an error. The message says "Comet", since
    // this field has no star number.
    dialog->cometValue->setText("bright");
    dialog->saveButton->click();
    QCOMPARE(shown.titles(), QStringList { "Input error" });
    QVERIFY(shown.messages[0].message.startsWith("Comet: \"bright\""));
}

void TestStarDialog::ccdUpdateDeviations()
{
    std::unique_ptr<StarDialog> dialog(Ccd({ Comet(-3.2), Measured(-5.00, 11.00),
        Measured(-4.80, 11.40), Measured(-4.0, 12.0, "x") }));
    QCOMPARE(dialog->rows()[2].deviation->text(), QString()); // excluded: none shown
    // Swaps which stars are used. The third has -4.0 - 12.0 = -16.0, the same offset as the first,
    // so both deviations must fall to zero if the excluded second star is left out of the mean.
    dialog->rows()[1].used->setChecked(false);
    dialog->rows()[2].used->setChecked(true);
    dialog->updateButton->click();
    // Used now: offsets -16.0 and -16.0, mean -16.0.
    QCOMPARE(dialog->rows()[0].deviation->text(), QString("0.00 mag"));
    QCOMPARE(dialog->rows()[1].deviation->text(), QString());
    QCOMPARE(dialog->rows()[2].deviation->text(), QString("0.00 mag"));
    QCOMPARE(dialog->QDialog::result(), int(QDialog::Rejected)); // stays open
}

void TestStarDialog::grabBothForms()
{
    TempWorkDir work;
    std::unique_ptr<StarDialog> visual(
        Visual({ Pick(-1, 9.5, "40.12"), Pick(0.5, 10.2, "41", "x"), Pick(2, 11.0, "42.5") }));
    // A season is chosen so that the picture includes the comet altitude field, which is hidden
    // without extinction. No catalogue is in the folder, so the field appears empty.
    Choose(visual.get(), "Winter");
    visual->show();
    QVERIFY(QTest::qWaitForWindowExposed(visual.get()));
    SaveShot(*visual, "observation/stardialog_visual.png");
    std::unique_ptr<StarDialog> ccd(
        Ccd({ Comet(-3.2145), Measured(-5.00, 11.00), Measured(-4.80, 11.40) }));
    ccd->show();
    QVERIFY(QTest::qWaitForWindowExposed(ccd.get()));
    SaveShot(*ccd, "observation/stardialog_ccd.png");
}

// Creates the application and runs the slots. The moc output has to follow the class it describes,
// hence the include at the very end.
QTEST_MAIN(TestStarDialog)
#include "test_stardialog.moc"
