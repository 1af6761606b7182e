#pragma once
// The page counter of a list with pull-to-refresh and load-more, and the finish signals of its
// indicators. The owner gives `refreshController()` to its list and reports each page request.
#include "ui_kit/util/refresh_controller.h"

#include <memory>

class InfinitePageLoader {
public:
  InfinitePageLoader();
  InfinitePageLoader(const InfinitePageLoader&) = delete;
  InfinitePageLoader& operator=(const InfinitePageLoader&) = delete;

  // The next page to request: 1 after creation and after reset, raised by each successful load.
  int page() const { return page_; }
  RefreshController* refreshController() const { return controller_.get(); }

  // A page request ended. An error fails both indicators and keeps the page; otherwise the page
  // goes up, the header succeeds and the footer succeeds or reports that there is no more.
  void onLoadComplete(bool hasMore, bool isError);

  // Back to the first page with both indicators reset.
  void reset();

private:
  int page_ = 1;
  std::unique_ptr<RefreshController> controller_;
};
