/*
 * Supplies the one shared object through which posters and listeners meet on the tapped signal.
 */
#include "workspace/desktop/message_notification_taps.h"

MessageNotificationTaps& MessageNotificationTaps::instance() {
  static MessageNotificationTaps taps;
  return taps;
}

#include "moc_message_notification_taps.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
