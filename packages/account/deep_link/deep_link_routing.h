#pragma once
// Acts on a DeeplinkViewItem: opens a meeting's call or a chat message (offering to switch to the
// organisation it belongs to), the reset-password page, checks an e-mail sign-in link, takes the
// member to the device manager for a QR sign-in, or hands relationship links on over the bus.
//
// At most one item is routed in any 3-second span (a process-wide latch; items arriving meanwhile
// are dropped), and a reset-password or e-mail sign-in link acts once per run.
#include "account/deep_link/deeplink_view_item.h"
#include "account_domain/entities/organization_entities.h"
#include "common/domain_resources/core/failure.h"

#include <qcoro/qcorotask.h>
#include <functional>

struct MeetingEntryResult {
  std::optional<QString> conversationId;
  QString title;
};

// What the routing needs of the rest of the app; the app's own implementation talks to the
// current-user controller, the routers and the chat service, tests record.
class DeepLinkRoutingActions {
public:
  virtual ~DeepLinkRoutingActions() = default;
  virtual bool hasNavigation() const = 0;
  virtual bool isSignedIn() const = 0;
  virtual std::optional<QString> memberEmail() const = 0;
  virtual bool hasChatApp() const = 0;
  virtual QCoro::Task<CurrentOrganization> currentOrganization() = 0;
  virtual QCoro::Task<Either<QList<OrganizationEntity>>> organizations(QString email) = 0;
  virtual QCoro::Task<void> setOrganization(OrganizationEntity organization) = 0;
  // The current-user controller's switch; it emits "organizationChanged" on the bus when done.
  virtual void switchOrganization() = 0;
  virtual void emitEvent(const QString& tag, const QVariant& payload) = 0;
  virtual void openResetPasswordPage(const QString& token) = 0;
  // Checks the e-mail sign-in link; `onSignedIn` runs only when it signed the member in.
  virtual void verifyEmailLink(const QString& token, std::function<void()> onSignedIn) = 0;
  virtual void onSignedIn() = 0;
  virtual void openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq) = 0;
  virtual QCoro::Task<Either<MeetingEntryResult>> enterMeeting(QString code) = 0;
  virtual void openCallPage(const QString& conversationId, const QString& title, bool video) = 0;
  virtual void showErrorSnackBar(const QString& key) = 0;
  // An action popup (title key, description key with one argument, confirm key "change").
  virtual void showActionPopup(const QString& titleKey, const QString& descriptionKey,
                               const QString& argument, std::function<void()> onConfirm) = 0;
  // Another device's QR sign-in (the whole link): the device manager checks it and tells the
  // service of the scan, then asks the member whether that device may sign in.
  virtual void approveQrLogin(const QString& link) = 0;
  // The call-recorder app's sign-in: scan with the link's values, then ask the member.
  virtual void startCallRecordApproval(const QString& sessionId, const QString& nonce) = 0;
};

class DeepLinkRouting {
public:
  explicit DeepLinkRouting(DeepLinkRoutingActions& actions) : actions_(actions) {}

  // Asynchronous; callers do not wait for it.
  QCoro::Task<void> route(DeeplinkViewItem item);

  // A host is of a domain name when equal, or when one begins with the other followed by ".".
  static bool isDomainOf(const QString& host, const QString& domainName);

  // The latch's span (3 s) and the waits (chat application 20 s, organisation switch 30 s).
  static int latchMs;
  static int chatAppWaitMs;
  static int switchWaitMs;
  // Clears the latch and the consumed one-time links (tests).
  static void resetForTesting();
  static bool latched();

private:
  DeepLinkRoutingActions& actions_;
};

// The app's own actions, installed at start-up; null until then (links are then dropped).
DeepLinkRoutingActions* appDeepLinkActions();
void setAppDeepLinkActions(DeepLinkRoutingActions* actions);
