#pragma once
// The program's own wiring for a test: what a real start registers (`registerApp`: the container,
// every area's pages, QML types, modules and the shell's hearing of the app-wide bus), made once
// per test program and without a window. A test that opens a page by name reaches it through
// these, never through a page of its own; a test that must fake something fakes the service.
#include "app_shell/main.h"

#include <QQmlApplicationEngine>

#include "support/async.h"

inline QQmlApplicationEngine& useProductionRegistrations() {
  // Kept for the whole program: the QML types and pages registered with it stay in use.
  static QQmlApplicationEngine* engine = [] {
    auto* made = new QQmlApplicationEngine;
    runTask(registerApp(*made));
    return made;
  }();
  return *engine;
}
