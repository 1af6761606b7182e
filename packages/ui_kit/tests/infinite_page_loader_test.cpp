/*
 * Drives the page loader and its refresh controller directly, with no view, and reads back the
 * page number and the two indicator states. A finished load goes in through onLoadComplete, which
 * moves the page on after a success and sets the header and footer states on the controller. The
 * last two tests work a controller on its own, without a loader.
 */
#include "ui_kit/util/infinite_page_loader.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

using State = RefreshController::IndicatorState;

TEST(InfinitePageLoaderTest, StartsOnTheFirstPage) {
  InfinitePageLoader loader;
  EXPECT_EQ(loader.page(), 1);
  ASSERT_NE(loader.refreshController(), nullptr);
  EXPECT_EQ(loader.refreshController()->headerState(), State::Idle);
  EXPECT_EQ(loader.refreshController()->footerState(), State::Idle);
}

TEST(InfinitePageLoaderTest, LoadResults) {
  struct Case {
    const char* name;
    bool hasMore;
    bool isError;
    int page;
    State header;
    State footer;
  };
  const Case cases[] = {
      {"more pages", true, false, 2, State::Success, State::Success},
      {"last page", false, false, 2, State::Success, State::NoMore},
      {"error", true, true, 1, State::Fail, State::Fail},
      {"error on a last page", false, true, 1, State::Fail, State::Fail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loader for each case, so that the page counts from 1: a success makes it 2, an error
    // leaves it at 1.
    InfinitePageLoader loader;
    loader.refreshController()->startRefresh();
    loader.onLoadComplete(c.hasMore, c.isError);
    EXPECT_EQ(loader.page(), c.page);
    EXPECT_EQ(loader.refreshController()->headerState(), c.header);
    EXPECT_EQ(loader.refreshController()->footerState(), c.footer);
  }
}

TEST(InfinitePageLoaderTest, ResetGoesBackToTheFirstPage) {
  InfinitePageLoader loader;
  loader.onLoadComplete(true, false);
  loader.onLoadComplete(false, false);
  // Both successes count, the last page too: 1 + 1 + 1.
  EXPECT_EQ(loader.page(), 3);
  EXPECT_EQ(loader.refreshController()->footerState(), State::NoMore);

  loader.reset();
  EXPECT_EQ(loader.page(), 1);
  EXPECT_EQ(loader.refreshController()->headerState(), State::Idle);
  // A reset leaves the footer at None, whereas a new loader starts with it at Idle.
  EXPECT_EQ(loader.refreshController()->footerState(), State::None);

  loader.onLoadComplete(true, false);
  loader.onLoadComplete(true, true);  // a failed page does not count
  loader.onLoadComplete(true, false);
  loader.onLoadComplete(true, false);
  // Three of the four loads succeeded: 1 + 3.
  EXPECT_EQ(loader.page(), 4);
}

TEST(RefreshControllerTest, FooterWithNoMoreIgnoresLoadsUntilReset) {
  RefreshController controller;
  controller.finishLoad(RefreshController::IndicatorResult::NoMore);
  controller.startLoad();
  EXPECT_EQ(controller.footerState(), State::NoMore);
  controller.resetFooter();
  controller.startLoad();
  EXPECT_EQ(controller.footerState(), State::Processing);
  controller.startRefresh();
  EXPECT_EQ(controller.headerState(), State::Processing);
}

TEST(RefreshControllerTest, StatesAreObservableProperties) {
  RefreshController controller;
  QSignalSpy header(&controller, &RefreshController::headerStateChanged);
  QSignalSpy footer(&controller, &RefreshController::footerStateChanged);
  // Idle to Fail is the one header change; finishLoad without an argument means Success, the one
  // footer change.
  controller.finishRefresh(RefreshController::IndicatorResult::Fail);
  controller.finishRefresh(RefreshController::IndicatorResult::Fail);  // unchanged: no signal
  controller.finishLoad();
  EXPECT_EQ(header.count(), 1);
  EXPECT_EQ(footer.count(), 1);
  EXPECT_EQ(controller.property("headerState").value<State>(), State::Fail);
  EXPECT_EQ(controller.property("footerState").value<State>(), State::Success);
  // Called by name through the meta-object, which fails unless resetHeader is a slot or marked
  // invokable.
  EXPECT_TRUE(QMetaObject::invokeMethod(&controller, "resetHeader"));
  EXPECT_EQ(controller.headerState(), State::Idle);
}

}  // namespace
