/*
 * Holds the process's single instance, built on the first call.
 */
#include "account/pages/desktop/message_notification_taps.h"

MessageNotificationTaps& MessageNotificationTaps::instance() {
  static MessageNotificationTaps taps;
  return taps;
}
