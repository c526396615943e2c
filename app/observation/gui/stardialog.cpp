/*
 * Lets the user edit a list of star records in a grid and hands back a new list. The constructor
 * splits the given records into star rows and, in the CCD form, one comet row; the fields then
 * hold the working state as text until saving. The result starts as a copy of the input and is
 * replaced only when saving succeeds or the list is cleared, while cancelling puts the input back.
 * Choosing an extinction entry decides whether altitudes can be edited and are required, and
 * deviations are recomputed only on request.
 */
#include "observation/gui/stardialog.h"

#include "common/dialogs.h"
#include "common/gui/fonts.h"
#include "common/numread.h"
#include "common/numtext.h"
#include "config/reftables.h"
#include "ephemeris/inputerror.h"
#include "observation/compstarrules.h"
#include "observation/reduction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

QFrame* Rule()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLineEdit* Field(const QString& text, bool readOnly = false)
{
    auto* edit = new QLineEdit(text);
    edit->setFixedWidth(100);
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

// Builds the form in one pass; the row count and the CCD-only widgets are fixed from here on.
// Pointers to CCD-only widgets stay null in the visual form, so code shared by both forms must
// test ccd_ or the pointer before using them.
StarDialog::StarDialog(const QString& kind, int rowCount, const QString& destig,
    const QString& date, const QString& time, const QString& extinction, double longitude,
    double latitude, double elevation, const RefStars& records, QWidget* parent)
    : QDialog(parent)
    , ccd_(kind == QLatin1String("ccd"))
    , destig_(destig.trimmed())
    , date_(date)
    , time_(time)
    , longitude_(longitude)
    , latitude_(latitude)
    , given_(records)
    , result_(records)
{
    (void)extinction;
    (void)elevation;
    setWindowTitle(QStringLiteral("Insert stars"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());

    RefStars stars;
    std::optional<RefStar> comet;
    for (const RefStar& record : records) {
        // In the CCD form the first "c" record fills the comet row and later ones are dropped. In
        // the visual form the flag has no special meaning and the record becomes a star row.
        if (ccd_ && record.flag == QLatin1String("c")) {
            if (!comet)
                comet = record;
            continue;
        }
        stars << record;
    }
    // rowCount matters only when there are no records, and a negative one counts as 0. With
    // rowCount 5, no records give five blank rows, while three stars and a comet give three.
    const int count = records.isEmpty() ? std::max(rowCount, 0) : int(stars.size());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Magnitude source: ")));
    sourceField = new QLineEdit(records.isEmpty() ? QString() : records.front().source);
    sourceField->setReadOnly(true);
    top->addWidget(sourceField);
    top->addWidget(new QLabel(QStringLiteral("Extinction")));
    extinctionBox = new QComboBox;
    extinctionBox->addItems(Extinct());
    extinctionBox->setCurrentIndex(0);
    top->addWidget(extinctionBox);
    cometAltitudeLabel_ = new QLabel(QStringLiteral("Comet alt.(°)"));
    cometAltitude = Field(QString(), true);
    top->addWidget(cometAltitudeLabel_);
    top->addWidget(cometAltitude);
    // Set by hand because activated fires only when the user picks an entry; setting the index in
    // code does not run onExtinction.
    cometAltitudeLabel_->setVisible(false);
    cometAltitude->setVisible(false);
    layout->addLayout(top);
    // What the comparison stars are to be compared with: the comet's
    // expected magnitude at the observation's instant.
    expectedLabel = new QLabel(ExpectedMagText(ExpectedCometMag(destig_, date_, time_)));
    layout->addWidget(expectedLabel);
    layout->addWidget(Rule());

    auto* grid = new QGridLayout;
    QStringList headers { QStringLiteral(" Star nr."),
        ccd_ ? QStringLiteral(" Relative mag.") : QStringLiteral(" Argelander deg."),
        QStringLiteral(" Star magnitude"), QStringLiteral(" B-V mag"),
        QStringLiteral(" Altitude") };
    if (ccd_)
        headers << QStringLiteral("Deviation");
    for (int column = 0; column < headers.size(); ++column)
        grid->addWidget(new QLabel(headers[column]), 0, column);

    // Taken from the records as given, before any edit; updateDeviations later takes it from the
    // fields.
    const double mean = MeanStar(records);
    for (int i = 0; i < count; ++i) {
        const RefStar star = i < stars.size() ? stars[i] : RefStar {};
        const bool known = i < stars.size();
        Row row {};
        row.used = new QCheckBox(QStringLiteral("Star nr. %1").arg(i + 1));
        // Only "x" unticks a row. Saving turns the box back into a flag, "o" when ticked and "x"
        // when not.
        row.used->setChecked(star.flag != QLatin1String("x"));
        // A row without a record stays blank instead of showing 0, so the check for missing values
        // can catch it.
        row.value = Field(known ? PlainNumber(star.value) : QString());
        row.mag = Field(known ? PlainNumber(star.mag) : QString());
        row.bv = Field(star.bv);
        row.alt = Field(star.alt);
        grid->addWidget(row.used, i + 1, 0);
        grid->addWidget(row.value, i + 1, 1);
        grid->addWidget(row.mag, i + 1, 2);
        grid->addWidget(row.bv, i + 1, 3);
        grid->addWidget(row.alt, i + 1, 4);
        if (ccd_) {
            row.deviation = Field(QString(), true);
            // Other flags leave the deviation blank at first; a ticked row gets one when the
            // deviations are updated.
            if (known && star.flag == QLatin1String("o"))
                row.deviation->setText(DeviationText(mean, star.value, star.mag));
            grid->addWidget(row.deviation, i + 1, 5);
        }
        rows_ << row;
    }
    if (ccd_) {
        // Row 0 holds the headers and rows 1 to count the stars, so the comet goes below them, its
        // fields in the same value and altitude columns as theirs.
        const int last = count + 1;
        grid->addWidget(new QLabel(QStringLiteral("Comet")), last, 0);
        cometValue = Field(comet ? PlainNumber(comet->value) : QString());
        cometAlt = Field(comet ? comet->alt : QString(), true);
        grid->addWidget(cometValue, last, 1);
        grid->addWidget(cometAlt, last, 4);
    }
    layout->addLayout(grid);
    layout->addWidget(Rule());

    auto* buttons = new QHBoxLayout;
    clearButton = new QPushButton(QStringLiteral("Clear all stars"));
    buttons->addWidget(clearButton);
    if (ccd_) {
        updateButton = new QPushButton(QStringLiteral("Update deviations"));
        buttons->addWidget(updateButton);
        connect(updateButton, &QPushButton::clicked, this, &StarDialog::updateDeviations);
    }
    saveButton = new QPushButton(QStringLiteral("Save and quit"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    // updateButton is null in the visual form, hence the test inside the loop. With auto-default
    // off, pressing Enter in a field does not trigger a button.
    for (QPushButton* button : { clearButton, updateButton, saveButton, cancelButton })
        if (button)
            button->setAutoDefault(false);

    connect(clearButton, &QPushButton::clicked, this, &StarDialog::clearAll);
    connect(saveButton, &QPushButton::clicked, this, &StarDialog::saveAndQuit);
    connect(cancelButton, &QPushButton::clicked, this, &StarDialog::reject);
    connect(extinctionBox, &QComboBox::activated, this, &StarDialog::onExtinction);
}

// Qt also calls this for Escape and for closing the window, so each way of leaving without saving
// returns the given records.
void StarDialog::reject()
{
    result_ = given_;
    QDialog::reject();
}

// Any entry other than kNoExtinction counts as a season: star altitudes become editable and the
// comet's altitude is computed and shown. Without a season the method stops before that
// computation.
void StarDialog::onExtinction(int index)
{
    const bool season = extinctionBox->itemText(index) != QLatin1String(kNoExtinction);
    for (const Row& row : rows_)
        row.alt->setReadOnly(!season);
    cometAltitudeLabel_->setVisible(season);
    cometAltitude->setVisible(season);
    if (!season)
        return;
    // The comet by its exact designation (C/2012 S1 is not C/2012 S10).
    QString text;
    // An InputError, like a comet that is not found (empty name), leaves the text empty, so the
    // field is blanked and keeps no altitude from an earlier choice.
    try {
        const ObsCircumstances here = CometObsInf(destig_, date_, time_, longitude_, latitude_);
        if (!here.comet.name.isEmpty())
            text = PlainNumber(RoundHalfAway(here.comet.alt, 2));
    } catch (const InputError&) {
    }
    cometAltitude->setText(text);
}

// Works in two passes, because each deviation needs the mean of all ticked rows first. Unticked
// rows stay out of the mean and have their deviation cleared. Only the CCD form connects this,
// since the deviation fields do not exist otherwise.
void StarDialog::updateDeviations()
{
    RefStars checked;
    for (const Row& row : rows_) {
        if (!row.used->isChecked())
            continue;
        const std::optional<double> value = ReadNumber(row.value->text());
        const std::optional<double> mag = ReadNumber(row.mag->text());
        // Text that is not a number enters the list as NaN, so the mean may itself not be finite.
        checked << RefStar { .value = value.value_or(NAN), .mag = mag.value_or(NAN) };
    }
    const double mean = MeanStar(checked);
    for (const Row& row : rows_) {
        if (!row.used->isChecked()) {
            row.deviation->clear();
            continue;
        }
        const std::optional<double> value = ReadNumber(row.value->text());
        const std::optional<double> mag = ReadNumber(row.mag->text());
        // Shows a deviation only if both fields of the row can be read and the mean is finite;
        // otherwise the old text is replaced by nothing.
        row.deviation->setText(
            value && mag && std::isfinite(mean) ? DeviationText(mean, *value, *mag) : QString());
    }
}

// Checks in two stages: first all ticked rows for blank fields, reported together, then each
// number in turn, stopping at the first bad one. Every failure returns with the dialog still open
// and result_ untouched.
void StarDialog::saveAndQuit()
{
    const bool season = extinctionBox->currentText() != QLatin1String(kNoExtinction);
    const QString source = sourceField->text();
    int count = 0;
    QString summary;
    QString detail;
    for (const Row& row : rows_) {
        if (!row.used->isChecked())
            continue;
        // Altitude is required only under a season. A row counts once however many of its fields
        // are blank, so two rows lacking both value and magnitude report 2 errors, not 4.
        const bool missing = row.value->text().isEmpty() || row.mag->text().isEmpty()
            || (season && row.alt->text().isEmpty());
        if (!missing)
            continue;
        ++count;
        summary = QStringLiteral("Input error\n");
        detail = season
            ? QStringLiteral("* Required value (Argelander degree, Magnitude, Altitude) is "
                             "missing for one or more stars\n")
            : QStringLiteral("* Required value (Argelander degree, Magnitude) is missing for "
                             "one or more stars\n");
    }
    if (count > 0) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("%1 errors occured: ").arg(count), summary, detail);
        return;
    }

    RefStars saved;
    const QString valueColumn
        = ccd_ ? QStringLiteral("Relative mag.") : QStringLiteral("Argelander deg.");
    // The comet is optional: a blank field saves no comet record, but text that is not a number
    // stops the save. Its record goes before the stars and carries magnitude 0.0, as the form has
    // no field for one.
    if (ccd_ && !cometValue->text().isEmpty()) {
        const std::optional<double> value = ReadNumber(cometValue->text());
        if (!value) {
            InfoDialog(1, QStringLiteral("Input error"),
                QStringLiteral("Comet: \"%1\" in the %2 column is not a number.")
                    .arg(cometValue->text(), valueColumn));
            return;
        }
        saved << RefStar { .flag = QStringLiteral("c"),
            .value = *value,
            .mag = 0.0,
            .bv = {},
            .alt = cometAlt->text(),
            .designation = {},
            .source = source };
    }
    // Unticked rows are kept as "x" records, so their numbers have to be readable too.
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const QString name = QStringLiteral("Star nr. %1").arg(i + 1);
        const std::optional<double> value = ReadNumber(row.value->text());
        // The range limit applies to Argelander degrees only; in the CCD form any readable
        // relative magnitude passes.
        if (!value || (!ccd_ && !DegreeUsable(*value))) {
            InfoDialog(1, QStringLiteral("Input error"),
                QStringLiteral("%1: \"%2\" in the %3 column is not a number%4.")
                    .arg(name, row.value->text(), valueColumn,
                        ccd_ ? QString() : QStringLiteral(" from -99 to 99")));
            return;
        }
        const std::optional<double> mag = ReadNumber(row.mag->text());
        if (!mag) {
            InfoDialog(1, QStringLiteral("Input error"),
                QStringLiteral("%1: \"%2\" in the Star magnitude column is not a number.")
                    .arg(name, row.mag->text()));
            return;
        }
        saved << RefStar { .flag
            = row.used->isChecked() ? QStringLiteral("o") : QStringLiteral("x"),
            .value = *value,
            .mag = *mag,
            .bv = row.bv->text(),
            .alt = row.alt->text(),
            .designation = {},
            .source = source };
    }
    // Assigned only once every row has been converted, so a failed save never leaves a partial
    // list in result().
    result_ = saved;
    accept();
}

// Accepts with an empty list, which the caller can tell from cancelling because that returns the
// records it gave.
void StarDialog::clearAll()
{
    result_.clear();
    accept();
}
