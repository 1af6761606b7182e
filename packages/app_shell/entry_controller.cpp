#include "app_shell/entry_controller.h"

#include "account/current_user_controller.h"
#include "account/deep_link/deeplink_view_item.h"
#include "account/main_app_controller.h"
#include "account/main_app_router.h"
#include "app_shell/modules.h"
#include "auth/auth_qml.h"
#include "auth/auth_services.h"
#include "auth/on_signed_in_mixin.h"
#include "calendar/calendar_pages.h"
#include "call/init_calls.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/pages/calls/calls_controller.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_router.h"
#include "notifications/notifications_pages.h"
#include "office/office_pages.h"
#include "relationship/contacts/networking_deep_link_routing.h"
#include "relationship/routing/app_popup.h"
#include "relationship_domain/usecases/usecases.h"
#include "tasks/tasks_models.h"
#include "ui_kit/constants/pending_ids_constants.h"
#include "workspace/agent/agent_pages.h"
#include "workspace/desktop_home/desktop_home_controller.h"

#include <qcoro/qcorotimer.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
constexpr auto kLogoutPopup = "qrc:/Tarvo/AppShell/LogoutConfirmPopup.qml";
constexpr auto kSessionExpiredPopup = "qrc:/Tarvo/AppShell/SessionExpiredPopup.qml";

// Completes when the popup's route is gone, which logout's new stack does.
QCoro::Task<void> showSessionExpiredPopup(QObject* entry) {
  // Named values, not temporaries, in the awaited call: g++ 12 mishandles those in coroutines.
  const QString url = QString::fromLatin1(kSessionExpiredPopup);
  QVariantMap properties;
  properties.insert(QStringLiteral("entry"), QVariant::fromValue(entry));
  const QString route = QStringLiteral("sessionExpired");
  co_await AppRouter::showDialog(url, properties, false, route);
}

// The relationship link of an account-core item: the list kinds' ids and a card's map (a card
// arrives as JSON text, read only up to a bounded length).
std::optional<networking::NetworkingLink> networkingLinkOf(const DeeplinkViewItem& item) {
  using Kind = networking::NetworkingLink::Kind;
  networking::NetworkingLink link;
  switch (item.type) {
    case NotificationType::addContact:
      link.kind = Kind::addContact;
      break;
    case NotificationType::syncContact:
      link.kind = Kind::syncContact;
      break;
    case NotificationType::remindContact:
      link.kind = Kind::remindContact;
      break;
    case NotificationType::contactPayload:
      link.kind = Kind::contactPayload;
      break;
    default:
      return std::nullopt;
  }
  if (const auto* ids = item.get<ContactIds>()) link.ids = *ids;
  constexpr qsizetype kMaxCardText = 64 * 1024;
  if (const auto* text = item.get<QString>(); text && text->size() <= kMaxCardText) {
    const QJsonDocument card = QJsonDocument::fromJson(text->toUtf8());
    if (card.isObject()) link.card = card.object().toVariantMap();
  }
  return link;
}
}  // namespace

EntryController::Services EntryController::Services::defaults(EntryController& entry) {
  Services s;
  s.isSignedIn = [] { return currentUserController().isCurrentUserLoggedIn(); };
  s.hasChatApp = [] { return currentUserController().hasChatApp(); };
  s.email = [] { return currentUserController().email(); };
  s.currentOrganization = [] { return currentUserController().getCurrentOrganization(); };
  s.logout = [](std::function<void()> done) { currentUserController().logout(std::move(done)); };
  s.openSignInReplacingAll = [](QString email, QString domainName) {
    if (auto& open = AuthServices::current().openSignInPage)
      open(std::move(email), std::move(domainName), true);
  };
  s.openOnboardingReplacingAll = [] {
    if (auto& open = AuthServices::current().openIncludedOnboardingPage) open();
  };
  s.openMainPageReplacingAll = [] { MainAppRouter::openSuperMainPage(); };
  // Changing the password needs a signed-in member; without one the sign-in page opens.
  s.openChangePassword = [] {
    OnSignedInMixin::validateAccess([] {
      if (auto& open = AuthServices::current().openCreateNewPasswordPage) open();
    });
  };
  s.openPermissionsPage = [] { networking::AppPopup::openPermissionsPage(); };
  QObject* self = &entry;
  s.showLogoutConfirmation = [self] {
    detachLogged(AppRouter::showDialog(QString::fromLatin1(kLogoutPopup),
                                       {{"entry", QVariant::fromValue(self)}}),
                 "the logout confirmation");
  };
  s.showSessionExpired = [self] { return showSessionExpiredPopup(self); };
  s.sessionExpiredShown = []() -> bool& { return mainSuperAppController().isSessionExpiredShown; };
  return s;
}

