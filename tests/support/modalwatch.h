// Answers the modal dialogs that widget tests open with exec(): polls for the
// active modal widget and hands each new one to a handler, which must close
// it. A dialog left open for two seconds is rejected so that a test never
// blocks.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class ModalWatch : public QObject {
public:
    explicit ModalWatch(std::function<void(QWidget*)> handler)
        : handler_(std::move(handler))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    // Class names of the modal widgets seen, in order.
    QStringList seen;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != current_.data()) {
            current_ = modal;
            since_.start();
            seen << QString::fromLatin1(modal->metaObject()->className());
            handler_(modal);
            return;
        }
        if (since_.elapsed() > 2000) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    QPointer<QWidget> current_;
    QElapsedTimer since_;
};

// A handler that rejects every dialog.
inline void RejectDialog(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}
