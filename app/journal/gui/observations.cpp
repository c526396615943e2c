/*
 * Lists the observation journal in a filterable, sortable table and opens dialogs to view,
 * re-reduce, export and plot its entries. reload() turns the journal's summaries into table rows
 * and hands the same list to the proxy, which filters on the summaries and not on the cell texts.
 * The table holds no full entries: an action takes ids from selectedIds() or the summaries and
 * reads the entries from the journal when it needs them. The re-reduction dialog works on one
 * entry and writes a result to the journal only when the user chooses to keep it.
 */
#include "journal/gui/observations.h"

#include "common/dialogs.h"
#include "common/gui/fonts.h"
#include "common/numtext.h"
#include "common/textfile.h"
#include "config/reftables.h"
#include "journal/comparison.h"
#include "journal/gui/comparisonplot.h"
#include "journal/journaltext.h"
#include "observation/reduction.h"
#include "records/obsfiles.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The order must match the cells built in reload(), and the entry number must stay in column 0,
// where selectedIds() reads it.
const QStringList kColumns { "Entry", "Comet", "Date (UT)", "Kind", "Method", "Extinction", "m1",
    "Submitted", "Reduced from" };

// The list's filter over the summaries the model rows stand for.
class JournalProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Parallel to the source model: element i describes source row i, however the view is sorted.
    QList<JournalSummary> rows;
    // A change here shows only after refilter().
    JournalFilter filter;
    void refilter() { invalidateFilter(); }

protected:
    // `row` counts in the source model, so it indexes `rows` directly. A model row without a
    // summary is rejected, which keeps the index in range while the two are being replaced.
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        return row < rows.size() && FilterMatches(filter, rows[row]);
    }
};

// The text is what the user sees, while the key under Qt::UserRole is what the proxy sorts by, so
// entry 10 comes after entry 9 and not after entry 1. The model takes ownership of the item once
// it is set.
QStandardItem* cell(const QString& text, const QVariant& sortKey)
{
    auto* item = new QStandardItem(text);
    item->setData(sortKey, Qt::UserRole);
    item->setEditable(false);
    return item;
}

// The TypeWriter hint makes Qt choose another fixed-width font where "Monospace" is not installed,
// so that text laid out in columns stays aligned.
QFont fixedFont()
{
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(DefaultFont().pointSize());
    return fixed;
}

} // namespace

EntryView::EntryView(const JournalEntry& entry, QWidget* parent)
    : QDialog(parent)
{
    // The three texts go into one arg() call, so a percent sign and digit in one of them is not
    // taken for a placeholder.
    setWindowTitle(QStringLiteral("Observation %1: %2 %3 %4")
                       .arg(entry.id)
                       .arg(entry.comet, entry.date, entry.time));
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);
    text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(fixedFont());
    text->setPlainText(EntryText(entry));
    text->setMinimumSize(760, 560);
    layout->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

