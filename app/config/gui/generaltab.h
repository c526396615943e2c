// A column of labelled fields: the observer tab and the CCD defaults tab of
// the settings dialog.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

class GeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTab(QWidget* parent = nullptr);

    QLineEdit* addField(const QString& label, const QString& value);
    QComboBox* addChoice(const QString& label, const QStringList& entries, int current);
    QCheckBox* addCheck(const QString& label, bool checked);
    QPushButton* addButton(const QString& text);

private:
    QFormLayout* form_;
};
