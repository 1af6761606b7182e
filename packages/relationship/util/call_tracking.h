#pragma once
// Logs a call with a contact once a call to that contact's number ends. The phone's call-state
// events come from a source; a desktop has no telephony, so its source never reports anything
// (and nothing is logged there), while a device with a phone line, or a test, installs its own.
#include <QObject>
#include <QString>
#include <memory>

namespace networking {

// Reports the end of each phone call with the number it was with.
class PhoneCallStateSource : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
signals:
  void callEnded(const QString& phoneNumber);
};

class CallTracking {
public:
  // Every later end of a call with exactly this number (no normalisation) logs a "call"
  // interaction for the contact, from the event loop. Subscriptions last until the member's end
  // (sign-out, expiry, organisation switch); subscribing twice logs twice. A contact id of 0
  // subscribes nothing.
  static void subscribe(qint64 contactId, const QString& phoneNumber);
  // The source in use; the desktop's (silent) one until another is installed.
  static PhoneCallStateSource& source();
  static void setSource(std::shared_ptr<PhoneCallStateSource> source);
};

}  // namespace networking