EntryController::EntryController(ModuleRegistry& registry, ServiceLocator& locator,
                                 Services services, QObject* parent)
    : QObject(parent),
      registry_(registry),
      locator_(locator),
      services_(services.isSignedIn ? std::move(services) : Services::defaults(*this)),
      memberEnd_(MemberLifetime::instance().add(QStringLiteral("chat cache, relationship store"),
                                                [this](MemberEnd why) { endMember(why); })) {}

void EntryController::endMember(MemberEnd why) {
  // The stores on disk hold the member's conversations and network.
  detachLogged(clearConversationsCache(), "clearing the chat cache");
  detachLogged(clearRelationshipData(), "clearing the relationship store");
  // Every page of the old organisation goes; the new one's workspace opens in the main window once
  // every area has ended (the secondary windows among them).
  if (why == MemberEnd::organizationSwitch && services_.openMainPageReplacingAll) {
    QPointer<EntryController> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->services_.openMainPageReplacingAll();
    });
  }
}

EntryController& EntryController::instance() {
  static auto* entry = new EntryController(moduleRegistry(), getIt());
  return *entry;
}

void EntryController::registerPages() {
  // The sign-in layer registers its own pages, the first page of a start without a member among
  // them.
  registerAuthPages();
  MainAppRouter::registerPages();
  // The workspace's agent details page and the desktop shell's home.
  registerAgentPages();
  registerDesktopHomePage();
  registerConversationPages();
  // The call history, opened from the conversation list's "calls_key".
  registerCallsPage();
  // The voice room with an AI agent, opened from the agent pages' call buttons.
  registerCallPages();
  // The notifications list (the home page's bell) and the desktop shell's activity section.
  registerNotificationsPages();
  // The member's calendar and its new-meeting sheet.
  registerCalendarPages();
  // The tasks pages the main router and the desktop shell open.
  tms::registerTaskPages();
  // The virtual office, the desktop shell's first section and the compact office tab.
  registerOfficePages();
}

QString EntryController::firstPage(bool signedIn) {
  return QString::fromLatin1(signedIn ? kMainIncludedPage : kOnboardingPage);
}

void EntryController::showFirstPage(bool signedIn) {
  // Support and start-up checks read which page a start opened.
  consoleLog(QStringLiteral("first page: ") + firstPage(signedIn));
  if (signedIn) {
    MainAppRouter::openSuperMainPage();
    return;
  }
  const QString page = QString::fromLatin1(kOnboardingPage);
  detachLogged(AppRouter::pushSlideRight(AppRouter::pageUrl(page), {}, page, true),
               "the first page");
}

void EntryController::listen(RootPersistentController& root) {
  bus_ = root.eventBus.stream().listen(
      [this](const EventViewModel& event) { detachLogged(dispatch(event), "an app-wide event"); });
}

const QStringList& EntryController::shellTags() {
  static const QStringList tags{
      QStringLiteral("openConversations"), QStringLiteral("networkingDeepLink"),
      QStringLiteral("openPermission"), QStringLiteral("changePassword"), QStringLiteral("logout")};
  return tags;
}

bool EntryController::answers(const QString& tag) const {
  return registry_.handles(tag) || shellTags().contains(tag);
}

QCoro::Task<void> EntryController::dispatch(EventViewModel event) {
  QPointer<EntryController> self(this);
  const QString& tag = event.tag;
  if (!shellTags().contains(tag) && !registry_.handles(tag)) co_return;
  const bool signedIn = services_.isSignedIn();
  if (tag == QLatin1String("openConversations")) {
    // The chat module joins the container; its screens live in the shell, so nothing opens.
    if (signedIn && services_.hasChatApp()) {
      auto done = co_await registry_.ensureInit(tag, locator_);
      if (!done) throw std::runtime_error(failureLogText(done.error()).toStdString());
    }
    co_return;
  }
  if (registry_.handles(tag)) {
    if (signedIn) co_await openModule(tag);
    co_return;
  }
  if (tag == QLatin1String("networkingDeepLink") || tag == QLatin1String("openPermission")) {
    if (!signedIn) co_return;
    const QString networking = QStringLiteral("openNetworking");
    auto done = co_await registry_.ensureInit(networking, locator_);
    if (!self) co_return;
    if (!done) throw std::runtime_error(failureLogText(done.error()).toStdString());
    if (tag == QLatin1String("networkingDeepLink") &&
        event.payload.canConvert<DeeplinkViewItem>()) {
      if (const auto link = networkingLinkOf(event.payload.value<DeeplinkViewItem>()))
        networking::NetworkingDeepLinkRouting().route(*link);
      co_return;
    }
    if (tag == QLatin1String("openPermission") && services_.openPermissionsPage)
      services_.openPermissionsPage();
    co_return;
  }
  if (tag == QLatin1String("changePassword")) {
    services_.openChangePassword();
  } else if (tag == QLatin1String("logout")) {
    services_.showLogoutConfirmation();
  }
}

