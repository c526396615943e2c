// The add-comet dialog: fetches a comet's elements from the Minor Planet
// Center's object page, lets the user type or correct them, and keeps them in
// ./config-files/CustomElements.dat under the comet's full name.
#pragma once

#include "catalogue/customelements.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class AddComet : public QDialog {
    Q_OBJECT
public:
    enum class Start {
        Run, // build the dialog and run it modally (the menu entry)
        Build // build it only; the caller shows it
    };
    explicit AddComet(QWidget* parent = nullptr, Start start = Start::Run);

    // The form's ten texts (full name to n), as typed.
    CometForm form() const;
    void setForm(const CometForm& form);

public slots:
    void button_click_load();
    void button_click_save();
    void button_click_delete();
    // An entry of the stored-comets list was chosen (0 is "Select comet").
    void onActivatedComet(int index);

private:
    void refillList();
    void clearFields();

    QLineEdit* designation_;
    QLineEdit* fullName_;
    QComboBox* comets_;
    QLineEdit* perihelion_;
    QLineEdit* epoch_;
    QLineEdit* q_;
    QLineEdit* peri_;
    QLineEdit* e_;
    QLineEdit* node_;
    QLineEdit* incl_;
    QLineEdit* h0_;
    QLineEdit* n_;
};
