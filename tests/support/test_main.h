#pragma once
// A test program's main in one line:
//   int main(int argc, char** argv) { return runGuiTests(argc, argv); }
// or, for a program without views, runCoreTests. Views render offscreen unless QT_QPA_PLATFORM
// names another platform (xcb under Xvfb for the GPU path).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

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

// A test that never ends would hold its program until ctest's time-out, and the programs run with
// --gtest_brief, so nothing would name it. This gives each test a limit (TARVO_TEST_HANG_SECONDS,
// by default 280 s: under a road's ctest time-out, far above what any test takes): a test still
// running then is named on stderr with every thread's stack (when gdb is at hand), and the program
// ends with a failure.
class TestHangWatchdog : public ::testing::EmptyTestEventListener {
public:
  static void install() {
    const int limit = qEnvironmentVariableIntValue("TARVO_TEST_HANG_SECONDS");
    // gtest owns its listeners; the watchdog's thread outlives none of them, as the program ends
    // through _Exit.
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new TestHangWatchdog(std::chrono::seconds(limit > 0 ? limit : 280)));
  }
  void OnTestStart(const ::testing::TestInfo& test) override {
    const std::lock_guard lock(mutex_);
    running_ = std::string(test.test_suite_name()) + '.' + test.name();
    deadline_ = std::chrono::steady_clock::now() + limit_;
    changed_.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::lock_guard lock(mutex_);
    running_.clear();
    changed_.notify_all();
  }

private:
  explicit TestHangWatchdog(std::chrono::seconds limit) : limit_(limit) {
    std::thread([this] { watch(); }).detach();
  }
  [[noreturn]] void watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (running_.empty()) {
        changed_.wait(lock);
      } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout &&
                 !running_.empty() && std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(stderr, "\n%s has run for %lld s without ending: the program ends here.\n",
                     running_.c_str(), static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        if (std::system("command -v gdb >/dev/null 2>&1") == 0) {
          const std::string stacks = "gdb -p " + std::to_string(getpid()) +
                                     " -batch -nx -ex 'thread apply all bt' 1>&2 2>/dev/null";
          std::fprintf(stderr, "The stacks of its threads:\n");
          std::fflush(stderr);
          (void)std::system(stacks.c_str());
        }
        endTestProgram(1);
      }
    }
  }

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string running_;
  std::chrono::steady_clock::time_point deadline_;
};

inline int runCoreTests(int& argc, char** argv) {
  usePrivateTempFolder(argv[0]);
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  TestHangWatchdog::install();
  endTestProgram(RUN_ALL_TESTS());
}

inline int runGuiTests(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  usePrivateTempFolder(argv[0]);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  TestHangWatchdog::install();
  endTestProgram(RUN_ALL_TESTS());
}