QCoro::Task<void> EntryController::openModule(QString tag) {
  // The launcher marks the tile as opening from the moment the tag arrives, and clears it whether
  // the module opened or failed.
  auto& root = rootPersistentController();
  const QString pending = PendingIdsConstants::openApp(tag);
  root.addPendingIds({pending});
  Either<void> result;
  try {
    co_await QCoro::sleepFor(std::chrono::milliseconds(openAppDelayMs));
    result = co_await registry_.dispatch(tag, locator_);
  } catch (...) {
    root.removePendingIds({pending});
    throw;
  }
  root.removePendingIds({pending});
  if (!result) throw std::runtime_error(failureLogText(result.error()).toStdString());
}

void EntryController::performLogout() { detachLogged(logout(), "logout"); }

QCoro::Task<void> EntryController::logout() {
  const QString email = services_.isSignedIn() ? services_.email() : QString();
  QPointer<EntryController> self(this);
  const CurrentOrganization organization = co_await services_.currentOrganization();
  if (!self) co_return;
  const QString domainName = organization.domainName.value_or(QString());
  services_.logout([self, email, domainName] {
    if (!self) return;
    if (!email.isEmpty())
      self->services_.openSignInReplacingAll(email, domainName);
    else
      self->services_.openOnboardingReplacingAll();
  });
}

QCoro::Task<void> EntryController::clearConversationsCache() {
  const QString conversations = QStringLiteral("openConversations");
  QPointer<EntryController> self(this);
  auto done = co_await registry_.ensureInit(conversations, locator_);
  if (!self) co_return;
  if (!done) throw std::runtime_error(failureLogText(done.error()).toStdString());
  if (!locator_.isRegistered<ClearCachedConversationsUseCase>()) co_return;
  auto clear = locator_.get<ClearCachedConversationsUseCase>();
  co_await clear->call();
}

QCoro::Task<void> EntryController::clearRelationshipData() {
  // The next member on this machine must not see the previous member's network. The store may
  // hold it from an earlier run, so the data layer opens for the clear, but the mini-app's
  // controllers belong to a member opening it and are not put here.
  const QString networking = QStringLiteral("openNetworking");
  QPointer<EntryController> self(this);
  auto done = co_await registry_.ensureInit(networking, locator_);
  if (!self) co_return;
  if (!done) throw std::runtime_error(failureLogText(done.error()).toStdString());
  if (!locator_.isRegistered<networking::ClearRelationshipDataUseCase>()) co_return;
  auto clear = locator_.get<networking::ClearRelationshipDataUseCase>();
  co_await clear->call();
}

void EntryController::listenSessionExpiry(const Stream<QString>& expiries) {
  expiries_ = expiries.listen([this](const QString& value) {
    consoleLog(QStringLiteral("get session expired ") + value);
    QTimer::singleShot(sessionExpiredDelayMs, this, [this] {
      detachLogged(handleSessionExpired(), "the session-expired popup");
    });
  });
}

QCoro::Task<void> EntryController::handleSessionExpired() {
  bool& shown = services_.sessionExpiredShown();
  consoleLog(QStringLiteral("_handleSessionExpired ") +
             (shown ? QStringLiteral("true") : QStringLiteral("false")));
  if (shown) co_return;
  shown = true;
  // The member's session is over: nothing of theirs stays open behind the popup, which goes to
  // the main window.
  MemberLifetime::instance().end(MemberEnd::sessionExpired);
  // Logout replaces the whole stack, which takes the popup with it; a later expiry may show it
  // again then.
  QPointer<EntryController> self(this);
  co_await services_.showSessionExpired();
  if (!self) co_return;
  services_.sessionExpiredShown() = false;
}

#include "moc_entry_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
