// The five lifecycle states worked out from the application, the main window, the screen saver
// and quitting.
#include "desktop/app_lifecycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the table below: the four inputs in the argument order of derive, then the state they
// must give.
struct LifecycleCase {
  bool quitting, locked, shown, active;
  AppLifecycleState expected;
};

// The inputs rank quitting, locked, shown, active. Quitting gives detached even with the screen
// locked, a lock gives paused whether or not the window shows, and a window that is not shown
// gives hidden even when the application is active. Only with the first three out of the way does
// active choose between resumed and inactive.
TEST(AppLifecycleDerive, StrongestInputWins) {
  using S = AppLifecycleState;
  const std::vector<LifecycleCase> cases{
      {false, false, true, true, S::resumed}, {false, false, true, false, S::inactive},
      {false, false, false, true, S::hidden}, {false, false, false, false, S::hidden},
      {false, true, true, true, S::paused},   {false, true, false, false, S::paused},
      {true, false, true, true, S::detached}, {true, true, false, false, S::detached},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppLifecycle::derive(c.quitting, c.locked, c.shown, c.active), c.expected)
        << c.quitting << c.locked << c.shown << c.active;
}

TEST(AppLifecycleInputs, ReportsEachChangeOnceAndNothingForTheSameState) {
  // The instance is shared by the tests of the process, so its inputs and state are reset before
  // and after use.
  auto& lifecycle = AppLifecycle::instance();
  lifecycle.resetForTesting();
  // After a reset there is no state at all until the first input arrives.
  EXPECT_FALSE(lifecycle.state().has_value());
  std::vector<AppLifecycleState> seen;
  auto connection = QObject::connect(&lifecycle, &AppLifecycle::changed,
                                     [&](AppLifecycleState s) { seen.push_back(s); });
  lifecycle.setApplicationActive(true);
  // The repeated value changes nothing, which is why nine calls leave eight entries in seen.
  lifecycle.setApplicationActive(true);
  lifecycle.setApplicationActive(false);
  lifecycle.setWindowShown(false);
  lifecycle.setScreenLocked(true);
  // Unlocking gives hidden, not inactive: the window input set before the lock still holds.
  lifecycle.setScreenLocked(false);
  lifecycle.setWindowShown(true);
  lifecycle.setApplicationActive(true);
  lifecycle.setQuitting();
  // The lambda writes to the local list by reference and the sender outlives this test, so the
  // connection has to end here.
  QObject::disconnect(connection);
  using S = AppLifecycleState;
  EXPECT_EQ(seen, (std::vector<S>{S::resumed, S::inactive, S::hidden, S::paused, S::hidden,
                                  S::inactive, S::resumed, S::detached}));
  lifecycle.resetForTesting();
}

TEST(AppLifecycleInputs, FollowsTheMainWindowBeingMinimisedAndShown) {
  auto& lifecycle = AppLifecycle::instance();
  lifecycle.resetForTesting();
  QWindow window;
  window.show();
  lifecycle.watch(&window);
  lifecycle.setApplicationActive(true);
  EXPECT_EQ(lifecycle.state(), AppLifecycleState::resumed);
  window.hide();
  EXPECT_EQ(lifecycle.state(), AppLifecycleState::hidden);
  // The active input from before the hide still counts, so showing the window is enough to get
  // back to resumed.
  window.show();
  EXPECT_EQ(lifecycle.state(), AppLifecycleState::resumed);
  // The window is a local and the lifecycle object is not, so watching stops before the window is
  // destroyed.
  lifecycle.watch(nullptr);
  lifecycle.resetForTesting();
}

}  // namespace
