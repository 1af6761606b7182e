#pragma once
#include <qcoro/qcorotask.h>

class QQmlApplicationEngine;

// The library's entry point: prepares the process in its fixed order, fills the dependency
// container and opens the main window in the given engine. Completes once the window is open.
QCoro::Task<void> appMain(QQmlApplicationEngine& engine);

// Keeps one running copy per user: false when another copy answered (it was handed this launch's
// arguments and asked to show its main window, and this launch should end); otherwise this copy
// answers later launches by bringing its main window back and emitting their links through
// SingleInstance::current()'s linkReceived.
bool claimSingleInstance();
