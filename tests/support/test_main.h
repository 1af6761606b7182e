#pragma once
// A test program's main in one line:
//   int main(int argc, char** argv) { return runGuiTests(argc, argv); }
// or, for a program without views, runCoreTests. Views render offscreen unless QT_QPA_PLATFORM
// names another platform (xcb under Xvfb for the GPU path).
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

// Ends the test program while its application object still lives. A test may leave a request
// behind that waits on a server it has closed; the network thread that owns the connection would
// then handle the close after the application object is gone and crash the program at exit,
// failing a run whose tests all passed. Nothing a test checks happens after this point.
[[noreturn]] inline void endTestProgram(int result) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(result);
}

inline int runCoreTests(int& argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  endTestProgram(RUN_ALL_TESTS());
}

inline int runGuiTests(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  endTestProgram(RUN_ALL_TESTS());
}
