#include <gtest/gtest.h>
#include <QApplication>

// The host's tests run offscreen in a QApplication (the tray menu needs widgets); the tests that
// need a real X server start their own Xvfb.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
