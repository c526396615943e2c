/*
 * Builds the settings dialog and turns its widgets back into the two text lists the caller reads.
 * The constructor fills the widgets from `observer` and `defaults` by position and hands each
 * equipment tab a list inside the caller's map. savequit gathers the input into new lists, checks
 * them, and only then replaces the members and accepts, so refused input leaves both lists as they
 * were and the dialog open. Widget order, label order and positions in the defaults list have to
 * stay in step.
 */
#include "config/gui/tabdialog.h"

#include "common/dialogs.h"
#include "common/gui/dialogbutton.h"
#include "common/gui/fonts.h"
#include "config/gui/generaltab.h"
#include "config/gui/settingstab.h"
#include "config/reftables.h"
#include "config/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kInputError = QStringLiteral("Input error");
const QStringList kObserverLabels { "ICQ code", "First name", "Last name" };
// Label i belongs to defaults position kFirstText + i, so "Afrho max radius (km)" is position 3
// and the last label position 8. savequit looks up the names in its messages by the same index.
const QStringList kDefaultLabels { "Afrho max radius (km)", "Starting radius (px)",
    "Radius steps (px)", "ACF ignore radius (px)", "ACF cut (% above average)",
    "Max field of Vizier request (deg.)" };
// Defaults positions: the six text fields start at 3, then the correction,
// the filter and the two check boxes.
constexpr int kFirstText = 3;
constexpr int kCorrection = 9;
constexpr int kFilter = 10;
constexpr int kCometPosition = 11;
constexpr int kShowRequest = 12;
constexpr int kCount = 13;

// Keeps the order of the pairs, because the row number in the combo box is what gets stored; the
// second members are not read here.
QStringList Labels(const auto& pairs)
{
    QStringList labels;
    for (const auto& pair : pairs)
        labels << pair.first;
    return labels;
}

// Text that is not a whole number selects row 0.
int Index(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

QString CheckState(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("2") : QStringLiteral("0");
}

} // namespace

