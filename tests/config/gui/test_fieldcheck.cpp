// The field checks of the equipment forms and the storable form of code-table
// descriptions.
#include "config/gui/fieldcheck.h"

#include <QtTest>

// Qt Test runs each private slot as a test; equipmentCheck_data is not a test itself but supplies
// the rows for equipmentCheck.
class TestFieldCheck : public QObject {
    Q_OBJECT
private slots:
    void equipmentCheck_data();
    void equipmentCheck();
    void storableDescription();
    void labelsFollowRecordOrder();
};

namespace {
// kRequired and kNotDigit are only the beginnings of messages, completed with the field label by
// required() and notDigit(). The other three are complete, as they concern a combination of fields
// and not a single one.
const QString kRequired = "Fill all required fields!";
const QString kNotDigit = "Input is not digit!";
const QString kNoFocal
    = "Insert either Focal length for normal telescopes or Zoom and FOV for binoculars!";
const QString kZoomWithoutField = "For fixed zoom, you need to insert fixed FOV as well!";
const QString kFieldWithoutZoom = "For fixed FOV, you need to insert fixed Zoom as well!";
// The messages name the field they are about.
QString required(const QString& label)
{
    return kRequired + " Field \"" + label + "\" is empty.";
}
QString notDigit(const QString& label)
{
    return kNotDigit + " Field \"" + label + "\" must hold a number.";
}
// The message repeats the input as it was typed, not as a parsed number, so a case passes the same
// string here as in its field list.
QString apertureRange(const QString& typed)
{
    return "Field \"Aperture diameter(mm)\" must be above 0 and at most 999 mm (the ICQ record "
           "holds at most 99.9 cm), not \""
        + typed + "\".";
}
QString zoomRange(const QString& typed)
{
    return "Field \"Zoom if fixed (optional)\" must be a whole number from 1 to 999, not \"" + typed
        + "\".";
}
} // namespace

