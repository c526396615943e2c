// The Observations workspace over a journal of visual and CCD-kind entries:
// the list sorted and filtered, an entry opened read-only, a re-reduction
// shown beside the stored result and kept as a new entry, the ICQ export.
#include "journal/gui/comparisonplot.h"
#include "journal/gui/observations.h"
#include "journal/journal.h"
#include "journal/journaltext.h"
#include "journal/rereduce.h"
#include "observation/reduction.h"
#include "observation/visualrecord.h"
#include "records/obsfiles.h"
#include "support/modalwatch.h"
#include "support/scripteddialogs.h"
#include "support/widgetclicks.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <qcustomplot.h>

// Drives the observations window with simulated keys and clicks over a small journal written
// afresh for each test. The working folder and the scripted dialog answers come first, then
// fillJournal writes entries 1 to 4, and the window is built after that so that its list finds
// them. Where a button opens a modal dialog, a ModalWatch is set up before the click; its callback
// copies what the checks need and closes the dialog, and the checks run once the click has
// returned. Rows are named by their place in the sorted and filtered view, entries by their
// journal id.
class TestObservations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listSortsAndFilters_data();
    void listSortsAndFilters();
    void sortByMagnitude();
    void entryOpensReadOnly();
    void reReduceShowsBothAndKeepsANewEntry();
    void exportWritesTheChosenLines();
    void comparisonPlotOfNeowise();

private:
    // Both live from init to cleanup, so no file, queued answer or recorded message passes from
    // one test to the next.
    TempWorkDir* work_ = nullptr;
    ScriptedDialogs* shown_ = nullptr;
};

