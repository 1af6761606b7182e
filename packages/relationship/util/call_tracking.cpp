#include "relationship/util/call_tracking.h"

#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/reminders_controller.h"

#include <QTimer>

namespace networking {

namespace {
std::shared_ptr<PhoneCallStateSource>& installed() {
  static auto source = std::make_shared<PhoneCallStateSource>();
  return source;
}

}  // namespace

PhoneCallStateSource& CallTracking::source() { return *installed(); }

void CallTracking::setSource(std::shared_ptr<PhoneCallStateSource> source) {
  installed() = source ? std::move(source) : std::make_shared<PhoneCallStateSource>();
}

void CallTracking::subscribe(qint64 contactId, const QString& phoneNumber) {
  if (contactId == 0) return;
  QObject::connect(&source(), &PhoneCallStateSource::callEnded, &source(),
                   [contactId, phoneNumber](const QString& number) {
                     if (number != phoneNumber) return;
                     QTimer::singleShot(
                         0, [contactId] { remindersController().customMarkContacted(contactId); });
                   });
}

}  // namespace networking

#include "moc_call_tracking.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