// Each row gives a category, the form's texts in record order and the messages expected. An empty
// message list means that the form is accepted. For a telescope the order is name, type, aperture,
// focal length, fixed zoom, fixed field.
void TestFieldCheck::equipmentCheck_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("location west longitude")
        << "location" << QStringList { "Home", "-12.5", "47.5", "120", "1" } << QStringList {};
    QTest::newRow("location comma decimal")
        << "location" << QStringList { "Home", "12,5", "47.5", "120", "1" }
        << QStringList { notDigit("Longitude") };
    QTest::newRow("location empty altitude")
        << "location" << QStringList { "Home", "12.5", "47.5", "", "1" }
        << QStringList { required("Altitude(m)") };
    // The altitude is empty too, but only the longitude is reported: after the first bad field the
    // later ones are not looked at.
    QTest::newRow("location first failure stops the scan")
        << "location" << QStringList { "Home", "east", "47.5", "", "1" }
        << QStringList { notDigit("Longitude") };
    // A sign is allowed in the time offset as well as in the coordinates.
    QTest::newRow("location negative time offset")
        << "location" << QStringList { "Lima", "-77.0", "-12.0", "150", "-5" } << QStringList {};
    QTest::newRow("location separator in name")
        << "location" << QStringList { "Home; garden", "12.5", "47.5", "120", "1" }
        << QStringList { "Field \"Name\" must not contain \",\" or \";\"!" };

    QTest::newRow("telescope focal length")
        << "telescope" << QStringList { "Newton", "L", "200", "1000", "", "" } << QStringList {};
    QTest::newRow("telescope fixed zoom and field")
        << "telescope" << QStringList { "Binocular", "B", "50", "", "10", "5.2" } << QStringList {};
    QTest::newRow("telescope neither focal length nor zoom")
        << "telescope" << QStringList { "Newton", "L", "200", "", "", "" }
        << QStringList { kNoFocal };
    QTest::newRow("telescope zoom without field")
        << "telescope" << QStringList { "Binocular", "B", "50", "", "10", "" }
        << QStringList { kZoomWithoutField };
    QTest::newRow("telescope field without zoom")
        << "telescope" << QStringList { "Binocular", "B", "50", "", "", "5.2" }
        << QStringList { kFieldWithoutZoom };
    // Stopping at the first bad field does not skip the rule about focal length or zoom. That rule
    // is judged separately and adds its own message after the one for the name.
    QTest::newRow("telescope empty name and nothing else: two messages")
        << "telescope" << QStringList { "", "L", "200", "", "", "" }
        << QStringList { required("Name"), kNoFocal };
    QTest::newRow("telescope empty name with focal length")
        << "telescope" << QStringList { "", "L", "200", "1000", "", "" }
        << QStringList { required("Name") };
    // A text that is no number gets the digit message; the range message is for numbers outside
    // the range, as in the next rows.
    QTest::newRow("telescope aperture with unit")
        << "telescope" << QStringList { "Newton", "L", "200mm", "1000", "", "" }
        << QStringList { notDigit("Aperture diameter(mm)") };
    QTest::newRow("telescope aperture too large for the record")
        << "telescope" << QStringList { "Dobson", "L", "2000", "8000", "", "" }
        << QStringList { apertureRange("2000") };
    // 999.5 mm is 99.95 cm, which becomes 100.0 with one decimal and no longer fits the record.
    // The next row, 999.4 mm, is 99.94 cm, becomes 99.9 and is accepted, although the message
    // speaks of 999 mm.
    QTest::newRow("telescope aperture rounding to 100.0 cm")
        << "telescope" << QStringList { "Dobson", "L", "999.5", "8000", "", "" }
        << QStringList { apertureRange("999.5") };
    QTest::newRow("telescope largest aperture of the record")
        << "telescope" << QStringList { "Dobson", "L", "999.4", "8000", "", "" } << QStringList {};
    QTest::newRow("telescope aperture zero")
        << "telescope" << QStringList { "Pinhole", "L", "0", "100", "", "" }
        << QStringList { apertureRange("0") };
    // The fixed zoom has one message for a fraction, a number that is too large and a word; unlike
    // the aperture, it does not use the digit message for "ten".
    QTest::newRow("telescope fixed zoom not whole")
        << "telescope" << QStringList { "Binocular", "B", "50", "", "7.5", "6" }
        << QStringList { zoomRange("7.5") };
    QTest::newRow("telescope fixed zoom too large")
        << "telescope" << QStringList { "Binocular", "B", "50", "", "1000", "6" }
        << QStringList { zoomRange("1000") };
    QTest::newRow("telescope fixed zoom word")
        << "telescope" << QStringList { "Binocular", "B", "50", "", "ten", "6" }
        << QStringList { zoomRange("ten") };
    // The focal length is free text apart from the separators: "1000mm" passes here, while
    // "1000,5" in the next row is refused for its comma.
    QTest::newRow("telescope focal length gets no digit test")
        << "telescope" << QStringList { "Newton", "L", "200", "1000mm", "", "" } << QStringList {};
    QTest::newRow("telescope comma in focal length")
        << "telescope" << QStringList { "Newton", "L", "200", "1000,5", "", "" }
        << QStringList { "Field \"Focl.(mm)\" must not contain \",\" or \";\"!" };

    // The ninth field, the sensitivity peak, is the optional one; the empty chip name in the next
    // row is refused.
    QTest::newRow("camera without peak")
        << "camera"
        << QStringList { "ST-8", "ST8", "KAF-1600", "K16", "1024", "1024", "9", "9", "" }
        << QStringList {};
    QTest::newRow("camera without chip name")
        << "camera" << QStringList { "ST-8", "ST8", "", "K16", "1024", "1024", "9", "9", "" }
        << QStringList { required("Chip name") };
    QTest::newRow("camera pixel size with unit")
        << "camera" << QStringList { "ST-8", "ST8", "KAF", "K16", "1024", "1024", "9um", "9", "" }
        << QStringList { notDigit("Pixel size X") };
    // A comma inside a value would split it into two fields in the comma-separated record, so it
    // is refused even in plain descriptive text.
    QTest::newRow("camera comma in chip name")
        << "camera"
        << QStringList { "Cam", "ST8", "thinned TK1024, Tektronik", "TK1", "1024", "1024", "24",
               "24", "" }
        << QStringList { "Field \"Chip name\" must not contain \",\" or \";\"!" };

    QTest::newRow("eyepiece") << "eyepiece" << QStringList { "Plossl", "25", "52" }
                              << QStringList {};
    // Here the sign makes the input fail the digit test, whereas the location fields accept it:
    // "-50" is refused, "-12.5" as a longitude is not.
    QTest::newRow("eyepiece negative focal length")
        << "eyepiece" << QStringList { "Barlow", "-50", "52" }
        << QStringList { notDigit("Focal length(mm)") };
    QTest::newRow("eyepiece empty field") << "eyepiece" << QStringList { "Plossl", "25", "" }
                                          << QStringList { required("Apparent field") };
}

void TestFieldCheck::equipmentCheck()
{
    QFETCH(QString, category);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, messages);
    // The lists are compared as a whole, so the number and the order of the messages count too.
    QCOMPARE(EquipmentCheck(category, fields), messages);
}

void TestFieldCheck::storableDescription()
{
    // A comma followed by a blank turns into " - ", so the description stays readable.
    QCOMPARE(StorableDescription("thinned TK1024, Tektronik 1K 1024x1024"),
        QString("thinned TK1024 - Tektronik 1K 1024x1024"));
    // Separators without a blank after them each become a single blank.
    QCOMPARE(StorableDescription("a,b;c"), QString("a b c"));
    // A text without separators comes back unchanged, including its trailing blank.
    QCOMPARE(StorableDescription("Coronagraph "), QString("Coronagraph "));
}

// The position of a label is the position of its field in the record, so a changed order here
// would put the wrong field name into the messages.
void TestFieldCheck::labelsFollowRecordOrder()
{
    QCOMPARE(EquipmentLabels("location"),
        QStringList({ "Name", "Longitude", "Latitude", "Altitude(m)", "GMT + " }));
    QCOMPARE(
        EquipmentLabels("eyepiece"), QStringList({ "Name", "Focal length(mm)", "Apparent field" }));
    QCOMPARE(EquipmentLabels("telescope").size(), 6);
    // Nine includes the optional peak, which therefore takes a place in the record even when it is
    // empty.
    QCOMPARE(EquipmentLabels("camera").size(), 9);
    QCOMPARE(EquipmentLabels("camera").last(), QString("Spectral sensitivity peak nm (Optional)"));
}

QTEST_MAIN(TestFieldCheck)
#include "test_fieldcheck.moc"
