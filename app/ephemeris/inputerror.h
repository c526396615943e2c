// The one failure of the date, time, angle and element readers: a text that
// cannot be read. Callers catch it and report message() to the user.
#pragma once

#include <QString>

#include <stdexcept>

class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};
