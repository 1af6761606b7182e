#include "account/app_deep_link_actions.h"

#include "account/app_popup.h"
#include "account/current_user_controller.h"
#include "account/device_manager_controller.h"
#include "account/main_app_router.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/routing/app_popup.h"

bool AppDeepLinkActions::hasNavigation() const { return AppRouter::hasNavigationContext(); }
bool AppDeepLinkActions::isSignedIn() const {
  return currentUserController().isCurrentUserLoggedIn();
}
std::optional<QString> AppDeepLinkActions::memberEmail() const {
  const auto& user = currentUserController().currentUser();
  return user ? std::optional(user->email) : std::nullopt;
}
bool AppDeepLinkActions::hasChatApp() const { return currentUserController().hasChatApp(); }

QCoro::Task<CurrentOrganization> AppDeepLinkActions::currentOrganization() {
  co_return co_await currentUserController().getCurrentOrganization();
}

QCoro::Task<Either<QList<OrganizationEntity>>> AppDeepLinkActions::organizations(QString email) {
  auto useCase = BaseGetXController::getUseCase<GetOrganizationsUseCase>();
  GetOrganizationsParams params;
  params.email = email;
  co_return co_await useCase->call(params);
}

QCoro::Task<void> AppDeepLinkActions::setOrganization(OrganizationEntity organization) {
  auto useCase = BaseGetXController::getUseCase<SetOrganizationUseCase>();
  SetOrganizationParams params;
  params.domainName = organization.domainName;
  params.organizationId = organization.id;
  co_await useCase->call(params);
}

void AppDeepLinkActions::switchOrganization() {
  detachLogged(currentUserController().switchOrganization(), "switchOrganization");
}

void AppDeepLinkActions::emitEvent(const QString& tag, const QVariant& payload) {
  rootPersistentController().addNewEvent(EventViewModel{tag, payload});
}

void AppDeepLinkActions::openResetPasswordPage(const QString& token) {
  MainAppRouter::openResetPasswordPage(token);
}

void AppDeepLinkActions::verifyEmailLink(const QString& token, std::function<void()> onSignedIn) {
  auto& user = currentUserController();
  if (!user.canVerifySignInLink()) {
    // The link answers a code request of another run (or device): only the request's own run
    // holds what the service checks it against.
    consoleLog(QStringLiteral("e-mail sign-in link: no code was requested in this run"));
    AppRouter::showSnackBar(QStringLiteral("sign_in_link_not_requested"), true);
    return;
  }
  user.verifyCodeOtpAuth(onSignedIn, token);
}

void AppDeepLinkActions::onSignedIn() {
  // The e-mail link's check already synchronised the profile; the main page follows.
  MainAppRouter::openSuperMainPage();
}

void AppDeepLinkActions::openMessagesPage(const QString& conversationId,
                                          std::optional<qint64> focusSeq) {
  MainAppRouter::openMessagesPage(conversationId, focusSeq);
}

QCoro::Task<std::optional<MeetingJoinChoice>> AppDeepLinkActions::askToJoinMeeting(QString code) {
  // One question at a time: further links while it is up ask nothing.
  static bool asking = false;
  if (asking || !AppRouter::hasNavigationContext()) co_return std::nullopt;
  asking = true;
  // Named before the wait: g++ 12 cannot keep an initializer list's temporaries across it.
  const QString url = QString::fromLatin1(AppPopup::meetingJoinDialog);
  const QVariantMap properties{{QStringLiteral("code"), code}};
  const QString routeName = ui_kit::AppPopup::generatedRouteName();
  const QVariant answer = co_await AppRouter::showDialog(url, properties, true, routeName);
  asking = false;
  const QVariantMap choice = answer.toMap();
  if (!choice.contains(QStringLiteral("camera"))) co_return std::nullopt;
  co_return MeetingJoinChoice{choice.value(QStringLiteral("camera")).toBool(),
                              choice.value(QStringLiteral("microphone")).toBool()};
}

QCoro::Task<Either<MeetingEntryResult>> AppDeepLinkActions::enterMeeting(QString code) {
  auto useCase = BaseGetXController::getUseCase<EnterMeetingUseCase>();
  const Either<MeetingEntity> entered = co_await useCase->call(std::move(code));
  if (!entered) co_return left(entered.error());
  co_return MeetingEntryResult{entered->conversationId, entered->title};
}

void AppDeepLinkActions::openCallPage(const QString& conversationId, const QString& title,
                                      MeetingJoinChoice choice) {
  MainAppRouter::openCallPage(conversationId, title, choice.camera, choice.microphone);
}

void AppDeepLinkActions::showErrorSnackBar(const QString& key) {
  AppRouter::showSnackBar(key, true);
}

void AppDeepLinkActions::showActionPopup(const QString& titleKey, const QString& descriptionKey,
                                         const QString& argument, std::function<void()> onConfirm) {
  AccountActionOptions options;
  options.confirmTextKey = QStringLiteral("change");
  options.onConfirm = std::move(onConfirm);
  detachLogged(
      AppPopup::actionPopup(::tr(descriptionKey, {argument}), ::tr(titleKey), std::move(options)),
      "the other organisation question");
}

void AppDeepLinkActions::openDeviceManagerForQrLogin() {
  // The full page, whatever the window's width: only it carries the scanner the member approves
  // with. Once: a page already in front is where the next link would bring the member anyway.
  if (DeviceManagerController::pageInFront()) return;
  QVariantMap properties;
  properties.insert(QStringLiteral("asDialog"), false);
  detachLogged(
      AppRouter::pushSlideRight(QString::fromLatin1(MainAppRouter::deviceManagerPage), properties),
      "opening the device page");
}

void AppDeepLinkActions::startCallRecordApproval(const QString& sessionId, const QString& nonce) {
  // Anyone can make such a link: it may ask the member to approve a sign-in only while the member
  // has the device page in front and started a pairing there. The device page tells the service
  // of the scan and asks to allow or deny under the device the service reports. The desktop
  // cannot hand a result back to the app that opened the link, so the decision ends there.
  if (auto* page = DeviceManagerController::expectingCallRecord()) {
    page->scanCallRecord(sessionId, nonce);
    return;
  }
  consoleLog(QStringLiteral("a call-recorder link was not taken: no pairing was started"));
  // Otherwise the link only brings the device page up, once, where the member can start one.
  openDeviceManagerForQrLogin();
}