// The journal is used again when the user keeps a result, so it must outlive the dialog.
ReReduceDialog::ReReduceDialog(const JournalEntry& entry, Journal* journal, QWidget* parent)
    : QDialog(parent)
    , entry_(entry)
    , journal_(journal)
{
    setWindowTitle(QStringLiteral("Re-reduce observation %1: %2 %3 %4")
                       .arg(entry.id)
                       .arg(entry.comet, entry.date, entry.time));
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Extinction")));
    extinctionCombo = new QComboBox;
    extinctionCombo->addItems({ QString::fromLatin1(kNoExtinction), QStringLiteral("Winter"),
        QStringLiteral("Spring/Autumn"), QStringLiteral("Summer") });
    // The combo is not editable, so a stored text that is not among its items selects nothing and
    // the first item stays current.
    extinctionCombo->setCurrentText(entry.extinction);
    choices->addWidget(extinctionCombo);
    // Only a CCD entry has a band to choose; reduce() tests the pointer before reading the combo.
    if (!entry.isVisual()) {
        choices->addWidget(new QLabel(QStringLiteral("Band")));
        bandCombo = new QComboBox;
        for (const auto& f : Filters())
            bandCombo->addItem(FilterName(f.first));
        bandCombo->setCurrentText(entry.band);
        choices->addWidget(bandCombo);
    }
    reduceButton = new QPushButton(QStringLiteral("Reduce"));
    choices->addWidget(reduceButton);
    choices->addStretch(1);
    layout->addLayout(choices);

    table = new QTableWidget(0, 4);
    table->setHorizontalHeaderLabels({ QStringLiteral(""), QStringLiteral("Stored"),
        QStringLiteral("Now"), QStringLiteral("Difference") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setMinimumSize(820, 300);
    table->setFont(fixedFont());
    layout->addWidget(table);
    lines = new QPlainTextEdit;
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines->setFont(fixedFont());
    // Room for five lines of the fixed font, plus 16 pixels.
    lines->setFixedHeight(5 * QFontMetrics(fixedFont()).lineSpacing() + 16);
    layout->addWidget(lines);
    status = new QLabel;
    status->setWordWrap(true);
    layout->addWidget(status);

    auto* buttons = new QHBoxLayout;
    keepButton = new QPushButton(QStringLiteral("Keep as new entry"));
    keepButton->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Close"));
    for (QPushButton* b : { reduceButton, keepButton, close })
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(keepButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(reduceButton, &QPushButton::clicked, this, &ReReduceDialog::reduce);
    connect(keepButton, &QPushButton::clicked, this, &ReReduceDialog::keep);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Reduces once with the choices preset from the entry, so the dialog opens with a comparison.
    // This stays last because reduce() fills the table, text and status built above and switches
    // the keep button.
    reduce();
}

void ReReduceDialog::reduce()
{
    ReReduceChoice choice;
    choice.extinction = extinctionCombo->currentText();
    if (bandCombo)
        choice.band = bandCombo->currentText();
    result_ = ReReduce(entry_, choice);
    // The new result has not been written yet, so keep() may accept it even if an earlier one was
    // kept.
    keptId_ = 0;
    // Clearing before the test keeps the rows of an earlier result from standing beside a failure
    // message.
    table->setRowCount(0);
    if (!result_.ok()) {
        status->setText(QStringLiteral("The stored inputs do not reduce: ") + result_.error);
        keepButton->setEnabled(false);
        return;
    }
    QList<ReReduceRow> rows = CompareEntries(entry_, result_.entry);
    // The ICQ lines are too long for a table cell to compare well and are shown below by
    // IcqLineChanges instead.
    rows.removeIf([](const ReReduceRow& r) { return r.name == QLatin1String("ICQ line"); });
    // The rows must exist before setItem, which ignores cells outside the table. The four texts
    // follow the header: name, stored, now, difference.
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ReReduceRow& r = rows[i];
        int column = 0;
        for (const QString& text : { r.name, r.before, r.after, r.difference })
            table->setItem(i, column++, new QTableWidgetItem(text));
    }
    lines->setPlainText(IcqLineChanges(entry_.icq, result_.entry.icq));
    status->setText(QStringLiteral("Reduced with the current reduction and magnitude methods."));
    keepButton->setEnabled(true);
}

// Writes the current result as a separate journal entry. The guard lets one result be written only
// once. When the write fails, keptId_ stays 0 and the button stays enabled, so the user can try
// again.
void ReReduceDialog::keep()
{
    if (!result_.ok() || keptId_ != 0)
        return;
    const auto id = journal_->write(result_.entry);
    if (!id) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The new result was not kept: ") + JournalProblemText(*journal_));
        return;
    }
    keptId_ = *id;
    keepButton->setEnabled(false);
    status->setText(
        QStringLiteral("Kept as entry %1; entry %2 stays as it was.").arg(keptId_).arg(entry_.id));
}

// Builds the page from the top down, with the model feeding the proxy and the proxy feeding the
// table, and loads the journal once all of it is connected.
Observations::Observations(QWidget* parent)
    : QWidget(parent)
    , journal_(std::make_unique<Journal>())
{
    setWindowTitle(QStringLiteral("OLVEK - Observations"));
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    cometFilter = new QLineEdit;
    cometFilter->setPlaceholderText(QStringLiteral("any comet"));
    dateFilter = new QLineEdit;
    dateFilter->setPlaceholderText(QStringLiteral("YYYY/MM/DD or its start"));
    kindFilter = new QComboBox;
    kindFilter->addItems(
        { QStringLiteral("All kinds"), QStringLiteral("Visual"), QStringLiteral("CCD") });
    submittedFilter = new QComboBox;
    submittedFilter->addItems({ QStringLiteral("Submitted or not"), QStringLiteral("Submitted"),
        QStringLiteral("Not submitted") });
    filters->addWidget(new QLabel(QStringLiteral("Comet")));
    filters->addWidget(cometFilter, 1);
    filters->addWidget(new QLabel(QStringLiteral("Date")));
    filters->addWidget(dateFilter, 1);
    filters->addWidget(kindFilter);
    filters->addWidget(submittedFilter);
    layout->addLayout(filters);

    model = new QStandardItemModel(0, int(kColumns.size()), this);
    model->setHorizontalHeaderLabels(kColumns);
    proxy = new JournalProxy(this);
    proxy->setSourceModel(model);
    // The role under which cell() stores its keys; by default the proxy would sort by the
    // displayed text, and numbers would come out in text order.
    proxy->setSortRole(Qt::UserRole);
    table = new QTableView;
    table->setModel(proxy);
    table->setSortingEnabled(true);
    table->sortByColumn(0, Qt::AscendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be chosen for the export; the other actions use the topmost one.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumSize(760, 360);
    layout->addWidget(table, 1);

    auto* buttons = new QHBoxLayout;
    openButton = new QPushButton(QStringLiteral("Open"));
    reReduceButton = new QPushButton(QStringLiteral("Re-reduce"));
    exportButton = new QPushButton(QStringLiteral("Export ICQ"));
    plotButton = new QPushButton(QStringLiteral("Comparison plot"));
    countLabel = new QLabel;
    for (QPushButton* b : { openButton, reReduceButton, exportButton, plotButton }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(countLabel);
    layout->addLayout(buttons);

    // Connected only after the combos are filled: adding the first item changes the current index
    // and would call applyFilter() before the model and proxy exist.
    connect(cometFilter, &QLineEdit::textChanged, this, &Observations::applyFilter);
    connect(dateFilter, &QLineEdit::textChanged, this, &Observations::applyFilter);
    connect(kindFilter, &QComboBox::currentIndexChanged, this, &Observations::applyFilter);
    connect(submittedFilter, &QComboBox::currentIndexChanged, this, &Observations::applyFilter);
    connect(table, &QTableView::doubleClicked, this, &Observations::openEntry);
    connect(openButton, &QPushButton::clicked, this, &Observations::openEntry);
    connect(reReduceButton, &QPushButton::clicked, this, &Observations::reReduce);
    connect(exportButton, &QPushButton::clicked, this, &Observations::exportIcq);
    connect(plotButton, &QPushButton::clicked, this, &Observations::comparisonPlot);

    // A journal that does not open is reported but not fatal: reload() then shows an empty table.
    if (!journal_->open())
        InfoDialog(2, QStringLiteral("Observation journal not available"),
            QStringLiteral("The observation journal %1 cannot be opened: %2.")
                .arg(journal_->path(), journal_->error()));
    reload();
}

// Rebuilds the table from the journal. The old rows go first, then the proxy gets the new
// summaries, and only then are rows added, because the proxy looks up a summary for each row it is
// asked about.
void Observations::reload()
{
    auto* p = static_cast<JournalProxy*>(proxy);
    const QList<JournalSummary> list
        = journal_->isOpen() ? journal_->list() : QList<JournalSummary>();
    model->removeRows(0, model->rowCount());
    p->rows = list;
    model->setRowCount(int(list.size()));
    for (int row = 0; row < list.size(); ++row) {
        const JournalSummary& s = list[row];
        const QString kind = s.kind == QLatin1String(kKindVisual) ? QStringLiteral("Visual")
                                                                  : QStringLiteral("CCD");
        // Same order as kColumns. An entry without a finite m1 shows a blank cell and gets the key
        // -1e9, so it sorts ahead of real magnitudes instead of among them. A source entry is
        // shown only when its number is above 0.
        const QList<QStandardItem*> items {
            cell(QString::number(s.id), s.id),
            cell(s.comet, s.comet),
            cell(s.date + QLatin1Char(' ') + s.time, s.date + QLatin1Char(' ') + s.time),
            cell(kind, kind),
            cell(s.method, s.method),
            cell(s.extinction, s.extinction),
            cell(std::isfinite(s.m1) ? QString::number(s.m1, 'f', 2) : QString(),
                std::isfinite(s.m1) ? s.m1 : -1e9),
            cell(s.submitted ? QStringLiteral("yes") : QStringLiteral("no"), s.submitted),
            cell(s.derivedFrom > 0 ? QString::number(s.derivedFrom) : QString(), s.derivedFrom),
        };
        for (int column = 0; column < items.size(); ++column)
            model->setItem(row, column, items[column]);
    }
    applyFilter();
    table->resizeColumnsToContents();
    // The last column takes the room left again (resizing set its width).
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setStretchLastSection(true);
}

// Copies the four controls into the proxy's filter and refilters once, so the rows are tested
// against a complete set of conditions.
void Observations::applyFilter()
{
    auto* p = static_cast<JournalProxy*>(proxy);
    p->filter.comet = cometFilter->text();
    p->filter.date = dateFilter->text();
    p->filter.kind = kindFilter->currentIndex() == 1
        ? QString::fromLatin1(kKindVisual)
        : (kindFilter->currentIndex() == 2 ? QString::fromLatin1(kKindCcd) : QString());
    // Three states: 1 for submitted, 0 for not submitted, -1 for either.
    p->filter.submitted = submittedFilter->currentIndex() == 1
        ? 1
        : (submittedFilter->currentIndex() == 2 ? 0 : -1);
    p->refilter();
    // Counted after refiltering: the proxy holds the rows that pass, the model all of them.
    countLabel->setText(
        QStringLiteral("%1 of %2 observations").arg(proxy->rowCount()).arg(model->rowCount()));
}

// Walks the rows as displayed, so the ids follow the current sort order and rows hidden by the
// filter are left out. The first id is therefore the topmost selected row, and the export keeps
// the order on screen.
QList<qint64> Observations::selectedIds() const
{
    QList<qint64> ids;
    for (int row = 0; row < proxy->rowCount(); ++row)
        if (table->selectionModel()->isRowSelected(row, {}))
            ids << proxy->index(row, 0).data(Qt::UserRole).toLongLong();
    return ids;
}

// Serves both the button and a double click. Without a selection it does nothing; with several
// rows it opens the topmost.
void Observations::openEntry()
{
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty())
        return;
    const auto entry = journal_->read(ids.first());
    if (!entry) {
        InfoDialog(1, QStringLiteral("Errors were encountered"), JournalProblemText(*journal_));
        return;
    }
    // Lives on the stack although it has a parent: it is destroyed at the end of the call, before
    // the parent could delete it.
    EntryView view(*entry, this);
    view.exec();
}

void Observations::reReduce()
{
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty()) {
        InfoDialog(0, QStringLiteral("Re-reduce"), QStringLiteral("Choose an observation first."));
        return;
    }
    const auto entry = journal_->read(ids.first());
    if (!entry) {
        InfoDialog(1, QStringLiteral("Errors were encountered"), JournalProblemText(*journal_));
        return;
    }
    // Modal and local to this call, so the entry read above and the journal both outlast the
    // dialog.
    ReReduceDialog dialog(*entry, journal_.get(), this);
    dialog.exec();
    if (dialog.keptId() != 0)
        reload();
}

void Observations::exportIcq()
{
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty()) {
        InfoDialog(
            0, QStringLiteral("Export ICQ"), QStringLiteral("Choose the observations first."));
        return;
    }
    // Every entry is read before a file name is asked for, so one that cannot be read cancels the
    // export with nothing written.
    QList<JournalEntry> entries;
    for (qint64 id : ids) {
        const auto entry = journal_->read(id);
        if (!entry) {
            InfoDialog(1, QStringLiteral("Errors were encountered"), JournalProblemText(*journal_));
            return;
        }
        entries << *entry;
    }
    const QString path = dialogs().saveFileName(QStringLiteral("Export ICQ"),
        QStringLiteral("./icq-export.txt"), QStringLiteral("Text (*.txt)"));
    // An empty path means the user cancelled, which needs no message.
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportIcq(path, entries, &error)) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The ICQ lines could not be written to ") + path, error);
        return;
    }
    InfoDialog(0, QStringLiteral("Export ICQ"),
        QStringLiteral("%1 ICQ lines written to %2").arg(entries.size()).arg(path));
}

