#pragma once
#include <QLoggingCategory>
#include <QString>
#include <functional>

// The one logging function: writes the text to standard output, line by line, each line cut into
// pieces of at most 800 characters; empty lines are not written. No levels, no time stamps.
// Never hand it a token, password, key, signed address or a whole user record.
//
// Every line goes through a logging category, "tarvo.<package>" for the package that logs it, so
// one package's lines can be switched off with the ordinary Qt rules, e.g.
// QT_LOGGING_RULES="tarvo.realtime.info=false". The build names each package in TARVO_PACKAGE;
// code outside the packages (the host program, tests) logs as "tarvo.app".
void consoleLog(const QLoggingCategory& category, const QString& text);

#ifndef TARVO_PACKAGE
#define TARVO_PACKAGE "app"
#endif

namespace {
// This package's category. Internal to each translation unit, so each package gets its own name
// without a declaration per package; Qt applies its rules by name, so all copies agree.
inline const QLoggingCategory& packageLogCategory() {
  static const QLoggingCategory category("tarvo." TARVO_PACKAGE, QtInfoMsg);
  return category;
}

inline void consoleLog(const QString& text) { ::consoleLog(packageLogCategory(), text); }

// Whether consoleLog writes anything for this package: a caller that would build a costly line
// (an address, a description) on a busy path asks first.
inline bool consoleLogEnabled() { return packageLogCategory().isInfoEnabled(); }
}  // namespace

// Where console lines go; tests capture them. Null restores standard output.
void setConsoleLogSink(std::function<void(const QString& line)> sink);

// The pieces consoleLog writes for a text.
QStringList consoleLogLines(const QString& text);
