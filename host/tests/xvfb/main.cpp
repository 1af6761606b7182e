#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <iostream>

XvfbServer* g_xvfb = nullptr;

// These tests need a real X server: the program starts its own Xvfb before the application
// connects to it, and every window of the run lives there.
int main(int argc, char** argv) {
  XvfbServer xvfb;
  if (!xvfb.isRunning()) {
    std::cerr << "Xvfb could not be started\n";
    return 1;
  }
  g_xvfb = &xvfb;
  qputenv("DISPLAY", xvfb.display().toUtf8());
  qputenv("QT_QPA_PLATFORM", "xcb");
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
