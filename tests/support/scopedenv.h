// An environment variable set (or removed) for the life of an object, for
// tests of code that reads it (XDG_DATA_HOME, HOME).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class ScopedEnv {
public:
    // `value` nullopt: the variable is removed.
    ScopedEnv(const char* name, std::optional<QString> value)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name))
    {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};
