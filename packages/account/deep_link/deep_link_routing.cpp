/*
 * Turns one parsed link or push into an action on the app, through coroutines that call the
 * actions object. An item first has to pass a process-wide latch; a switch on its kind then checks
 * sign-in where needed and follows the meeting, message, page or event path. Meetings and messages
 * of another organisation go through a popup, whose confirmation switches first and then resumes
 * the work. Latch and consumed one-time items sit in one static state without locking, so routing
 * belongs on one thread.
 */
#include "account/deep_link/deep_link_routing.h"

#include "common/logger.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

// Milliseconds. They are read when a latch or wait begins, so a changed value affects only later
// ones.
int DeepLinkRouting::latchMs = 3000;
int DeepLinkRouting::chatAppWaitMs = 20000;
int DeepLinkRouting::switchWaitMs = 30000;

namespace {
// Not owned: whoever installs the object keeps it alive.
DeepLinkRoutingActions* installedActions = nullptr;

struct RoutingState {
  bool latch = false;
  quint64 generation = 0;  // a reset forgets the timers of earlier latches
  // Only the keys are looked up. Entries stay until resetForTesting, so a one-time link remains
  // used for the whole run.
  QHash<QString, DeeplinkViewItem> queuedDeepLinks;
};
RoutingState& routingState() {
  static RoutingState s;
  return s;
}

// True the first time this one-time item is seen in this run.
bool consume(const DeeplinkViewItem& item) {
  // The item's id is left out of the key: it is the time of making and would make a repeated link
  // look new. Token "abc" gives "NotificationType.resetPassword_abc", which is refused the second
  // time, while an emailOtp item with the same token still passes.
  const QString key = enumText(item.type) + QStringLiteral("_") + item.payloadText();
  auto& queued = routingState().queuedDeepLinks;
  if (queued.contains(key)) return false;
  queued.insert(key, item);
  return true;
}

using A = DeepLinkRoutingActions;

// The first of the member's organisations that passes the test. Not being signed in, having no
// e-mail and a failed request also give none, so callers cannot tell these from no match. The test
// is taken by value because the coroutine needs its own copy after suspending.
QCoro::Task<std::optional<OrganizationEntity>> organizationWhere(
    A* a, std::function<bool(const OrganizationEntity&)> test) {
  const auto email = a->memberEmail();
  if (!a->isSignedIn() || !email || email->isEmpty()) co_return std::nullopt;
  auto result = co_await a->organizations(*email);
  if (!result) co_return std::nullopt;
  std::optional<OrganizationEntity> found;
  for (const OrganizationEntity& o : *result)
    if (test(o)) {
      found = o;
      break;
    }
  co_return found;
}

// Waits (polling the loop, at most the switch wait) until a condition holds.
QCoro::Task<bool> waitFor(std::function<bool()> done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QTimer tick;
    tick.setSingleShot(true);
    // Steps of at most 100 ms, the last cut to what remains: a limit of 250 gives roughly 100, 100
    // and 50.
    tick.start(int(qMin<qint64>(100, timeoutMs - clock.elapsed())));
    co_await tick;
  }
  // Asked once more, so a condition that came true during the last step counts even though the
  // time is up.
  co_return done();
}

// Makes the organisation current, asks for the switch and waits for the bus event
// "organizationChanged"; false when it does not come in time.
QCoro::Task<bool> switchOrganization(A* a, OrganizationEntity organization) {
  auto changed = std::make_shared<bool>(false);
  // Listening starts before the switch is requested; an event emitted during the request itself
  // would otherwise be missed.
  Subscription sub =
      rootPersistentController().eventBus.stream().listen([changed](const EventViewModel& e) {
        if (e.tag == QLatin1String("organizationChanged")) *changed = true;
      });
  co_await a->setOrganization(organization);
  a->switchOrganization();
  std::function<bool()> done = [changed] { return *changed; };
  const bool ok = co_await waitFor(done, DeepLinkRouting::switchWaitMs);
  co_return ok;
}

QCoro::Task<bool> chatAppReady(A* a) {
  if (a->hasChatApp()) co_return true;
  std::function<bool()> ready = [a] { return a->hasChatApp(); };
  const bool ok = co_await waitFor(ready, DeepLinkRouting::chatAppWaitMs);
  co_return ok;
}