namespace {

// A visual entry reduced here from three estimates; `shift` moves the
// catalogue magnitudes (and so m1).
JournalEntry visualEntry(const QString& comet, const QString& date, double shift)
{
    // The three estimates lie close to a straight line of magnitude against degrees. The means are
    // 0.667 and 4.433 and the least-squares slope is 0.342, so the line reads 4.433 - 0.342 *
    // 0.667 = 4.21 at degree 0, the m1 expected for a zero shift. A shift lifts all three points
    // alike and leaves the slope as it is, so m1 moves by the same amount: 1.0 gives 5.21 and -2.0
    // gives 2.21.
    RefStars refs;
    const double degrees[] = { -2, 1, 3 }, mags[] = { 3.5, 4.6, 5.2 };
    const char* alts[] = { "40.5", "31.25", "22.75" };
    for (int i = 0; i < 3; ++i) {
        RefStar r;
        r.value = degrees[i];
        r.mag = mags[i] + shift;
        r.alt = alts[i];
        r.designation = QStringLiteral("TYC 10%1-1-1").arg(i + 1);
        refs << r;
    }
    VisualJournalInput in;
    VisualObsInput& o = in.obs;
    o.comet = comet;
    o.date = date;
    o.time = "20:30";
    o.coma = "3.0";
    o.dc = "5/";
    o.method = "Morris";
    o.obsType = "Positive";
    o.catalogue = "TYC-2";
    o.telescope = { "Newton", "L", "200", "1000", "", "" };
    o.eyepiece = { "Plossl 26", "26", "52" };
    o.obscode = "NOV01";
    o.comment = "Comment";
    o.name = comet;
    o.cometAlt = 30.0;
    // The reduction has to be in the input before the record is built from it. Two of the star
    // altitudes lie above the comet's 30 degrees and one below, so another extinction choice
    // treats stars and comet differently and can move m1.
    o.reduction = ProcessObs(refs, "No Extinction", o.cometAlt, 300);
    const VisualRecord record = BuildVisualRecord(o);
    in.extinction = "No Extinction";
    in.site.name = "Ljubljana";
    in.site.lon = 14.5;
    in.site.lat = 46.05;
    in.site.elev = 300;
    in.observer = { "NOV01", "Ivan", "Novak" };
    // The stars go into the entry with their catalogue name, which gives a later re-reduction its
    // input and the entry view its star lines.
    for (const RefStar& r : refs) {
        JournalStar s;
        s.ref = r;
        s.catalogue = "TYC-2";
        in.stars << s;
    }
    in.record = record.build.record;
    in.readable = ReadableWithObserver(record.build.summary, "Ivan", "Novak", "Ljubljana");
    JournalEntry e = VisualEntry(in);
    // Carries the comet's name so that the entry view can be checked for the line of the right
    // comet.
    e.elementLine = "element line of " + comet;
    return e;
}

// Three visual entries and one of CCD kind (not reduced again here).
QList<qint64> fillJournal()
{
    // Needs the fresh folder from init: the tests count on the ids being 1 to 4 in this order. The
    // writes are dereferenced at once, so each of them must succeed. The journal goes out of scope
    // on return, before a window opens the same file.
    Journal journal;
    QList<qint64> ids;
    ids << *journal.write(visualEntry("C/2020 F3", "2020/07/20", 0.0));
    ids << *journal.write(visualEntry("C/2020 F3", "2020/07/25", 1.0));
    ids << *journal.write(visualEntry("12P", "2024/03/01", -2.0));
    JournalEntry ccd = visualEntry("12P", "2024/03/05", 4.0);
    // Only the kind is changed, so this entry passes the CCD filter while its stars and m1 (8.21)
    // are still those of a visual estimate.
    ccd.kind = kKindCcd;
    ids << *journal.write(ccd);
    // Entry 2 is the single submitted one; the filter rows, the "yes" in the list and the text of
    // the opened entry depend on it.
    journal.markSubmitted(ids[1]);
    return ids;
}

QStringList column(const Observations& w, int c)
{
    // Reads through the proxy, so the texts come in the order shown and without the rows filtered
    // out.
    QStringList out;
    for (int row = 0; row < w.proxy->rowCount(); ++row)
        out << w.proxy->index(row, c).data().toString();
    return out;
}

void selectRows(Observations& w, const QList<int>& rows)
{
    // The rows are proxy rows, not ids. Select adds to the selection, which is why it is cleared
    // first and why several rows can stay chosen together; Rows widens the single index to its
    // whole row.
    w.table->clearSelection();
    for (int row : rows)
        w.table->selectionModel()->select(
            w.proxy->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

void TestObservations::init()
{
    // Qt Test calls init and cleanup around each data row too, so every filter case starts from an
    // empty journal and its ids begin at 1.
    work_ = new TempWorkDir;
    shown_ = new ScriptedDialogs;
}

void TestObservations::cleanup()
{
    // Taken down in the reverse order of creation, with the folder last.
    delete shown_;
    delete work_;
}

void TestObservations::listSortsAndFilters_data()
{
    // Kind and submitted are positions in the combo boxes: 0 lets everything through, kind 1 is
    // visual and 2 CCD, submitted 1 is yes and 2 is no. The ids are texts because they are
    // compared with the cells of column 0.
    QTest::addColumn<QString>("comet");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("submitted");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("everything") << ""
                                << "" << 0 << 0 << QStringList { "1", "2", "3", "4" };
    QTest::newRow("comet_part_any_case") << "f3"
                                         << "" << 0 << 0 << QStringList { "1", "2" };
    QTest::newRow("date_start") << ""
                                << "2024/03" << 0 << 0 << QStringList { "3", "4" };
    QTest::newRow("whole_date") << ""
                                << "2020/07/25" << 0 << 0 << QStringList { "2" };
    QTest::newRow("visual") << ""
                            << "" << 1 << 0 << QStringList { "1", "2", "3" };
    QTest::newRow("ccd") << ""
                         << "" << 2 << 0 << QStringList { "4" };
    QTest::newRow("submitted") << ""
                               << "" << 0 << 1 << QStringList { "2" };
    // All filters must hold at once: 12P leaves entries 3 and 4, visual drops 4, and 3 was never
    // marked submitted.
    QTest::newRow("not_submitted_12P_visual") << "12P"
                                              << "" << 1 << 2 << QStringList { "3" };
    QTest::newRow("nothing") << "C/1995 O1"
                             << "" << 0 << 0 << QStringList {};
}

void TestObservations::listSortsAndFilters()
{
    QFETCH(QString, comet);
    QFETCH(QString, date);
    QFETCH(int, kind);
    QFETCH(int, submitted);
    QFETCH(QStringList, ids);
    fillJournal();
    ScrollObservations scroll;
    Observations& w = *scroll.w;
    // The source model keeps all four rows whatever the filters hide, and the label below takes
    // its "of 4" from that total.
    QCOMPARE(w.model->rowCount(), 4);
    // An empty text sends no key, so in those cases the filter stays as the window set it up.
    QTest::keyClicks(w.cometFilter, comet);
    QTest::keyClicks(w.dateFilter, date);
    w.kindFilter->setCurrentIndex(kind);
    w.submittedFilter->setCurrentIndex(submitted);
    QCOMPARE(column(w, 0), ids);
    QCOMPARE(w.countLabel->text(), QString("%1 of 4 observations").arg(ids.size()));
    QVERIFY(shown_->messages.isEmpty());
}

void TestObservations::sortByMagnitude()
{
    fillJournal();
    ScrollObservations scroll;
    Observations& w = *scroll.w;
    QVERIFY(ShowExposed(scroll, 1000, 600));
    QCOMPARE(column(w, 7), (QStringList { "no", "yes", "no", "no" }));
    // m1 sorts by value (2.21 before 4.21 before 5.21 before 8.21).
    w.table->horizontalHeader()->setSortIndicator(6, Qt::AscendingOrder);
    QCOMPARE(column(w, 0), (QStringList { "3", "1", "2", "4" }));
    QCOMPARE(column(w, 6), (QStringList { "2.21", "4.21", "5.21", "8.21" }));
    w.table->horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    QCOMPARE(column(w, 0), (QStringList { "4", "2", "1", "3" }));
    w.table->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    // Entries 3 and 4 share the comet name, so the check looks at the first cell and leaves the
    // order of the two open.
    QCOMPARE(column(w, 1).first(), QString("12P"));
    SaveShot(scroll, "journal/observations.png");
}

void TestObservations::entryOpensReadOnly()
{
    fillJournal();
    Observations w;
    // Row 1 is entry 2 as long as the list is in its opening order.
    selectRows(w, { 1 });
    QString text;
    bool readOnly = false;
    // Has to exist before the click, which does not return while the modal dialog is open. The
    // text is copied out because the dialog may be gone by the time of the checks.
    ModalWatch watch([&](QWidget* modal) {
        if (auto* view = qobject_cast<EntryView*>(modal)) {
            text = view->text->toPlainText();
            readOnly = view->text->isReadOnly();
            SaveShot(*view, "journal/entry.png");
            view->accept();
        }
    });
    QTest::mouseClick(w.openButton, Qt::LeftButton);
    // Exactly one modal window, of this class, may have appeared; without this check a dialog that
    // never opened would show up merely as an empty text.
    QCOMPARE(watch.seen, QStringList { "EntryView" });
    QVERIFY(readOnly);
    // The star line comes from the second estimate: 4.6 + 1.0 = 5.6 for the magnitude, 31.25 for
    // the altitude and 1 for the degrees. No position or colour was set, hence the dashes and the
    // empty field.
    for (const char* part : { "Entry: 2", "Comet: C/2020 F3",
             "Date and time (UT): 2020/07/25 20:30", "Element line: element line of C/2020 F3",
             "Estimate method: Morris", "Telescope: Newton; L; 200; 1000",
             "Eyepiece: Plossl 26; 26; 52", "o | TYC 102-1-1 | -, - | TYC-2 | 5.6 |  | 31.25 | 1",
             "Submitted to the personal file: yes" })
        QVERIFY2(text.contains(part), qPrintable(QString(part) + "\n" + text));
}

void TestObservations::reReduceShowsBothAndKeepsANewEntry()
{
    const QList<qint64> ids = fillJournal();
    ScrollObservations scroll;
    Observations& w = *scroll.w;
    selectRows(w, { 0 });
    // Read before the dialog opens, as the reference both for the new result and for the proof
    // that the old entry is unchanged.
    JournalEntry before = *w.journal()->read(ids[0]);
    QStringList names, stored, now, differences;
    QString icqLines;
    ModalWatch watch([&](QWidget* modal) {
        auto* d = qobject_cast<ReReduceDialog*>(modal);
        if (!d)
            return;
        QVERIFY(!d->bandCombo); // visual: no band
        // The dialog starts from the stored choice, so Summer is a real change.
        QCOMPARE(d->extinctionCombo->currentText(), QString("No Extinction"));
        d->extinctionCombo->setCurrentText("Summer");
        // The table is read after this click because its third and fourth columns hold the new
        // values and their differences from the stored ones.
        QTest::mouseClick(d->reduceButton, Qt::LeftButton);
        for (int row = 0; row < d->table->rowCount(); ++row) {
            names << d->table->item(row, 0)->text();
            stored << d->table->item(row, 1)->text();
            now << d->table->item(row, 2)->text();
            differences << d->table->item(row, 3)->text();
        }
        icqLines = d->lines->toPlainText();
        d->resize(900, 420);
        SaveShot(*d, "journal/rereduce.png");
        QTest::mouseClick(d->keepButton, Qt::LeftButton);
        QVERIFY(!d->keepButton->isEnabled()); // kept once
        d->accept();
    });
    QTest::mouseClick(w.reReduceButton, Qt::LeftButton);
    QCOMPARE(watch.seen, QStringList { "ReReduceDialog" });
    QCOMPARE(names.value(0), QString("m1"));
    // The expected values come from the same reduction called directly on the stored entry, so
    // this tests what the dialog shows and keeps, not the extinction formula.
    const ReReduction summer = ReReduce(before, { "Summer", {} });
    // Cutting the 15-digit text to the length of the cell accepts however many digits the table
    // shows, provided they are the leading ones.
    QCOMPARE(stored.value(0), QString::number(before.m1, 'g', 15).left(stored.value(0).size()));
    // A gain gets an explicit plus; a loss brings its own minus from the number.
    QCOMPARE(differences.value(0),
        (summer.entry.m1 > before.m1 ? "+" : "")
            + QString::number(summer.entry.m1 - before.m1, 'f', 3));
    QCOMPARE(names.value(3), QString("Extinction"));
    QCOMPARE(now.value(3), QString("Summer"));
    // The ICQ lines: only column 26 changes (the season "s").
    QCOMPARE(names.size(), 4);
    QVERIFY(icqLines.startsWith("Stored: " + before.icq.left(80)));
    // The third line marks the changes. "Stored: " takes 8 characters and column 26 has index 25,
    // so the caret follows 33 blanks. A single caret also means that the change in m1 does not
    // reach the digits printed in the record.
    QCOMPARE(icqLines.section('\n', 2, 2), QString(8 + 25, ' ') + "^");

    // The new entry follows, pointing at the old one; the old one is as it was.
    QCOMPARE(w.model->rowCount(), 5);
    const auto kept = w.journal()->read(5);
    QVERIFY(kept);
    QCOMPARE(kept->derivedFrom, ids[0]);
    QCOMPARE(kept->m1, summer.entry.m1);
    QCOMPARE(kept->extinction, QString("Summer"));
    QCOMPARE(kept->icq.mid(25, 1), QString("s"));
    // A kept re-reduction starts as not submitted, whatever became of the entry it came from.
    QVERIFY(!kept->submitted);
    const auto old = w.journal()->read(ids[0]);
    QCOMPARE(old->m1, before.m1);
    QCOMPARE(old->icq, before.icq);
    QCOMPARE(old->extinction, QString("No Extinction"));
}

void TestObservations::exportWritesTheChosenLines()
{
    const QList<qint64> ids = fillJournal();
    Observations w;
    selectRows(w, { 0, 2 });
    QCOMPARE(w.selectedIds(), (QList<qint64> { ids[0], ids[2] }));
    // Queued before the click, since the save dialog takes its answer while the click is being
    // handled.
    shown_->fileAnswers.push_back(work_->path() + "/export/chosen.txt");
    QDir(work_->path()).mkpath("export");
    QTest::mouseClick(w.exportButton, Qt::LeftButton);
    // The two records are joined with nothing between them, so the export may add no separator or
    // heading of its own.
    const QString want = w.journal()->read(ids[0])->icq + w.journal()->read(ids[2])->icq;
    QCOMPARE(QString::fromUtf8(work_->read("export/chosen.txt")), want);
    QCOMPARE(shown_->titles(), QStringList { "Export ICQ" });
    QVERIFY(shown_->messages[0].message.startsWith("2 ICQ lines written to "));

    // A file that cannot be written is reported and nothing else changes.
    shown_->fileAnswers.push_back(work_->path() + "/no-such-folder/x.txt");
    // The selection still holds the same two rows, so the missing folder is the one thing that
    // differs from the export before.
    QTest::mouseClick(w.exportButton, Qt::LeftButton);
    QCOMPARE(shown_->titles().last(), QString("Errors were encountered"));
    QVERIFY(shown_->messages.last().message.contains("/no-such-folder/x.txt"));
}

// The plot of C/2020 F3 with the local NEOWISE file: the other observers'
// nightly medians (visual and CCD), the own entries, the differences, and
// "Save PNG".
void TestObservations::comparisonPlotOfNeowise()
{
    fillJournal();
    {
        Journal journal;
        // The fifth entry, with m1 4.21 - 2.5 = 1.71, on a night the local file covers. The inner
        // scope closes this journal before the window opens its own.
        journal.write(visualEntry("C/2020 F3", "2020/07/06", -2.5));
    }
    const QByteArray local = readTestData("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat");
    // The file is named by the comet's designation without slash and blank, and must be in place
    // before the plot looks for it.
    work_->write("comet-data/C2020F3.dat", local);
    const QStringList lines = SplitLines(QString::fromUtf8(local));
    ScrollObservations scroll;
    Observations& w = *scroll.w;
    selectRows(w, { 0 });
    int points[7] = {};
    QString differences;
    bool saved = false;
    // Given without an extension; the picture is later read as neowise.png, so saving has to add
    // it.
    shown_->fileAnswers.push_back(work_->path() + "/neowise");
    ModalWatch watch([&](QWidget* modal) {
        auto* d = qobject_cast<ComparisonPlot*>(modal);
        if (!d)
            return;
        for (int i = 0; i < 7; ++i)
            points[i] = d->plot->graph(i)->dataCount();
        differences = d->differences->toPlainText();
        d->resize(1000, 720);
        SaveShot(*d, "journal/comparison.png");
        saved = !d->savePng().isEmpty();
        d->accept();
    });
    QTest::mouseClick(w.plotButton, Qt::LeftButton);
    QCOMPARE(watch.seen, QStringList { "ComparisonPlot" });
    // NOV01 is the observer of the own entries, left out of the medians so that they are not
    // compared with themselves.
    QCOMPARE(points[0], int(NightlyMedians(lines, false, "NOV01").size()));
    QCOMPARE(points[1], int(NightlyMedians(lines, true, "NOV01").size()));
    // Guards against two empty results agreeing with each other.
    QVERIFY(points[0] > 40 && points[1] > 5);
    QCOMPARE(points[2], 3); // own visual: 07/06, 07/20, 07/25
    // The CCD entry in the journal belongs to 12P and must not appear in the plot of another
    // comet.
    QCOMPARE(points[3], 0); // no own CCD entry
    const QStringList listed = differences.split('\n');
    QCOMPARE(listed.size(), 3);
    // By date: 07/06 within the file's nights, 07/20 and 07/25 after them.
    QVERIFY2(
        listed[0].startsWith("Entry 5, 2020/07/06 20:30 visual m1 1.71; others' visual median"),
        qPrintable(differences));
    QVERIFY2(listed[1].startsWith("Entry 1, 2020/07/20 20:30 visual m1 4.21; no other"),
        qPrintable(listed[1]));
    QVERIFY(saved);
    // A PNG file starts with the byte 0x89 and the letters PNG, so an empty file or another format
    // fails here.
    QVERIFY(work_->read("neowise.png").startsWith("\x89PNG"));
}

QTEST_MAIN(TestObservations)
#include "test_observations.moc"
