/*
 * Ties the end of a phone call to a logged contact interaction. Each subscription connects a
 * contact's number to the installed source's signal and remembers the member generation it was
 * made in. When the member ends, the kept connections are cut, and a call already queued is
 * dropped by comparing generations.
 */
#include "relationship/util/call_tracking.h"

#include "common/domain_resources/member_lifetime.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/reminders_controller.h"

#include <QTimer>

namespace networking {

namespace {
std::shared_ptr<PhoneCallStateSource>& installed() {
  static auto source = std::make_shared<PhoneCallStateSource>();
  return source;
}

// The signed-in member's subscriptions.
QList<QMetaObject::Connection>& followed() {
  static QList<QMetaObject::Connection> connections;
  return connections;
}

}  // namespace

PhoneCallStateSource& CallTracking::source() { return *installed(); }

// A null source puts back a fresh silent one. Existing subscriptions stay tied to the source they
// were made on, so install a source before subscribing.
void CallTracking::setSource(std::shared_ptr<PhoneCallStateSource> source) {
  installed() = source ? std::move(source) : std::make_shared<PhoneCallStateSource>();
}

void CallTracking::subscribe(qint64 contactId, const QString& phoneNumber) {
  if (contactId == 0) return;
  static const bool once = [] {
    // Registered once per process, on the first real subscription. The list is emptied by the
    // exchange before its connections are cut, so the next member starts with none.
    MemberLifetime::instance().addForProcess(QStringLiteral("phone calls"), [](MemberEnd) {
      for (const auto& c : std::exchange(followed(), {})) QObject::disconnect(c);
    });
    return true;
  }();
  (void)once;
  // A call that ends once its member has gone logs nothing: not for them, and not for the next.
  const quint64 member = MemberLifetime::instance().generation();
  followed() << QObject::connect(&source(), &PhoneCallStateSource::callEnded, &source(),
                                 [contactId, phoneNumber, member](const QString& number) {
                                   if (number != phoneNumber) return;
                                   // The generation is compared when the timer fires, not when the
                                   // call ends, so a sign-out between the two also stops the log.
                                   QTimer::singleShot(0, [contactId, member] {
                                     if (MemberLifetime::instance().generation() == member)
                                       remindersController().customMarkContacted(contactId);
                                   });
                                 });
}

}  // namespace networking

#include "moc_call_tracking.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
