/*
 * Builds a modal form from a list of chart parameter texts and hands back an edited list. `output`
 * starts as a copy of the input, so leaving by "Cancel" or the window frame returns what came in.
 * "Ok" checks the four typed texts together and replaces the list only when the check gives no
 * error, then accepts; otherwise the form stays open with the texts as typed.
 */
#include "visual/gui/mapdialog.h"

#include "common/dialogs.h"
#include "common/gui/fonts.h"
#include "visual/finderchart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MapDialog::MapDialog(const QStringList& magparams, QWidget* parent)
    : QDialog(parent)
    , output(magparams)
{
    setWindowTitle(QStringLiteral("Map parameters"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());
    auto* grid = new QGridLayout(this);
    auto row = [&](int r, const char* label, QWidget* input) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        grid->addWidget(input, r, 1);
    };
    raEdit = new QLineEdit(magparams.value(MapRa), this);
    deEdit = new QLineEdit(magparams.value(MapDe), this);
    sizeEdit = new QLineEdit(magparams.value(MapField), this);
    limitEdit = new QLineEdit(magparams.value(MapLimit), this);
    sourceCombo = new QComboBox(this);
    sourceCombo->addItems({ QStringLiteral("TYC-2, Vizier"), QStringLiteral("UCAC4, Vizier") });
    sourceCombo->setFixedWidth(150);
    // Any text other than exactly "UCAC4", a missing item included, leaves the first entry
    // current, as value() gives an empty text past the end of the list.
    if (magparams.value(MapCatalogue) == QLatin1String("UCAC4"))
        sourceCombo->setCurrentIndex(1);
    row(0, "Map center RA(deg): ", raEdit);
    row(1, "Map center DE(deg): ", deEdit);
    row(2, "Map size(deg): ", sizeEdit);
    row(3, "Limit mag: ", limitEdit);
    row(4, "Source: ", sourceCombo);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    grid->addWidget(ok, 5, 0);
    grid->addWidget(cancel, 5, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &MapDialog::button_click_ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MapDialog::button_click_ok()
{
    const QString error
        = MapParamsError(raEdit->text(), deEdit->text(), sizeEdit->text(), limitEdit->text());
    if (!error.isEmpty()) {
        InfoDialog(1, QStringLiteral("Input error"), error);
        return;
    }
    // The catalogue is the part before the first comma: "UCAC4, Vizier" gives "UCAC4", the form
    // the constructor compares with.
    const QString source = sourceCombo->currentText().section(QLatin1Char(','), 0, 0);
    // The right side is built before the assignment, so `output` still supplies the incoming comet
    // position here. Items after the seventh are dropped.
    output = QStringList { raEdit->text().trimmed(), deEdit->text().trimmed(),
        sizeEdit->text().trimmed(), limitEdit->text().trimmed(), source, output.value(MapCometRa),
        output.value(MapCometDe) };
    accept();
}
