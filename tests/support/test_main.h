#pragma once
// A test program's main in one line:
//   int main(int argc, char** argv) { return runGuiTests(argc, argv); }
// or, for a program without views, runCoreTests. Views render offscreen unless QT_QPA_PLATFORM
// names another platform (xcb under Xvfb for the GPU path).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

// The folder that holds every temporary file and folder this test program makes.
inline QString& privateTempFolder() {
  static QString path;
  return path;
}

// Points the temporary folder (TMPDIR, so QDir::tempPath and every default QTemporaryDir) at a new
// folder of this program's own, removed when the program ends. Fixtures kept for the whole program
// hold temporary folders too, and no destructor runs at _Exit: without this, every run would leave
// their folders behind in /tmp. Call before the application object is made.
inline void usePrivateTempFolder(const char* program) {
  QByteArray pattern = QDir::tempPath().toLocal8Bit() + '/' +
                       QFileInfo(QString::fromLocal8Bit(program)).fileName().toLocal8Bit() +
                       "-XXXXXX";
  if (const char* made = mkdtemp(pattern.data())) {
    privateTempFolder() = QString::fromLocal8Bit(made);
    qputenv("TMPDIR", made);
  }
}

// Ends the test program while its application object still lives. A test may leave a request
// behind that waits on a server it has closed; the network thread that owns the connection would
// then handle the close after the application object is gone and crash the program at exit,
// failing a run whose tests all passed. Nothing a test checks happens after this point.
[[noreturn]] inline void endTestProgram(int result) {
  if (!privateTempFolder().isEmpty()) QDir(privateTempFolder()).removeRecursively();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(result);
}

inline int runCoreTests(int& argc, char** argv) {
  usePrivateTempFolder(argv[0]);
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  endTestProgram(RUN_ALL_TESTS());
}

inline int runGuiTests(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  usePrivateTempFolder(argv[0]);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  endTestProgram(RUN_ALL_TESTS());
}
