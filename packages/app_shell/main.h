#pragma once
#include <qcoro/qcorotask.h>
#include <QString>
#include <stdexcept>

class QQmlApplicationEngine;

// A configuration that can never work: start-up stops with this message for the member.
class StartUpError : public std::runtime_error {
public:
  explicit StartUpError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The library's entry point: prepares the process in its fixed order, fills the dependency
// container and opens the main window in the given engine. Completes once the window is open;
// fails with StartUpError, or with what a start-up step threw, when the program cannot start.
QCoro::Task<void> appMain(QQmlApplicationEngine& engine);

// Keeps one running copy per user: false when another copy answered (it was handed this launch's
// arguments and asked to show its main window, and this launch should end); otherwise this copy
// answers later launches by bringing its main window back and emitting their links through
// SingleInstance::current()'s linkReceived.
bool claimSingleInstance();
