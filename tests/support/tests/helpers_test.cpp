/*
 * Checks the helpers other tests lean on: running a coroutine to its end, waiting on a condition,
 * capturing console lines and driving a QML scene. The asynchronous cases depend on the helpers
 * spinning the Qt event loop, since the timers used here fire only from it. The QML cases load a
 * scene from text or from a file and then act on its items by object name.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "common/logger.h"
#include "support/async.h"
#include "support/qml_view.h"

using namespace std::chrono_literals;

namespace {
QCoro::Task<int> answerLater(std::chrono::milliseconds after, int value) {
  QTimer timer;
  timer.start(after);
  co_await timer;
  co_return value;
}

// Suspends once before throwing, so the exception arises when the event loop resumes the coroutine
// and has to travel through the task to the caller of runTask.
QCoro::Task<void> failLater() {
  co_await answerLater(10ms, 0);
  throw std::logic_error("broken");
}
}  // namespace

TEST(Async, RunTaskGivesValueExceptionOrTimeout) {
  EXPECT_EQ(runTask(answerLater(20ms, 42)), 42);
  EXPECT_THROW(runTask(failLater()), std::logic_error);
  // The task needs two seconds and gets 50 ms, so the wait gives up first.
  EXPECT_THROW(runTask(answerLater(2s, 1), 50), TaskTimeout);
}

TEST(Async, WaitUntilSpinsTheLoopUntilTrueOrTimeout) {
  bool fired = false;
  QTimer::singleShot(20, [&] { fired = true; });
  EXPECT_TRUE(waitUntil([&] { return fired; }, 2000));
  EXPECT_FALSE(waitUntil([] { return false; }, 50));
}

TEST(LogCapture, CapturesConsoleLinesAndRestoresTheOuterCapture) {
  LogCapture outer;
  consoleLog("first\nsecond");
  {
    // While this capture lives the outer one receives nothing. The scope has to end before "third"
    // is logged, because its end hands the lines back to the outer capture.
    LogCapture inner;
    consoleLog("inner line");
    EXPECT_EQ(inner.lines(), QStringList{"inner line"});
  }
  consoleLog("third");
  EXPECT_EQ(outer.lines(), QStringList({"first", "second", "third"}));
  EXPECT_TRUE(outer.contains("seco"));
  EXPECT_FALSE(outer.contains("inner"));
}

TEST(QmlView, LoadsFindsClicksTypesAndSnapshots) {
  QTemporaryDir snapshots;
  qputenv("TARVO_SNAPSHOT_DIR", snapshots.path().toUtf8());
  auto view = QmlView::fromText(R"(
    import QtQuick
    Rectangle {
      width: 200; height: 120
      property string greeting
      property int clicks: 0
      Text { objectName: "label"; text: greeting + " " + clicks }
      Rectangle {
        objectName: "button"; x: 100; y: 60; width: 80; height: 40
        MouseArea { anchors.fill: parent; onClicked: clicks++ }
      }
      TextInput { objectName: "input"; y: 30; width: 100; height: 20; focus: true }
    }
  )",
                                {{"greeting", "hi"}});
  ASSERT_TRUE(view->root());
  ASSERT_TRUE(view->window());
  EXPECT_EQ(view->window()->width(), 200);
  EXPECT_EQ(view->text("label"), "hi 0");
  EXPECT_TRUE(view->click("button"));
  EXPECT_EQ(view->text("label"), "hi 1");
  view->typeText("abc");
  view->pressKey(Qt::Key_Backspace);
  EXPECT_EQ(view->text("input"), "ab");
  EXPECT_EQ(view->find("nothing"), nullptr);

  // The space and the slash in the name both become underscores in the file name.
  const QString path = view->snapshot("qml view/basic");
  // The variable is looked up at each snapshot, so once it is unset the last call gives an empty
  // path.
  qunsetenv("TARVO_SNAPSHOT_DIR");
  EXPECT_EQ(path, snapshots.filePath("qml_view_basic.png"));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(view->snapshot("unset"), QString());
}

TEST(QmlView, UsesARootWindowAsTheWindow) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Main.qml");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(
      "import QtQuick\nWindow { objectName: 'main'; width: 300; height: 200; visible: true\n"
      "  Item { objectName: 'inside' } }\n");
  // Closing flushes the text to disk before the QML engine reads the file.
  out.close();

  auto view = QmlView::fromUrl(QUrl::fromLocalFile(file));
  ASSERT_TRUE(view->window());
  // A root that is itself a window is used directly, not placed inside another one.
  EXPECT_EQ(view->window(), view->root());
  EXPECT_TRUE(view->window()->isExposed());
  EXPECT_NE(view->item("inside"), nullptr);
  EXPECT_EQ(view->property("main", "width").toInt(), 300);
}
