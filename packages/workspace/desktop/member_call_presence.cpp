/*
 * Stores one process-wide flag and signals after the store, so a slot reading inCall() gets the
 * new answer.
 */
#include "workspace/desktop/member_call_presence.h"

MemberCallPresence& MemberCallPresence::instance() {
  static MemberCallPresence presence;
  return presence;
}

void MemberCallPresence::set(bool inCall) {
  if (inCall == inCall_) return;
  inCall_ = inCall;
  emit changed();
}

#include "moc_member_call_presence.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