void Observations::comparisonPlot()
{
    QString comet;
    const QList<qint64> ids = selectedIds();
    // Looks up the comet's name from the topmost selected entry in the summaries, with no need to
    // read the entry itself.
    for (const JournalSummary& s : static_cast<JournalProxy*>(proxy)->rows)
        if (!ids.isEmpty() && s.id == ids.first())
            comet = s.comet;
    // With no selection the comet filter supplies the name. The comparison below is exact,
    // including case, so the typed text must be the whole name as stored; part of it finds no own
    // entries.
    if (comet.isEmpty())
        comet = cometFilter->text().trimmed();
    if (comet.isEmpty()) {
        InfoDialog(0, QStringLiteral("Comparison plot"),
            QStringLiteral("Choose an observation of the comet first."));
        return;
    }
    QList<JournalEntry> entries;
    QString ownCode;
    // Goes through all summaries, including those the filter hides, so the plot does not depend on
    // what the table shows. An entry that cannot be read is passed over.
    for (const JournalSummary& s : static_cast<JournalProxy*>(proxy)->rows) {
        if (s.comet != comet)
            continue;
        if (const auto entry = journal_->read(s.id)) {
            entries << *entry;
            // The last entry read that names an observer decides the code whose lines are left out
            // of the medians. If none does, the code stays empty and NightlyMedians keeps all
            // observers' lines.
            if (!entry->observer.isEmpty())
                ownCode = entry->observer.value(0);
        }
    }
    const QString path = cfile(comet);
    QString note;
    QStringList lines;
    // A missing local file does not stop the plot: the own magnitudes are still drawn, and the
    // note explains why the others are absent.
    if (const auto text = readTextFile(path))
        lines = SplitLines(*text);
    else
        note = QStringLiteral("No local observation file %1: the other observers are not shown.")
                   .arg(path);
    ComparisonPlot dialog(CompareComet(comet, entries, lines, ownCode), note, this);
    dialog.exec();
}

ScrollObservations::ScrollObservations(QWidget* parent)
    : QScrollArea(parent)
    , w(new Observations)
{
    // The scroll area takes ownership of the page here, so it needs no delete of its own.
    setWidget(w);
}
