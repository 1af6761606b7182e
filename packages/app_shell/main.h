#pragma once
#include <qcoro/qcorotask.h>

class QQmlApplicationEngine;

// The library's entry point: prepares the process in its fixed order, fills the dependency
// container and opens the main window in the given engine. Completes once the window is open.
QCoro::Task<void> appMain(QQmlApplicationEngine& engine);
