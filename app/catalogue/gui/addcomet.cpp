/*
 * Builds the dialog and moves comet elements between its text fields, the Minor Planet Center's
 * page and the stored custom lines. The fields themselves are the working state: loading a page or
 * choosing a stored comet only fills them, and nothing is stored until the save button turns them
 * into a line. Saving and deleting both refill the list from the stored names afterwards. Outcomes
 * are told through InfoDialog, and each slot stops at its first failure.
 */
#include "catalogue/gui/addcomet.h"

#include "catalogue/mpcobjectpage.h"
#include "common/dialogs.h"
#include "common/gui/dialogbutton.h"
#include "common/gui/fonts.h"
#include "common/http.h"
#include "common/services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kError = QStringLiteral("Error");
const QString kSuccess = QStringLiteral("Success");

// The object name lets the widget be found with findChild. It has no parent yet; the dialog
// becomes its parent once the layout holding it is installed.
QLineEdit* field(const char* objectName, const QString& text = {})
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

QPushButton* button(const QString& text, const char* objectName)
{
    QPushButton* b = DialogButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

} // namespace

// H0 and n start with usable values because the object page supplies neither. With Start::Run the
// constructor returns only after the dialog is closed, so the caller gets an object whose dialog
// has already ended.
AddComet::AddComet(QWidget* parent, Start start)
    : QDialog(parent)
    , designation_(field("designation"))
    , fullName_(field("fullName"))
    , comets_(new QComboBox)
    , perihelion_(field("perihelion"))
    , epoch_(field("epoch"))
    , q_(field("q"))
    , peri_(field("peri"))
    , e_(field("e"))
    , node_(field("node"))
    , incl_(field("incl"))
    , h0_(field("h0", QStringLiteral("10.0")))
    , n_(field("n", QStringLiteral("4.0")))
{
    setWindowTitle(QStringLiteral("Custom Comtes"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());
    comets_->setObjectName(QStringLiteral("comets"));

    auto* load = button(QStringLiteral("Load from MPC"), "load");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Insert Comet (e.g. 103P or C/2012 X1): ")));
    top->addWidget(designation_);
    top->addWidget(load);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Full name: ")));
    nameRow->addWidget(fullName_);
    nameRow->addWidget(comets_);

    auto* grid = new QGridLayout;
    // Label and field take two neighbouring columns, so the pairs start at column 0 or 2.
    auto pair = [grid](int row, int column, const QString& label, QLineEdit* edit) {
        grid->addWidget(new QLabel(label), row, column);
        grid->addWidget(edit, row, column + 1);
    };
    pair(0, 0, QStringLiteral("Perihelion date: "), perihelion_);
    pair(0, 2, QStringLiteral("Epoch: "), epoch_);
    pair(1, 0, QStringLiteral("q: "), q_);
    pair(1, 2, QStringLiteral("Peri: "), peri_);
    pair(2, 0, QStringLiteral("e: "), e_);
    pair(2, 2, QStringLiteral("Node: "), node_);
    pair(3, 2, QStringLiteral("Incl.: "), incl_);
    pair(4, 0, QStringLiteral("H0: "), h0_);
    pair(4, 2, QStringLiteral("n (slope): "), n_);

    auto* save = button(QStringLiteral("Save custom elements"), "save");
    auto* remove = button(QStringLiteral("Delete custom elements"), "delete");
    auto* cancel = button(QStringLiteral("Cancel"), "cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addWidget(cancel);

    // The outer layout belongs to the dialog; adding the inner ones to it hands over their widgets
    // as well, which the dialog then deletes.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(nameRow);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(load, &QPushButton::clicked, this, &AddComet::button_click_load);
    connect(save, &QPushButton::clicked, this, &AddComet::button_click_save);
    connect(remove, &QPushButton::clicked, this, &AddComet::button_click_delete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice by the user. refillList can therefore clear
    // and fill the list without wiping the form through onActivatedComet.
    connect(comets_, &QComboBox::activated, this, &AddComet::onActivatedComet);

    // The list has to be filled before exec, which blocks until the dialog closes.
    refillList();
    if (start == Start::Run)
        exec();
}

// The texts are matched to the members of CometForm by position, so a change in their order there
// must be repeated here. They are not trimmed.
CometForm AddComet::form() const
{
    return { fullName_->text(), perihelion_->text(), epoch_->text(), q_->text(), peri_->text(),
        e_->text(), node_->text(), incl_->text(), h0_->text(), n_->text() };
}

void AddComet::setForm(const CometForm& f)
{
    fullName_->setText(f.fullName);
    perihelion_->setText(f.perihelion);
    epoch_->setText(f.epoch);
    q_->setText(f.q);
    peri_->setText(f.peri);
    e_->setText(f.e);
    node_->setText(f.node);
    incl_->setText(f.incl);
    h0_->setText(f.h0);
    n_->setText(f.n);
}

// The placeholder must stay the first entry: onActivatedComet takes index 0 as no comet and looks
// up the others by their text.
void AddComet::refillList()
{
    comets_->clear();
    comets_->addItem(QStringLiteral("Select comet"));
    comets_->addItems(CustomCometNames());
}

// The designation is cleared separately because it is not part of CometForm.
void AddComet::clearFields()
{
    designation_->clear();
    setForm({});
}

void AddComet::button_click_load()
{
    const QString destig = designation_->text().trimmed();
    if (destig.isEmpty()) {
        InfoDialog(1, kError, QStringLiteral("Insert a comet designation to load from the MPC"));
        return;
    }
    const Services services = LoadServices();
    const HttpReply reply
        = HttpGet(MpcObjectPageUrl(services.mpc, destig), QStringLiteral("Minor Planet Center"));
    // A time-out gets its own message naming the service address; the other failures pass on the
    // error text of the reply.
    if (reply.error == HttpReply::Error::Timeout) {
        InfoDialog(1, QStringLiteral("Connection timed out"),
            QStringLiteral("Connection timed out to ") + services.mpc);
        return;
    }
    if (!reply.ok()) {
        InfoDialog(1, kError,
            QStringLiteral("The MPC page of comet %1 could not be loaded").arg(destig),
            reply.errorText);
        return;
    }
    const MpcObjectPage page = ParseMpcObjectPage(QString::fromUtf8(reply.body));
    const QStringList missing = page.missing();
    // Seven missing labels mean that not one element was found. A page with at least one element
    // is accepted and completed by hand.
    if (!page.hasHeading || page.fullName.isEmpty() || missing.size() == 7) {
        InfoDialog(1, QStringLiteral("Elements not found"),
            QStringLiteral("The MPC page holds no elements of comet %1").arg(destig));
        return;
    }
    // Starting from the present form keeps the H0 and n the user typed, as the page has none. An
    // element missing on the page overwrites its field with empty text, so no value of an earlier
    // comet is left among the new ones.
    CometForm f = form();
    f.fullName = page.fullName;
    f.perihelion = page.perihelion;
    f.epoch = page.epoch;
    f.q = page.q;
    f.peri = page.peri;
    f.e = page.e;
    f.node = page.node;
    f.incl = page.incl;
    setForm(f);
    if (!missing.isEmpty()) {
        InfoDialog(2, QStringLiteral("Incomplete elements"),
            QStringLiteral("The MPC page of comet %1 lacks: %2").arg(destig, missing.join(u", ")),
            QStringLiteral("Fill in the empty fields before saving."));
    }
    // This comes after the form is filled, so a comet that is already stored is loaded all the
    // same. The message appears once for each stored line: two lines give two messages.
    const int stored = CustomLinesOfDesignation(destig);
    for (int i = 0; i < stored; ++i)
        InfoDialog(0, kSuccess, destig + QStringLiteral("is already in custom comets database"));
}

void AddComet::button_click_save()
{
    QString error;
    // The line is built from the form before the file is touched, so input that is refused leaves
    // the stored elements as they were, and `error` says why.
    const std::optional<QString> line = BuildCustomLine(form(), &error);
    if (!line) {
        InfoDialog(1, kError, error);
        return;
    }
    if (!SaveCustomLine(*line, &error)) {
        InfoDialog(1, kError, QStringLiteral("CustomElements.dat could not be written"), error);
        return;
    }
    InfoDialog(0, kSuccess,
        QStringLiteral("Comet ") + fullName_->text().trimmed() + QStringLiteral(" was added"));
    // The new name appears in the list at once; the fields keep their texts for further changes.
    refillList();
}

void AddComet::button_click_delete()
{
    // The comet to delete is taken from the full name field, not from the list, so a typed name
    // works as well as a chosen one.
    const QString name = fullName_->text().trimmed();
    if (name.isEmpty()) {
        InfoDialog(1, kError, QStringLiteral("Fill in the full name of the comet to delete"));
        return;
    }
    QString error;
    const int removed = DeleteCustomComets(name, &error);
    // A negative count means failure, and the form is kept for another try. A count of 0 shows no
    // message, but the list and the fields are still reset below.
    if (removed < 0) {
        InfoDialog(1, kError, QStringLiteral("CustomElements.dat could not be written"), error);
        return;
    }
    for (int i = 0; i < removed; ++i)
        InfoDialog(0, kSuccess, QStringLiteral("Comet ") + name + QStringLiteral(" was removed"));
    refillList();
    clearFields();
}

void AddComet::onActivatedComet(int index)
{
    if (index <= 0) {
        clearFields();
        return;
    }
    const std::optional<QString> line = FindCustomLine(comets_->itemText(index));
    const std::optional<CometForm> f = line ? FormFromLine(*line) : std::nullopt;
    // The fields are cleared even when the line is not found or cannot be read, so the values of
    // the comet shown before never stand under the newly chosen name.
    clearFields();
    if (f)
        setForm(*f);
}
