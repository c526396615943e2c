/*
 * Builds the tabbed analysis settings dialog and turns its widgets back into data. TabDialog
 * passes its input values to five tabs, and each tab then works on its own widgets and copies, so
 * edits stay inside the tab. Its result fields change in savequit alone, after the four number
 * fields have been parsed, which is why Cancel or a failed parse leaves them as given. ListTab
 * serves both returns and observers: a button changes its data list first, then refills both list
 * widgets from that list.
 */
#include "analysis/gui/analysissettings.h"

#include "analysis/gui/figurecanvas.h"
#include "analysis/selectionlists.h"
#include "common/dialogs.h"
#include "common/gui/dialogbutton.h"
#include "common/gui/fonts.h"
#include "config/reftables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace setupobs {

namespace {

    // Settings are stored as numbers, so a nonzero value ticks the box, while savequit writes back
    // exactly 1.0 or 0.0. The box starts without a parent and gets one when a tab adds it to its
    // layout.
    QCheckBox* check(const QString& text, double value)
    {
        auto* box = new QCheckBox(text);
        box->setFont(DefaultFont());
        box->setChecked(value != 0);
        return box;
    }

    QLineEdit* field(double value)
    {
        // No validator is attached, so the field accepts any text until savequit parses it.
        auto* edit = new QLineEdit(ShortNumber(value));
        edit->setFont(DefaultFont());
        return edit;
    }

    // The field follows its check box: enabled only while it is checked.
    void follow(QCheckBox* box, QLineEdit* edit)
    {
        // toggled fires only on a change, so the starting state has to be set by hand. Disabling
        // blocks typing but keeps the text, and savequit still reads it.
        edit->setEnabled(box->isChecked());
        QObject::connect(box, &QCheckBox::toggled, edit, &QLineEdit::setEnabled);
    }

} // namespace

MainSetTab::MainSetTab(const AnalysisSettings& s, QWidget* parent)
    : QWidget(parent)
    , asymmetry(check(QStringLiteral("Perihelion asymetry"), s.value(kAsymmetry)))
    , personal(check(QStringLiteral("Apply personal coefficients"), s.value(kPersonal)))
    , phase(check(QStringLiteral("Phase correction"), s.value(kPhaseCorrection)))
    , forward(check(QStringLiteral("Forward scattering correction, Dust-to-Gas ratio:"),
          s.value(kForwardScattering)))
    , ratio(field(s.value(kDustToGas, 1.0)))
    , fixedSlope(check(QStringLiteral("Fixed slope, with n = :"), s.value(kFixedSlope)))
    , slope(field(s.value(kSlopeValue, 4.0)))
    , bortle(check(QStringLiteral("Bortle survival limit (only for LP comets)"), s.value(kBortle)))
    , offsets(
          check(QStringLiteral("Observer offsets, min. observations:"), s.value(kObserverOffsets)))
    , minimum(field(s.value(kOffsetMinimum, 10)))
{
    // Replaces the text that field() set, because this value is a whole count: the cast drops
    // decimals, so 10.7 shows as 10.
    minimum->setText(QString::number(static_cast<int>(s.value(kOffsetMinimum, 10))));
    auto* layout = new QVBoxLayout(this);
    // The list order is the order on screen from top to bottom. The element type is spelled out
    // because check boxes and line edits have different pointer types and would not deduce to a
    // common one.
    for (QWidget* w : std::initializer_list<QWidget*> { asymmetry, personal, phase, forward, ratio,
             fixedSlope, slope, bortle, offsets, minimum })
        layout->addWidget(w);
    layout->addStretch();
    // Connected here rather than in the initialisers, since each call needs both of its widgets to
    // exist.
    follow(forward, ratio);
    follow(fixedSlope, slope);
    follow(offsets, minimum);
}

GeneralTab::GeneralTab(const AnalysisSettings& s, QWidget* parent)
    : QWidget(parent)
    , uncertain(check(QStringLiteral("Uncertain observations"), s.value(kExcludeUncertain)))
    , negative(check(QStringLiteral("Negative observations"), s.value(kExcludeNegative)))
    , border(check(QStringLiteral("Border observations +/-"), s.value(kBorderFilter)))
    , band(field(s.value(kBorderBand, 1.0)))
{
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*> { uncertain, negative, border, band })
        layout->addWidget(w);
    layout->addStretch();
    follow(border, band);
}

