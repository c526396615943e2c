// The add-comet dialog against a fake MPC object page.
#include "catalogue/gui/addcomet.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QString kPath = QStringLiteral("/db_search/show_object");
// The form the designation must have in the request: the slash as %2F and the blank as a plus
// sign.
const QString kIsonQuery = QStringLiteral("utf8=%E2%9C%93&object_id=C%2F2012+S1");
// The name begins after 102 characters, so left(102) gives the numbers without name and line end,
// ready for another name. H0 10.0 and n 4.0 equal the defaults of the dialog, which lets a loaded
// and saved comet match this line exactly.
const QByteArray kIsonLine = "              2013 11 28.7419  0.0128562 1.0002668 345.60135 "
                             "295.74065  62.18788 20141209  10.0  4.0  C/2012 S1 (ISON)\n";

QByteArray recordedPage()
{
    QFile file(testData("catalogue/mpc_show_object_C2012S1.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each. Helpers
// stay in the plain private section, because a slot without parameters would be run as a test too.
class TestAddComet : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempWorkDir> work;
    std::unique_ptr<ScriptedDialogs> shown;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<AddComet> dialog;

    // Finds widgets by object name. An unknown name gives a null pointer, which the callers use
    // unchecked, so renaming a widget in the dialog means changing the names here.
    QLineEdit* edit(const char* name) { return dialog->findChild<QLineEdit*>(name); }
    void click(const char* name) { dialog->findChild<QPushButton*>(name)->click(); }
    QComboBox* list() { return dialog->findChild<QComboBox*>("comets"); }
    QStringList listItems()
    {
        QStringList items;
        for (int i = 0; i < list()->count(); ++i)
            items << list()->itemText(i);
        return items;
    }
    // Reads the file from disk again on each call, so the tests see what the dialog has really
    // written.
    QByteArray customFile() { return work->read("config-files/CustomElements.dat"); }
    void writeCustom(const QByteArray& content)
    {
        work->write("config-files/CustomElements.dat", content);
    }
    // Builds a new dialog in place of the old one. Tests that need stored comets in the list write
    // the custom file first and call this again, since init() opened the dialog on an empty file.
    void open() { dialog = std::make_unique<AddComet>(nullptr, AddComet::Start::Build); }
    void load(const QString& destig)
    {
        edit("designation")->setText(destig);
        click("load");
    }
    // The index counts all messages since init(), as the tests never clear them. A failed check
    // returns from this helper only, so the calling test carries on. In the expected messages type
    // 0 goes with success, 1 with errors and 2 with incomplete elements.
    void expectMessage(int index, int type, const QString& title, const QString& text)
    {
        QVERIFY(index < shown->messages.size());
        QCOMPARE(shown->messages[index].type, type);
        QCOMPARE(shown->messages[index].title, title);
        QCOMPARE(shown->messages[index].message, text);
    }
    // Leaves H0 and n at their defaults. Month and day are given without leading zeros, and the
    // epoch has a day fraction, to show what saving makes of them.
    void fillManually()
    {
        edit("fullName")->setText("C/2030 A1 (Test)");
        edit("perihelion")->setText("2026/1/5.25");
        edit("epoch")->setText("2026/1/4.9");
        edit("q")->setText("1.5");
        edit("peri")->setText("10");
        edit("e")->setText("0.5");
        edit("node")->setText("20");
        edit("incl")->setText("5.5");
    }

private slots:
    // The order matters: the server must exist before the services are pointed at it, and the
    // custom file must be in place before the dialog is opened.
    void init()
    {
        work = std::make_unique<TempWorkDir>();
        shown = std::make_unique<ScriptedDialogs>();
        server = std::make_unique<FakeServer>();
        server->serve(kPath, recordedPage());
        PointServicesAt(*server);
        writeCustom("");
        open();
    }
    // Takes things down in the reverse order of init(), so the dialog goes first, while the
    // server, the scripted dialogs and the working directory still exist.
    void cleanup()
    {
        dialog.reset();
        server.reset();
        shown.reset();
        work.reset();
    }

    void startsWithDefaults()
    {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Custom Comtes"));
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(edit("h0")->text(), QStringLiteral("10.0"));
        QCOMPARE(edit("n")->text(), QStringLiteral("4.0"));
        QVERIFY(edit("q")->text().isEmpty());
        QCOMPARE(listItems(), QStringList { "Select comet" });
    }

    // The texts are compared in the order findChildren() returns them, so a widget added or
    // created in another order changes the expected lists.
    void formLabelsAndButtons()
    {
        QStringList labels;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(labels,
            (QStringList {
                "Insert Comet (e.g. 103P or C/2012 X1): ", "Full name: ", "Perihelion date: ",
                "Epoch: ", "q: ", "Peri: ", "e: ", "Node: ", "Incl.: ", "H0: ", "n (slope): " }));
        QStringList buttons;
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            buttons << b->text();
        QCOMPARE(buttons,
            (QStringList {
                "Load from MPC", "Save custom elements", "Delete custom elements", "Cancel" }));
        // The grid: Incl. stands in the right column with the left cell empty.
        const QGridLayout* grid = dialog->findChild<QGridLayout*>();
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 5);
        // Columns 0 and 1 hold the left label and field, columns 2 and 3 the right ones.
        QVERIFY(!grid->itemAtPosition(3, 0) && !grid->itemAtPosition(3, 1));
        QCOMPARE(qobject_cast<QLabel*>(grid->itemAtPosition(3, 2)->widget())->text(),
            QStringLiteral("Incl.: "));
        QCOMPARE(grid->itemAtPosition(3, 3)->widget(), dialog->findChild<QLineEdit*>("incl"));
    }

    // The blanks around the designation must not reach the query. The page supplies the orbit but
    // not H0 and n, so the 7.5 typed beforehand has to survive the load.
    void loadFillsTheFields()
    {
        edit("h0")->setText("7.5");
        load(" C/2012 S1 ");
        QCOMPARE(server->requests(), QStringList { kPath + u'?' + kIsonQuery });
        QCOMPARE(edit("fullName")->text(), QStringLiteral("C/2012 S1 (ISON)"));
        QCOMPARE(edit("perihelion")->text(), QStringLiteral("2013/11/28.74194"));
        QCOMPARE(edit("epoch")->text(), QStringLiteral("2014/12/09.0"));
        QCOMPARE(edit("q")->text(), QStringLiteral("0.0128562"));
        QCOMPARE(edit("e")->text(), QStringLiteral("1.0002668"));
        QCOMPARE(edit("peri")->text(), QStringLiteral("345.60135"));
        QCOMPARE(edit("node")->text(), QStringLiteral("295.7406523"));
        QCOMPARE(edit("incl")->text(), QStringLiteral("62.18788"));
        QCOMPARE(edit("h0")->text(), QStringLiteral("7.5"));
        QCOMPARE(edit("n")->text(), QStringLiteral("4.0"));
        QVERIFY(shown->messages.isEmpty());
        QCOMPARE(shown->progressLabels.size(), 1);
    }

    // The file changes after the dialog was opened, so the message depends on the file as it is at
    // loading time. The second line, C/2012 S10, merely begins with the same characters and must
    // not bring a second message.
    void loadTellsTheCometIsAlreadyStored()
    {
        writeCustom(kIsonLine + kIsonLine.left(102) + "C/2012 S10 (Other)\n");
        load("C/2012 S1");
        QCOMPARE(edit("fullName")->text(), QStringLiteral("C/2012 S1 (ISON)"));
        QCOMPARE(shown->messages.size(), 1);
        expectMessage(0, 0, "Success", "C/2012 S1is already in custom comets database");
    }

    // Saving rounds the loaded values to the columns of the line: day 28.74194 becomes 28.7419 and
    // node 295.7406523 becomes 295.74065. A second save under the same full name must replace that
    // line and leave the one of 103P alone.
    void saveWritesTheLineAndReplacesTheSameFullName()
    {
        writeCustom("              2020 01 01.0000  1.0000000 0.5000000   0.00000   0.00000   "
                    "0.00000 20200101   9.0  4.0  103P/Hartley\n");
        open();
        load("C/2012 S1");
        click("save");
        expectMessage(0, 0, "Success", "Comet C/2012 S1 (ISON) was added");
        QVERIFY(customFile().endsWith(kIsonLine));
        QCOMPARE(listItems(), (QStringList { "Select comet", "103P/Hartley", "C/2012 S1 (ISON)" }));
        // A new date makes the replacement visible; with unchanged fields the old line could not
        // be told from the new one.
        edit("perihelion")->setText("2013/11/28.5");
        click("save");
        const QList<QByteArray> lines = customFile().split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last line end
        QVERIFY(lines[0].endsWith("103P/Hartley"));
        QVERIFY(lines[1].startsWith("              2013 11 28.5000"));
        QCOMPARE(listItems(), (QStringList { "Select comet", "103P/Hartley", "C/2012 S1 (ISON)" }));
    }

    // The perihelion day is padded and keeps four decimals, 5.25 becoming 05.2500. The epoch
    // column holds whole days and the fraction is cut, not rounded: 4.9 gives 20260104.
    void perihelionDayAndEpochDayColumns()
    {
        fillManually();
        click("save");
        QCOMPARE(customFile(),
            QByteArray("              2026 01 05.2500  1.5000000 0.5000000  10.00000  20.00000   "
                       "5.50000 20260104  10.0  4.0  C/2030 A1 (Test)\n"));
        expectMessage(0, 0, "Success", "Comet C/2030 A1 (Test) was added");
    }

    // Empty fields and unreadable numbers get different messages, and the second quotes the text
    // as typed. A decimal comma is not accepted. After either refusal both the file and the list
    // must be as before.
    void saveRefusesEmptyOrUnreadableFields()
    {
        fillManually();
        edit("n")->clear();
        click("save");
        expectMessage(0, 1, "Error", "Fill all required fields! Empty: n (slope)");
        edit("n")->setText("4.0");
        edit("q")->setText("1,5");
        click("save");
        expectMessage(1, 1, "Error", "Invalid value in field q: 1,5");
        QVERIFY(customFile().isEmpty());
        QCOMPARE(listItems(), QStringList { "Select comet" });
    }

    void choosingAStoredCometFillsAndSelectCometClears()
    {
        writeCustom(kIsonLine);
        open();
        edit("designation")->setText("2I");
        list()->setCurrentIndex(1);
        // setCurrentIndex() does not emit the activated signal, which QComboBox sends only on a
        // user's choice, so the slot is called directly. Index 1 is the first stored comet, as
        // index 0 holds "Select comet".
        dialog->onActivatedComet(1);
        QVERIFY(edit("designation")->text().isEmpty());
        QCOMPARE(edit("fullName")->text(), QStringLiteral("C/2012 S1 (ISON)"));
        QCOMPARE(edit("perihelion")->text(), QStringLiteral("2013/11/28.7419"));
        // Read from a stored line the epoch day has no leading zero, while the same epoch loaded
        // from the page reads 2014/12/09.0.
        QCOMPARE(edit("epoch")->text(), QStringLiteral("2014/12/9.0"));
        QCOMPARE(edit("node")->text(), QStringLiteral("295.74065"));
        QCOMPARE(edit("h0")->text(), QStringLiteral("10.0"));
        // Clearing empties H0 and n as well; they do not go back to 10.0 and 4.0.
        dialog->onActivatedComet(0);
        for (const char* name :
            { "fullName", "perihelion", "epoch", "q", "peri", "e", "node", "incl", "h0", "n" })
            QVERIFY2(edit(name)->text().isEmpty(), name);
    }

    // The typed name is compared with the beginning of the name in the line. The first and third
    // lines match and are removed, with one message for each; C/2012 S10 differs right after "S1"
    // and stays.
    void deleteRemovesLinesBeginningWithTheFullName()
    {
        const QByteArray head = kIsonLine.left(102);
        writeCustom(kIsonLine + head + "C/2012 S10 (Other)\n" + head + "C/2012 S1 (ISON) again\n");
        open();
        edit("fullName")->setText("C/2012 S1 (ISON)");
        click("delete");
        QCOMPARE(shown->messages.size(), 2);
        expectMessage(0, 0, "Success", "Comet C/2012 S1 (ISON) was removed");
        expectMessage(1, 0, "Success", "Comet C/2012 S1 (ISON) was removed");
        QCOMPARE(customFile(), head + "C/2012 S10 (Other)\n");
        QCOMPARE(listItems(), (QStringList { "Select comet", "C/2012 S10 (Other)" }));
        QVERIFY(edit("fullName")->text().isEmpty());
        QVERIFY(edit("h0")->text().isEmpty());
    }

    // Blanks count as empty. Since deletion goes by the beginning of the name, an empty one would
    // match every line and wipe the file.
    void deleteWithAnEmptyFullNameRemovesNothing()
    {
        writeCustom(kIsonLine);
        open();
        edit("fullName")->setText("  ");
        edit("q")->setText("1.5");
        click("delete");
        expectMessage(0, 1, "Error", "Fill in the full name of the comet to delete");
        QCOMPARE(customFile(), kIsonLine);
        QCOMPARE(edit("q")->text(), QStringLiteral("1.5"));
    }

    void deleteOfAnUnknownNameShowsNothing()
    {
        writeCustom(kIsonLine);
        open();
        edit("fullName")->setText("C/2099 Z1");
        click("delete");
        QVERIFY(shown->messages.isEmpty());
        QCOMPARE(customFile(), kIsonLine);
    }

    // The filled form makes sure there is something to throw away: cancelling neither saves it nor
    // asks about it.
    void cancelClosesWithoutChanges()
    {
        dialog->show();
        fillManually();
        click("cancel");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(customFile().isEmpty());
        QVERIFY(shown->messages.isEmpty());
    }

    // The request itself succeeds here, so this is a different case from a failed one. Values
    // already typed must survive when the page offers nothing to replace them.
    void pageWithoutHeadingLeavesTheFormAlone()
    {
        server->serve(kPath, "<html><body>No object found</body></html>");
        edit("q")->setText("1.5");
        load("C/2012 S1");
        expectMessage(
            0, 1, "Elements not found", "The MPC page holds no elements of comet C/2012 S1");
        QCOMPARE(edit("q")->text(), QStringLiteral("1.5"));
        QVERIFY(edit("fullName")->text().isEmpty());
    }

    void pageLackingARowNamesIt()
    {
        QByteArray page = recordedPage();
        // If this text were not in the recorded page, replace() would change nothing and the
        // message expected below would not appear.
        page.replace("<tr><td>eccentricity</td><td class=\"rj\">1.0002668</td></tr>", "");
        server->serve(kPath, page);
        edit("e")->setText("0.9");
        load("C/2012 S1");
        QCOMPARE(shown->messages.size(), 1);
        expectMessage(0, 2, "Incomplete elements", "The MPC page of comet C/2012 S1 lacks: e");
        // The 0.9 typed earlier is cleared, not kept, so an eccentricity of another comet cannot
        // be saved with the loaded elements. Saving is then refused until the field is filled.
        QVERIFY(edit("e")->text().isEmpty());
        QCOMPARE(edit("q")->text(), QStringLiteral("0.0128562"));
        click("save");
        expectMessage(1, 1, "Error", "Fill all required fields! Empty: e");
    }

    // Covers an error status, a service that cannot be reached and an answer that comes too late.
    // The messages add up, so the three cases are found at index 0, 1 and 2.
    void failedRequestsAreReported()
    {
        server->serveStatus(kPath, 500, "Internal Server Error");
        load("C/2012 S1");
        QCOMPARE(shown->messages.size(), 1);
        QCOMPARE(shown->messages[0].type, 1);
        QCOMPARE(shown->messages[0].message,
            QStringLiteral("The MPC page of comet C/2012 S1 could not be loaded"));
        QVERIFY(edit("fullName")->text().isEmpty());

        PointServicesAtNothing();
        load("C/2012 S1");
        QCOMPARE(shown->messages.size(), 2);
        QCOMPARE(shown->messages[1].title, QStringLiteral("Error"));

        // Needed again because the services were just pointed at nothing. The answer is held back
        // long enough for the request to give up first.
        PointServicesAt(*server, 1);
        server->serveSlow(kPath, recordedPage(), 3000);
        load("C/2012 S1");
        QCOMPARE(shown->messages.size(), 3);
        expectMessage(2, 1, "Connection timed out", "Connection timed out to " + server->baseUrl());
        QVERIFY(edit("fullName")->text().isEmpty());
    }

    // Sent as typed, the & would start a second object_id parameter and the # would cut off the
    // rest as a fragment. Encoded as %26, %3D and %23 they stay part of the one value.
    void typedCharactersCannotChangeTheQuery()
    {
        load("103P&object_id=2I#x");
        QCOMPARE(server->requests(),
            QStringList { kPath + "?utf8=%E2%9C%93&object_id=103P%26object_id%3D2I%23x" });
    }

    // Blanks alone are treated as no designation, and the check comes before any network access.
    void emptyDesignationMakesNoRequest()
    {
        load("   ");
        QCOMPARE(server->requestCount(), 0);
        expectMessage(0, 1, "Error", "Insert a comet designation to load from the MPC");
    }
};

QTEST_MAIN(TestAddComet)
#include "test_addcomet.moc"
