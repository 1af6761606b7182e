#pragma once
#include <QString>
#include <functional>

// The one logging function: writes the text to standard output, line by line, each line cut into
// pieces of at most 800 characters; empty lines are not written. No levels, no time stamps.
// Never hand it a token, password, key, signed address or a whole user record.
void consoleLog(const QString& text);

// Where console lines go; tests capture them. Null restores standard output.
void setConsoleLogSink(std::function<void(const QString& line)> sink);

// The pieces consoleLog writes for a text.
QStringList consoleLogLines(const QString& text);
