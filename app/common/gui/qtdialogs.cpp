/*
 * Each question to the user blocks in a nested event loop until it is answered, then comes back as
 * a plain value. Parent windows are looked up afresh for each call. Progress calls nest through a
 * counter, so one dialog serves from the first progressBegin() to the last progressEnd(). Notices
 * live in a list by topic, and the status bar label is rewritten from that list after each change.
 */
#include "common/gui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>

namespace {

QWidget* dialogParent()
{
    // An open modal dialog comes first: a new box parented to the window beneath it could end up
    // behind it. With no active window either, the result is null and the dialog has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconForType(int type)
{
    switch (type) {
    case 1:
        return QMessageBox::Critical;
    case 2:
        return QMessageBox::Warning;
    default:
        return QMessageBox::Information;
    }
}

QMainWindow* mainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top))
            return main;
    return nullptr;
}

} // namespace

QtDialogs::~QtDialogs()
{
    // The QPointer turns null when a parent window has already destroyed the dialog, so this
    // cannot delete it twice.
    delete progress_;
}

void QtDialogs::message(const ShownMessage& shown)
{
    QMessageBox box(dialogParent());
    box.setIcon(iconForType(shown.type));
    box.setWindowTitle(shown.title);
    box.setText(shown.message);
    box.setInformativeText(shown.informative);
    // The details button appears only when there are details to show.
    if (!shown.detailed.isEmpty())
        box.setDetailedText(shown.detailed);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::question(const QString& title, const QString& text)
{
    return QMessageBox::question(dialogParent(), title, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::getText(
    const QString& title, const QString& label, const QString& initial)
{
    // Tells a cancel from an empty text confirmed with OK: the first gives nullopt, the second an
    // empty string.
    bool ok = false;
    const QString text
        = QInputDialog::getText(dialogParent(), title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::getItem(
    const QString& title, const QString& label, const QStringList& items, int current)
{
    bool ok = false;
    const QString item
        = QInputDialog::getItem(dialogParent(), title, label, items, current, false, &ok);
    if (!ok)
        return std::nullopt;
    return item;
}

QString QtDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
}

QString QtDialogs::saveFileName(
    const QString& caption, const QString& dir, const QString& filter, bool confirmOverwrite)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter, nullptr,
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

void QtDialogs::progressBegin(const QString& label)
{
    // Two nested begins "A" and "B" give depth 2 and one dialog labelled "B"; the first end leaves
    // it up, the second closes it.
    ++progressDepth_;
    if (!progress_) {
        progress_ = new QProgressDialog(dialogParent());
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setCancelButton(nullptr);
        progress_->setRange(0, 0); // busy indication, no percentage
        progress_->setMinimumDuration(0);
        // Only progressEnd() may close the dialog, not the dialog itself.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setLabelText(label);
    progress_->show();
    // Paint it before the blocking operation starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDialogs::progressEnd()
{
    // A surplus end is ignored; a negative depth would upset the count of the next begin.
    if (progressDepth_ > 0)
        --progressDepth_;
    if (progressDepth_ == 0 && progress_) {
        progress_->hide();
        // Deletion waits for the event loop, but the pointer is cleared at once so that a new
        // begin builds a fresh dialog.
        progress_->deleteLater();
        progress_ = nullptr;
    }
}

void QtDialogs::notice(const QString& topic, const QString& text)
{
    Dialogs::notice(topic, text);
    // Keeps one notice per topic and moves a renewed one to the front: A, B becomes B, A when B is
    // renewed. An empty text just withdraws the topic.
    notices_.removeIf([&topic](const auto& notice) { return notice.first == topic; });
    if (!text.isEmpty())
        notices_.prepend({ topic, text });
    showNotices();
}

void QtDialogs::showNotices()
{
    QMainWindow* main = mainWindow();
    if (!main)
        return;
    QStatusBar* bar = main->statusBar();
    // The status bar owns the label and the name finds it again, so no pointer can outlive the
    // window.
    auto* label = bar->findChild<QLabel*>(QStringLiteral("serviceNotice"));
    if (!label) {
        label = new QLabel(bar);
        label->setObjectName(QStringLiteral("serviceNotice"));
        label->setStyleSheet(QStringLiteral("color: #a00000"));
        // A long notice is cut rather than widening the window; the tool tip
        // holds it whole.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(0);
        bar->addWidget(label, 2);
    }
    QStringList lines;
    for (const auto& notice : std::as_const(notices_))
        lines << notice.second;
    label->setText(lines.join(QStringLiteral(" | ")));
    label->setToolTip(lines.join(u'\n'));
    label->setVisible(!lines.isEmpty());
}
