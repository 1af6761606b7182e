/*
 * Keeps the running call, a panel counter and the call page's visibility in one object that is
 * never deleted, beside a slot for the people picker.
 */
#include "conversation/calls/active_call.h"

CallPageHooks::PeoplePicker& CallPageHooks::callPeoplePicker() {
  static PeoplePicker picker;
  return picker;
}

ActiveCall& ActiveCall::instance() {
  static auto* call = new ActiveCall;
  return *call;
}

void ActiveCall::set(std::optional<CallEntity> call) {
  // Setting an equal call moves no counter and emits nothing.
  if (call == current_) return;
  current_ = std::move(call);
  ++panel_;
  emit changed();
}

void ActiveCall::panelChanged() {
  ++panel_;
  emit changed();
}

void ActiveCall::setCallPageShown(bool shown) {
  if (shown == callPageShown_) return;
  callPageShown_ = shown;
  emit changed();
}

#include "moc_active_call.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
