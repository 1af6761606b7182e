#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QCoreApplication>
#include <QQuickWindow>
#include <memory>
#include <optional>

#include "support/async.h"

namespace {

// Keeps what a page's wait completed with; the wait runs on by itself like a caller's would.
QCoro::Task<void> keepRouteResult(QCoro::Task<QVariant> wait,
                                  std::shared_ptr<std::optional<QVariant>> out) {
  out->emplace(co_await std::move(wait));
}

std::shared_ptr<std::optional<QVariant>> pushAndKeep(const QString& name,
                                                     bool removeUntil = false) {
  auto out = std::make_shared<std::optional<QVariant>>();
  keepRouteResult(AppRouter::pushSlideRight(QStringLiteral("qrc:/none/%1.qml").arg(name), {}, name,
                                            removeUntil),
                  out);
  return out;
}

// Runs every queued call, including those queued while running them.
void drainQueuedCalls() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

class AppRouterWaits : public ::testing::Test {
protected:
  void SetUp() override {
    DesktopWindows::instance().setMainWindow(&window);
    navigator = DesktopWindows::instance().mainNavigator();
  }
  void TearDown() override {
    while (!navigator->routes().isEmpty()) navigator->pop();
    drainQueuedCalls();
    DesktopWindows::instance().setMainWindow(nullptr);
  }

  QQuickWindow window;
  Navigator* navigator = nullptr;
};

// Replacing the stack ends every page on it in one go; each wait hears of its own page once and
// the queued completions of the others reach no wait that has already finished.
TEST_F(AppRouterWaits, ReplacingTheStackEndsEveryWaitOnItOnce) {
  const auto first = pushAndKeep(QStringLiteral("first"));
  const auto second = pushAndKeep(QStringLiteral("second"));
  const auto third = pushAndKeep(QStringLiteral("third"));
  const auto home = pushAndKeep(QStringLiteral("home"), true);
  EXPECT_EQ(navigator->routes(), QStringList{QStringLiteral("home")});

  ASSERT_TRUE(
      waitUntil([&] { return first->has_value() && second->has_value() && third->has_value(); }));
  drainQueuedCalls();
  EXPECT_FALSE(first->value().isValid());
  EXPECT_FALSE(second->value().isValid());
  EXPECT_FALSE(third->value().isValid());
  EXPECT_FALSE(home->has_value());

  // The page left on the stack still hands its result to its own wait.
  navigator->pop(QVariant(42));
  ASSERT_TRUE(waitUntil([&] { return home->has_value(); }));
  EXPECT_EQ(home->value(), QVariant(42));
}

// A page popped with a result hands it to its own wait only, whatever the order of the pops.
TEST_F(AppRouterWaits, EachPoppedPageAnswersItsOwnWait) {
  const auto lower = pushAndKeep(QStringLiteral("lower"));
  const auto upper = pushAndKeep(QStringLiteral("upper"));
  navigator->pop(QStringLiteral("from upper"));
  navigator->pop(QStringLiteral("from lower"));
  ASSERT_TRUE(waitUntil([&] { return lower->has_value() && upper->has_value(); }));
  drainQueuedCalls();
  EXPECT_EQ(upper->value(), QVariant(QStringLiteral("from upper")));
  EXPECT_EQ(lower->value(), QVariant(QStringLiteral("from lower")));
}

// A route closed by its name is that route or nothing: a page with others over it stays with
// everything over it (the window's host would pop its top page instead), a dialog or sheet goes
// from under another one, a page goes once it is on top.
TEST(NavigatorClose, ClosesTheRouteItIsGivenOrNothing) {
  Navigator navigator(QStringLiteral("a window"));
  QStringList popped;
  QStringList completed;
  QObject::connect(&navigator, &Navigator::popRequested,
                   [&](const QString& name) { popped << name; });
  QObject::connect(&navigator, &Navigator::routeCompleted,
                   [&](const QString& name, const QVariant&) { completed << name; });
  navigator.push(QStringLiteral("chat"), QStringLiteral("qrc:/none/Chat.qml"));
  navigator.push(QStringLiteral("info"), QStringLiteral("qrc:/none/Info.qml"));
  navigator.showSheet(QStringLiteral("settings"), QStringLiteral("qrc:/none/Settings.qml"), {},
                      false, true, QColor(), 460);
  navigator.showDialog(QStringLiteral("question"), QStringLiteral("qrc:/none/Question.qml"), {},
                       true, QColor());
  struct Step {
    const char* name;
    bool closed;
    QStringList routesAfter;
  };
  const Step steps[] = {
      {"info", false, {"chat", "info", "settings", "question"}},
      {"chat", false, {"chat", "info", "settings", "question"}},
      {"settings", true, {"chat", "info", "question"}},
      {"question", true, {"chat", "info"}},
      {"chat", false, {"chat", "info"}},
      {"info", true, {"chat"}},
      {"missing", false, {"chat"}},
  };
  QStringList closedNames;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(navigator.close(QString::fromLatin1(step.name)), step.closed);
    EXPECT_EQ(navigator.routes(), step.routesAfter);
    if (step.closed) closedNames << QString::fromLatin1(step.name);
    EXPECT_EQ(popped, closedNames);
    EXPECT_EQ(completed, closedNames);
  }
  navigator.pop();
  EXPECT_TRUE(navigator.routes().isEmpty());
}

}  // namespace