// Adds one entry to checks, markers and names_ for each row, so an index means the same row in all
// three. kinds() depends on that, and a new row must extend all of them.
ItemTab::ItemTab(const KindList& kinds, QWidget* parent)
    : QWidget(parent)
    , selectAll(DialogButton(QStringLiteral("Select all")))
    , selectNone(DialogButton(QStringLiteral("Select none")))
{
    QStringList markerTexts;
    // Joins the two parts of a marker with a comma. KindEntry::marker must have this same form to
    // be found below, and kinds() returns the text in this form again.
    for (const auto& marker : Markers())
        markerTexts << marker.first + u',' + marker.second;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const KindEntry& kind : SortedByKind(kinds)) {
        auto* box = check(kind.kind, kind.enabled);
        auto* choice = new QComboBox;
        choice->setFont(DefaultFont());
        choice->addItems(markerTexts);
        // indexOf gives -1 for a marker that is not in the list, which would leave the box blank;
        // the maximum with 0 selects the first marker instead. Pressing OK then stores that first
        // marker for the kind.
        choice->setCurrentIndex(std::max<qsizetype>(0, markerTexts.indexOf(kind.marker)));
        grid->addWidget(box, row, 0);
        grid->addWidget(choice, row, 1);
        checks << box;
        markers << choice;
        names_ << kind.kind;
        ++row;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(selectNone);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(selectAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : checks)
            box->setChecked(true);
    });
    connect(selectNone, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : checks)
            box->setChecked(false);
    });
}

KindList ItemTab::kinds() const
{
    KindList out;
    // Reads the widgets at the time of the call, so the select buttons need no bookkeeping of
    // their own. Enabled comes back as exactly 1 or 0.
    for (qsizetype i = 0; i < names_.size(); ++i)
        out << KindEntry { names_[i], checks[i]->isChecked() ? 1 : 0, markers[i]->currentText() };
    return out;
}

// Fills only the returns list and leaves observers empty; returnsTab_ tells the other methods
// which list is in use. It must be set before build(), which reads it.
ListTab::ListTab(const ReturnList& list, QWidget* parent)
    : QWidget(parent)
    , returns(SortedByLabel(list))
    , returnsTab_(true)
{
    build();
}

ListTab::ListTab(const ObserverList& list, QWidget* parent)
    : QWidget(parent)
    , observers(list)
    , returnsTab_(false)
{
    build();
}

