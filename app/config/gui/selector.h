// A small modal dialog that picks an ICQ code from a code table.
#pragma once

#include <QDialog>
#include <QMap>

class QComboBox;
class QLineEdit;
class QPushButton;

class Selector : public QDialog {
    Q_OBJECT
public:
    // `text` labels the code field and titles the dialog ("<text> selector");
    // `table` maps descriptions to codes; `code` is the current code.
    Selector(const QString& text, const QMap<QString, QString>& table, const QString& code,
        QWidget* parent = nullptr);

    // After the dialog closed: the chosen code (the given one when it was
    // closed without "Ok") and the chosen description (empty without "Ok";
    // "unknown" when the code is not in the table).
    QString telcode;
    QString telname;

    QComboBox* list;
    QLineEdit* codeField;
    QPushButton* okButton;

public slots:
    void onActivatedList(int index);
    void button_click_ok();

private:
    QMap<QString, QString> table_;
};

// The descriptions of a code table in the order a Selector lists them:
// alphabetical, ignoring case.
QStringList SelectorOrder(const QMap<QString, QString>& table);
