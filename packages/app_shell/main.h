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

// What a start registers before any window: the dependency container, every area's pages, QML
// types, modules and wiring, the member's session, and the shell's hearing of the app-wide bus.
// Completes with whether a member is signed in. appMain runs it; tests that need the program's
// own routes run it too, so they reach pages by the names the program knows.
QCoro::Task<bool> registerApp(QQmlApplicationEngine& engine);

// Keeps one running copy per user: false when another copy answered (it was handed this launch's
// arguments and asked to show its main window, and this launch should end); otherwise this copy
// answers later launches by bringing its main window back and emitting their links through
// SingleInstance::current()'s linkReceived.
bool claimSingleInstance();