void ListTab::build()
{
    included = new QListWidget;
    excluded = new QListWidget;
    for (QListWidget* l : { included, excluded }) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFont(DefaultFont());
        // Sorted widgets place a new item by its text, not at the end. Code that needs the item
        // just added therefore cannot take the last row.
        l->setSortingEnabled(true);
    }
    excludeButton = DialogButton(QStringLiteral("Exclude >>"));
    includeButton = DialogButton(QStringLiteral("<< Include"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* leftLabel = new QLabel(QStringLiteral("Included"));
    leftLabel->setFont(DefaultFont());
    left->addWidget(leftLabel);
    left->addWidget(included);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(excludeButton);
    middle->addWidget(includeButton);
    // On the Observers tab colorButton stays null, so check it before use.
    if (returnsTab_) {
        colorButton = DialogButton(QStringLiteral("Change color"));
        middle->addWidget(colorButton);
        connect(colorButton, &QPushButton::clicked, this, &ListTab::button_click_color);
    }
    middle->addStretch();
    auto* right = new QVBoxLayout;
    auto* rightLabel = new QLabel(QStringLiteral("Excluded"));
    rightLabel->setFont(DefaultFont());
    right->addWidget(rightLabel);
    right->addWidget(excluded);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(right);
    connect(excludeButton, &QPushButton::clicked, this, &ListTab::button_click_exclude);
    connect(includeButton, &QPushButton::clicked, this, &ListTab::button_click_include);
    // Comes last because it writes into both list widgets created above.
    fill();
}

// Rebuilds both widgets from the data list. Clearing deletes the items and with them the
// selection, so callers must collect the selected texts beforehand.
void ListTab::fill()
{
    included->clear();
    excluded->clear();
    if (returnsTab_) {
        for (const ReturnEntry& r : returns) {
            // Only the value 1 counts as enabled; any other value puts the entry under "Excluded".
            QListWidget* list = r.enabled == 1 ? included : excluded;
            list->addItem(r.label);
            // Looks the item up by label because sorting may have put it in any row. The label was
            // added just above, so the search has a first result. Excluded returns keep the
            // default text colour.
            if (r.enabled == 1)
                list->findItems(r.label, Qt::MatchExactly)
                    .first()
                    ->setForeground(NamedColor(r.color));
        }
    } else {
        for (const auto& o : observers)
            (o.second == 1 ? included : excluded)->addItem(o.first);
    }
}

namespace {
    QStringList selectedTexts(QListWidget* list)
    {
        QStringList out;
        for (QListWidgetItem* item : list->selectedItems())
            out << item->text();
        return out;
    }
} // namespace

void ListTab::button_click_exclude()
{
    // Holds copies of the texts, so they stay valid when fill() deletes the items they came from.
    const QStringList chosen = selectedTexts(included);
    // Labels and names are the link between the widgets and the data: the move is made in the list
    // by text. Returns also take the colour list along, which observers have no use for.
    if (returnsTab_)
        returns = MoveReturns(returns, chosen, false, Colorlist());
    else
        observers = MoveObservers(observers, chosen, false);
    fill();
}

void ListTab::button_click_include()
{
    const QStringList chosen = selectedTexts(excluded);
    if (returnsTab_)
        returns = MoveReturns(returns, chosen, true, Colorlist());
    else
        observers = MoveObservers(observers, chosen, true);
    fill();
}

// Works on the "Included" selection only, so an excluded return has to be included before its
// colour can be edited. Exactly one selected label gets past the two checks, which makes chosen[0]
// valid below.
void ListTab::button_click_color()
{
    const QStringList chosen = selectedTexts(included);
    if (chosen.size() > 1) {
        InfoDialog(1, QStringLiteral("Too many items"),
            QStringLiteral("Select only one return to edit color!"));
        return;
    }
    if (chosen.isEmpty()) {
        InfoDialog(1, QStringLiteral("No item selected"),
            QStringLiteral("Select one return to edit color!"));
        return;
    }
    for (ReturnEntry& r : returns) {
        if (r.label != chosen[0])
            continue;
        // The return's own colour is appended to the free ones so that the chooser can offer and
        // preselect it.
        Selector chooser(r.label, r.color, FreeColors(returns, Colorlist()) << r.color, this);
        chooser.exec();
        // Needs no test of the dialog's result: the chooser's color still holds the current colour
        // unless Ok was pressed.
        r.color = chooser.color;
    }
    fill();
}

Selector::Selector(
    const QString& label, const QString& current, const QStringList& colors, QWidget* parent)
    : QDialog(parent)
    , color(current)
    , list(new QComboBox)
    , okButton(DialogButton(QStringLiteral("Ok")))
{
    setWindowTitle(QStringLiteral("Return: ") + label);
    setFont(DefaultFont());
    list->setFont(DefaultFont());
    list->addItems(colors);
    // Ignores case when looking for the current colour. Without a match the box stays on its first
    // entry, and Ok would then choose that one.
    for (int i = 0; i < colors.size(); ++i)
        if (colors[i].compare(current, Qt::CaseInsensitive) == 0)
            list->setCurrentIndex(i);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(okButton);
    connect(okButton, &QPushButton::clicked, this, [this] {
        color = list->currentText();
        accept();
    });
}

// Keeps the given values as the initial results and builds the tabs from the same values. The tabs
// are created without a parent; addTab hands them to the tab widget, which is deleted with the
// dialog.
TabDialog::TabDialog(const AnalysisSettings& s, const KindList& k, const ObserverList& o,
    const ReturnList& r, QWidget* parent)
    : QDialog(parent)
    , settings(s)
    , kinds(k)
    , returns(r)
    , observers(o)
    , tabs(new QTabWidget)
    , mainTab(new MainSetTab(s))
    , generalTab(new GeneralTab(s))
    , itemTab(new ItemTab(k))
    , returnTab(new ListTab(r))
    , observerTab(new ListTab(o))
    , okButton(DialogButton(QStringLiteral("OK")))
    , cancelButton(DialogButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Analysis Settings and Selection"));
    setGeometry(200, 200, 400, 400);
    setFont(DefaultFont());
    tabs->setFont(DefaultFont());
    tabs->addTab(mainTab, QStringLiteral("Settings"));
    tabs->addTab(generalTab, QStringLiteral("Exclude"));
    tabs->addTab(itemTab, QStringLiteral("Types"));
    tabs->addTab(returnTab, QStringLiteral("Returns"));
    tabs->addTab(observerTab, QStringLiteral("Observers"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &TabDialog::savequit);
    connect(cancelButton, &QPushButton::clicked, this, &TabDialog::reject);
}

void TabDialog::savequit()
{
    // The four texts are matched by position: band, ratio, slope, minimum. Parsing comes before
    // any assignment, so on an error no result has changed and the dialog stays open for
    // correction.
    const SettingFieldsRead read = ReadSettingFields({ generalTab->band->text(),
        mainTab->ratio->text(), mainTab->slope->text(), mainTab->minimum->text() });
    if (!read.ok()) {
        InfoDialog(1, QStringLiteral("Input error"), read.error);
        return;
    }
    auto flag = [](QCheckBox* box) { return box->isChecked() ? 1.0 : 0.0; };
    // The order is the index order of the settings vector: 0-3 from "Exclude", 4-13 from
    // "Settings". For example, the border flag is 2 and its band 3, the fixed slope flag is 9 and
    // its value 10. Moving one entry shifts the meaning of those after it.
    settings = { flag(generalTab->uncertain), flag(generalTab->negative), flag(generalTab->border),
        read.band, flag(mainTab->asymmetry), flag(mainTab->personal), flag(mainTab->phase),
        flag(mainTab->forward), read.ratio, flag(mainTab->fixedSlope), read.slope,
        flag(mainTab->bortle), flag(mainTab->offsets), read.minimum };
    kinds = itemTab->kinds();
    // Taken from the tab's data list rather than its widgets, because the colours are held there.
    returns = returnTab->returns;
    // Rebuilt from the widgets, so the list an observer stands in decides its flag. The result has
    // the included names first and then the excluded, each group in sorted order, whatever order
    // was given.
    observers.clear();
    for (int i = 0; i < observerTab->included->count(); ++i)
        observers << qMakePair(observerTab->included->item(i)->text(), 1);
    for (int i = 0; i < observerTab->excluded->count(); ++i)
        observers << qMakePair(observerTab->excluded->item(i)->text(), 0);
    accept();
}

} // namespace setupobs
