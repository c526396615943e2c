// Reading a number typed into a field or written in a settings line.
#pragma once

#include <QString>
#include <optional>

// The finite number `text` spells, white space around it allowed; nullopt
// for anything else (empty, words, "nan", "inf").
std::optional<double> ReadNumber(const QString& text);
