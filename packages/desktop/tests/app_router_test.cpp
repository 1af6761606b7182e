#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <gtest/gtest.h>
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

}  // namespace
