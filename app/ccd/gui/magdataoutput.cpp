/*
 * Shows a block of plain text in a modal window, and uses that window to list the cards of a
 * loaded FITS header.
 */
#include "ccd/gui/magdataoutput.h"

#include "common/dialogs.h"
#include "imaging/fitscards.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

MagDataOutput::MagDataOutput(const QString& text, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , text_(new QTextEdit(this))
{
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(caption, this));
    text_->setReadOnly(true);
    text_->setMinimumSize(600, 600);
    // Header cards are laid out in columns, so lines must not wrap and the font set next must be
    // fixed-width to keep them aligned.
    text_->setLineWrapMode(QTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(text);
    layout->addWidget(text_);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
}

void fitsheader(QWidget* parent, const FitsHeader& header)
{
    if (header.isEmpty()) {
        InfoDialog(
            1, QStringLiteral("Errors were encountered"), QStringLiteral("Load image first!"));
        return;
    }
    MagDataOutput dialog(header.displayText(), QStringLiteral("Fits header"), parent);
    // exec() returns only after the window is closed, so the dialog can live on the stack.
    dialog.exec();
}
