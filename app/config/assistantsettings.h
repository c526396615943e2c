// Settings of the comparison-star assistant, kept in their own file
// ./config-files/assistant.dat so that settings.dat keeps its six lines and
// its 13 defaults exactly as older versions read and write them.
//
// File format: one "key=value" a line, as services.dat; lines starting
// with "#", unknown keys and malformed lines are ignored. Keys:
//   pick   how many stars "Pick suggested" picks and the chart labels
//          (a whole number 1..20; default 5)
// A missing file, or a missing or unusable value, gives the default.
#pragma once

#include <QString>

inline const char* kAssistantPath = "./config-files/assistant.dat";
inline constexpr int kDefaultPickCount = 5;
inline constexpr int kMaxPickCount = 20;

// The number of stars to suggest and pick.
int SuggestPickCount();

// Writes `count` (held to 1..20) as the pick count, keeping the file's other
// lines; the file is written atomically. False, with the reason in `error`,
// when it cannot be written.
bool SetSuggestPickCount(int count, QString* error = nullptr);
