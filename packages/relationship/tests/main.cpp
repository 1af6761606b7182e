#include "support/test_main.h"

#include <QApplication>

// The progress page's charts (QtCharts) draw only under a QApplication, as in the host.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  usePrivateTempFolder(argv[0]);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  endTestProgram(RUN_ALL_TESTS());
}
