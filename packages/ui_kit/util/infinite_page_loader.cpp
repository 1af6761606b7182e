/*
 * Keeps a page number in step with the refresh controller it owns, turning the outcome of each
 * page request into indicator results.
 */
#include "ui_kit/util/infinite_page_loader.h"

using Result = RefreshController::IndicatorResult;

InfinitePageLoader::InfinitePageLoader() : controller_(std::make_unique<RefreshController>()) {}

void InfinitePageLoader::onLoadComplete(bool hasMore, bool isError) {
  if (isError) {
    controller_->finishLoad(Result::Fail);
    controller_->finishRefresh(Result::Fail);
    return;
  }
  // Raised before the finish calls, whose signals may run handlers at once: a handler reading
  // `page()` then sees the next page.
  ++page_;
  controller_->finishRefresh(Result::Success);
  controller_->finishLoad(hasMore ? Result::Success : Result::NoMore);
}

void InfinitePageLoader::reset() {
  page_ = 1;
  controller_->resetFooter();
  controller_->resetHeader();
  controller_->finishLoad(Result::None);
}