// Asks the member, enters at the service, then opens the call page, ending at the first step that
// yields nothing.
QCoro::Task<void> enterMeeting(A* a, QString code) {
  // The link alone enters nothing: neither the meeting at the chat service nor its call.
  const std::optional<MeetingJoinChoice> choice = co_await a->askToJoinMeeting(code);
  if (!choice) co_return;
  auto result = co_await a->enterMeeting(code);
  if (!result) {
    consoleLog(QStringLiteral("meeting link failed ") + failureLogText(result.error()));
    // Navigation may have gone while the request ran, so it is checked again before anything is
    // shown.
    if (a->hasNavigation()) {
      // Only a server answer of 404 reads as "not found"; other failures, including those that are
      // no ServerFailure, get the general text.
      const auto* server = result.error().as<ServerFailure>();
      a->showErrorSnackBar(server && server->statusCode == 404
                               ? QStringLiteral("meeting_link_not_found")
                               : QStringLiteral("meeting_join_failed"));
    }
    co_return;
  }
  if (result->conversationId && !result->conversationId->isEmpty())
    a->openCallPage(*result->conversationId, result->title, *choice);
}

// A link without host, or with one of the current domain, goes straight on. A host of another
// organisation of the member offers the switch. A host that matches none is still tried in the
// current organisation.
QCoro::Task<void> openMeeting(A* a, MeetingLinkData data) {
  const CurrentOrganization current = co_await a->currentOrganization();
  if (data.host && current.domainName &&
      !DeepLinkRouting::isDomainOf(*data.host, *current.domainName)) {
    const QString host = *data.host;
    std::function<bool(const OrganizationEntity&)> test = [host](const OrganizationEntity& o) {
      return DeepLinkRouting::isDomainOf(host, o.domainName);
    };
    auto other = co_await organizationWhere(a, test);
    if (other) {
      const OrganizationEntity organization = *other;
      const QString code = data.code;
      a->showActionPopup(QStringLiteral("meeting_other_organization_title"),
                         QStringLiteral("meeting_other_organization_description"),
                         organization.domainName, [a, organization, code] {
                           // The inner lambda captures nothing and takes its values as parameters,
                           // which the coroutine frame copies. Captures would die with the closure
                           // while the task is still waiting.
                           [](A* a, OrganizationEntity o, QString code) -> QCoro::Task<void> {
                             if (co_await switchOrganization(a, o)) co_await enterMeeting(a, code);
                           }(a, organization, code);
                         });
      co_return;
    }
  }
  if (!co_await chatAppReady(a)) co_return;
  co_await enterMeeting(a, data.code);
}

// Domains are compared exactly here, not with isDomainOf. A push without a domain is dropped when
// the current domain is known; when that is unknown, the message opens directly.
QCoro::Task<void> openMessage(A* a, MessagePushData data) {
  const CurrentOrganization current = co_await a->currentOrganization();
  if (current.domainName && data.domain != current.domainName) {
    std::optional<OrganizationEntity> other;
    if (data.domain) {
      const QString domain = *data.domain;
      std::function<bool(const OrganizationEntity&)> test = [domain](const OrganizationEntity& o) {
        return o.domainName == domain;
      };
      other = co_await organizationWhere(a, test);
    }
    if (!other) {
      consoleLog(QStringLiteral("message push from an organization the user is not in ") +
                 data.toString());
      co_return;
    }
    const OrganizationEntity organization = *other;
    a->showActionPopup(QStringLiteral("message_other_organization_title"),
                       QStringLiteral("message_other_organization_description"),
                       organization.domainName, [a, organization, data] {
                         [](A* a, OrganizationEntity o, MessagePushData d) -> QCoro::Task<void> {
                           if (co_await switchOrganization(a, o))
                             a->openMessagesPage(d.conversationId, d.seq);
                         }(a, organization, data);
                       });
    co_return;
  }
  a->openMessagesPage(data.conversationId, data.seq);
}

