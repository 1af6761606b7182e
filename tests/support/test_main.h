#pragma once
// A test program's main in one line:
//   int main(int argc, char** argv) { return runGuiTests(argc, argv); }
// or, for a program without views, runCoreTests. Views render offscreen unless QT_QPA_PLATFORM
// names another platform (xcb under Xvfb for the GPU path).
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QGuiApplication>

inline int runCoreTests(int& argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

inline int runGuiTests(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