TabDialog::TabDialog(const QStringList& observer_, const QStringList& defaults_,
    QMap<QString, RecordList>* items, QWidget* parent)
    : QDialog(parent)
    , observer(observer_)
    , defaults(defaults_)
    , tabs(new QTabWidget)
    , general(new GeneralTab)
    , ccdDefaults(new GeneralTab)
    , okButton(DialogButton(QStringLiteral("OK")))
    , cancelButton(DialogButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Settings"));
    setGeometry(200, 200, 600, 400);
    tabs->setFont(DefaultFont());

    for (int i = 0; i < kObserverLabels.size(); ++i)
        observerFields << general->addField(kObserverLabels[i], observer.value(i));

    // Insert all four keys before taking pointers to the lists.
    for (const QString& category : EquipmentCategories())
        (*items)[category];
    // The tabs work directly on the lists in the caller's map, so these entries must stay in place
    // while the dialog exists.
    locations = new SettingsTab(QStringLiteral("location"), &(*items)["location"]);
    telescopes = new SettingsTab(QStringLiteral("telescope"), &(*items)["telescope"]);
    cameras = new SettingsTab(QStringLiteral("camera"), &(*items)["camera"]);
    eyepieces = new SettingsTab(QStringLiteral("eyepiece"), &(*items)["eyepiece"]);

    for (int i = 0; i < kDefaultLabels.size(); ++i)
        defaultFields << ccdDefaults->addField(kDefaultLabels[i], defaults.value(kFirstText + i));
    corrections = ccdDefaults->addChoice(QStringLiteral("Preferred corrections"),
        Labels(Corrections()), Index(defaults.value(kCorrection)));
    filters = ccdDefaults->addChoice(
        QStringLiteral("Default filter"), Labels(Filters()), Index(defaults.value(kFilter)));
    // Only the exact text "2" ticks the box; a missing value reads as empty and leaves it clear.
    cometPosition = ccdDefaults->addCheck(QStringLiteral("Calculated comet pos."),
        defaults.value(kCometPosition) == QLatin1String("2"));
    showRequest = ccdDefaults->addCheck(QStringLiteral("Show Vizier URL request"),
        defaults.value(kShowRequest) == QLatin1String("2"));
    restoreButton = ccdDefaults->addButton(QStringLiteral("Restore defaults"));

    tabs->addTab(general, QStringLiteral("General"));
    tabs->addTab(locations, QStringLiteral("Locations"));
    tabs->addTab(telescopes, QStringLiteral("Telescopes"));
    tabs->addTab(cameras, QStringLiteral("Cameras"));
    tabs->addTab(eyepieces, QStringLiteral("Eyepieces"));
    tabs->addTab(ccdDefaults, QStringLiteral("CCD Defaults"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    // `tabs` was created without a parent; this layout makes it a child of the dialog, which then
    // deletes it together with its pages.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    connect(restoreButton, &QPushButton::clicked, this, &TabDialog::restoreDefaults);
    connect(okButton, &QPushButton::clicked, this, &TabDialog::savequit);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Changes the widgets alone: `defaults` keeps its old values until savequit succeeds, so Cancel
// still discards a restore. The texts stand in the order of defaultFields.
void TabDialog::restoreDefaults()
{
    const QStringList values { "60000", "3", "2", "7", "100", "0" };
    for (int i = 0; i < defaultFields.size(); ++i)
        defaultFields[i]->setText(values.value(i));
    corrections->setCurrentIndex(3);
    filters->setCurrentIndex(0);
    cometPosition->setChecked(false);
    showRequest->setChecked(false);
}

void TabDialog::savequit()
{
    QStringList newObserver;
    for (const QLineEdit* field : observerFields)
        newObserver << field->text();

    // Positions 0 to 2 have no widget and are carried over. A shorter list is padded to three,
    // since otherwise the first text field would land below position 3.
    QStringList newDefaults = defaults.mid(0, kFirstText);
    while (newDefaults.size() < kFirstText)
        newDefaults << QString();
    for (const QLineEdit* field : defaultFields)
        newDefaults << field->text();
    newDefaults << QString::number(corrections->currentIndex())
                << QString::number(filters->currentIndex()) << CheckState(cometPosition)
                << CheckState(showRequest);
    // 3 values carried over, 6 texts, 2 combo boxes and 2 check boxes make 13.
    Q_ASSERT(newDefaults.size() == kCount);

    for (const QString& field : newObserver) {
        if (field.isEmpty()) {
            InfoDialog(1, kInputError, QStringLiteral("Fill all required fields!"));
            return;
        }
    }
    // settings.dat separates its fields with ";": refuse separators.
    const int badObserver = FirstFieldWithSeparator(newObserver);
    if (badObserver >= 0) {
        InfoDialog(1, kInputError, SeparatorMessage(kObserverLabels.value(badObserver)));
        return;
    }
    // mid(3, 6) cuts out just the typed texts, so the result counts from 0 like kDefaultLabels: 2
    // means "Radius steps (px)".
    const int badDefault = FirstFieldWithSeparator(newDefaults.mid(kFirstText, 6));
    if (badDefault >= 0) {
        InfoDialog(1, kInputError, SeparatorMessage(kDefaultLabels.value(badDefault)));
        return;
    }
    // A value that is no number would be replaced by its new-file value at
    // the next reading of settings.dat: refuse it here, while it can be
    // corrected.
    for (int i = 0; i < defaultFields.size(); ++i) {
        if (!DefaultUsable(kFirstText + i, newDefaults[kFirstText + i])) {
            InfoDialog(1, kInputError, QStringLiteral("Input is not digit!"),
                QStringLiteral("Field \"%1\" must hold a number.").arg(kDefaultLabels.value(i)));
            return;
        }
    }
    // The checks have passed; both members change together, before accept() ends the dialog and
    // the caller reads them.
    observer = newObserver;
    defaults = newDefaults;
    accept();
}