QCoro::Task<void> routeItem(A* a, DeeplinkViewItem item) {
  consoleLog(
      QStringLiteral("get model response ") + enumText(item.type) + QStringLiteral(": ") +
      (item.type == NotificationType::qrLogin || item.type == NotificationType::callRecordLogin ||
               item.type == NotificationType::emailOtp ||
               item.type == NotificationType::resetPassword ||
               item.type == NotificationType::meetingLink ||
               item.type == NotificationType::googleSignIn ||
               item.type == NotificationType::entraIdSignIn || item.type == NotificationType::apple
           ? QStringLiteral("<hidden>")
           : item.payloadText()));
  auto& state = routingState();
  // Dropped, not queued. An item closes the latch even when its kind then does nothing, for
  // instance because nobody is signed in.
  if (state.latch) co_return;
  state.latch = true;
  // Ties the timer to this latch: if it was number 5 and a reset moved the count to 6, the old
  // timer finds no match and leaves a newer latch closed. The latch opens by time, not when
  // routing ends, so a long meeting wait can overlap with a later item.
  const quint64 generation = ++state.generation;
  QTimer::singleShot(DeepLinkRouting::latchMs, Qt::PreciseTimer, [generation] {
    if (routingState().generation == generation) routingState().latch = false;
  });

  switch (item.type) {
    case NotificationType::contactPayload:
    case NotificationType::addContact:
    case NotificationType::syncContact:
    case NotificationType::remindContact:
      if (a->isSignedIn())
        a->emitEvent(QStringLiteral("networkingDeepLink"), QVariant::fromValue(item));
      break;
    case NotificationType::message:
      if (a->isSignedIn())
        if (const auto* data = item.get<MessagePushData>()) co_await openMessage(a, *data);
      break;
    case NotificationType::meetingLink:
      if (!a->isSignedIn()) break;
      if (const auto* data = item.get<MeetingLinkData>()) co_await openMeeting(a, *data);
      break;
    case NotificationType::resetPassword:
      // consume comes last because it records the item; one without a token must not be recorded.
      if (const auto* token = item.get<QString>(); token && consume(item))
        a->openResetPasswordPage(*token);
      break;
    case NotificationType::googleSignIn:
    case NotificationType::entraIdSignIn:
    case NotificationType::apple:
      // A browser's answer carries a one-time code: the same answer twice is exchanged once.
      if (!item.get<QString>() || consume(item))
        a->emitEvent(QStringLiteral("socialLogin"), QVariant::fromValue(item));
      break;
    case NotificationType::emailOtp:
      // Marked as used before the check starts, so a link whose check fails is not tried again in
      // this run.
      if (const auto* token = item.get<QString>(); token && consume(item))
        a->verifyEmailLink(*token, [a] { a->onSignedIn(); });
      break;
    case NotificationType::qrLogin:
      if (a->isSignedIn()) a->openDeviceManagerForQrLogin();
      break;
    case NotificationType::callRecordLogin:
      if (a->isSignedIn()) {
        // parseLink lets such a link through only with both values present; an item without text
        // payload yields two empty strings here.
        const QUrl link(item.get<QString>() ? *item.get<QString>() : QString());
        const QUrlQuery query(link);
        a->startCallRecordApproval(
            query.queryItemValue(QStringLiteral("sid"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("nonce"), QUrl::FullyDecoded));
      }
      break;
    case NotificationType::sortContact:
    case NotificationType::shareContact:
    case NotificationType::passkey:
      break;
  }
}
}  // namespace

// The task gets its own item and a pointer to the actions, so this object may be a temporary, as
// in routeDeepLink, but the actions must outlive the task.
QCoro::Task<void> DeepLinkRouting::route(DeeplinkViewItem item) {
  return routeItem(&actions_, std::move(item));
}

// The added dot keeps to whole labels: "acme" matches "acme.example" in either direction, but not
// "acmecorp.example".
bool DeepLinkRouting::isDomainOf(const QString& host, const QString& domainName) {
  return host == domainName || host.startsWith(domainName + QLatin1Char('.')) ||
         domainName.startsWith(host + QLatin1Char('.'));
}

void DeepLinkRouting::resetForTesting() {
  auto& s = routingState();
  s.latch = false;
  ++s.generation;
  s.queuedDeepLinks.clear();
}

bool DeepLinkRouting::latched() { return routingState().latch; }

DeepLinkRoutingActions* appDeepLinkActions() { return installedActions; }
void setAppDeepLinkActions(DeepLinkRoutingActions* actions) { installedActions = actions; }
