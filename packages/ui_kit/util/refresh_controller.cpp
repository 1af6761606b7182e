/*
 * Keeps two independent indicator states, one for the header and one for the footer. A start sets
 * Processing, a finish translates its result into a state, and a reset returns to Idle. All of
 * these go through the two private setters, which alone write the fields and emit the signals.
 */
#include "ui_kit/util/refresh_controller.h"

namespace {
RefreshController::IndicatorState stateOf(RefreshController::IndicatorResult result) {
  using R = RefreshController::IndicatorResult;
  using S = RefreshController::IndicatorState;
  switch (result) {
    case R::Success:
      return S::Success;
    case R::Fail:
      return S::Fail;
    case R::NoMore:
      return S::NoMore;
    case R::None:
      break;
  }
  return S::None;
}
}  // namespace

RefreshController::RefreshController(QObject* parent) : QObject(parent) {}

void RefreshController::startRefresh() { setHeader(IndicatorState::Processing); }

void RefreshController::startLoad() {
  // Without this check, reaching the end of a finished list would show loading again.
  if (footer_ == IndicatorState::NoMore) return;
  setFooter(IndicatorState::Processing);
}

void RefreshController::finishRefresh(IndicatorResult result) { setHeader(stateOf(result)); }

// Replaces whatever state the footer has, NoMore included, so finishing with Success lets
// `startLoad` work again.
void RefreshController::finishLoad(IndicatorResult result) { setFooter(stateOf(result)); }

void RefreshController::resetHeader() { setHeader(IndicatorState::Idle); }

void RefreshController::resetFooter() { setFooter(IndicatorState::Idle); }

void RefreshController::setHeader(IndicatorState state) {
  // Setting the same state twice emits once, so two successive Success results without a start
  // between them look like one to listeners.
  if (header_ == state) return;
  header_ = state;
  emit headerStateChanged();
}

void RefreshController::setFooter(IndicatorState state) {
  if (footer_ == state) return;
  footer_ = state;
  emit footerStateChanged();
}

#include "moc_refresh_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
