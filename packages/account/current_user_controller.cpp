/*
 * Keeps the signed-in member, the current organisation's applications and the realtime connection
 * in step, and runs profile syncs, organisation switches and sign-outs. A change on the member
 * stream goes through setCurrentUser and then follows the applications anew; each application list
 * reaches onApplications, which publishes it to the session and turns the realtime follow on or
 * off. A switch lets the sync's hook end the old organisation, whose last act leaves a step in
 * afterAppsLoaded_ for the next non-empty application list. Coroutines that use members after a
 * co_await first take a QPointer, because the controller may be gone when they resume.
 */
#include "account/current_user_controller.h"

#include "account/current_user_mapping.h"
#include "account/launch.h"
#include "account_domain/usecases/current_user_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "account_domain/usecases/settings_usecases.h"
#include "account_domain/usecases/templates_usecases.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/detached_task.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"
#include "notifications_domain/usecases/notifications_usecases.h"
#include "realtime/realtime_usecases.h"

#include <QJSEngine>
#include <QPointer>

namespace {
// The member's id as text, the form in which the biometric and token-id use cases take it; empty
// when no member is loaded.
QString memberIdText(const std::optional<CurrentUserEntity>& user) {
  return user ? QString::number(user->id) : QString();
}
}  // namespace

// Empty both without a member and for a member whose photo has no file, so a binding can't tell
// the two apart.
QString CurrentUserController::photoUrl() const {
  if (!currentUser_) return {};
  return currentUser_->photo.file.value_or(QString());
}

// True as soon as one application has one of the given types, so {crm, crmFinance} asks for either
// and not for both. An empty application list gives false.
bool CurrentUserController::hasType(std::initializer_list<ApplicationType> types) const {
  for (const ApplicationEntity& app : applications_)
    for (ApplicationType t : types)
      if (app.type == t) return true;
  return false;
}

// Every change of the member in this class goes through here. The core model is derived before the
// signal, so a handler that reads either value sees the same member. Realtime comes last and only
// while it is followed: a new member then connects under their own id, and no member disconnects.
void CurrentUserController::setCurrentUser(std::optional<CurrentUserEntity> user) {
  currentUser_ = std::move(user);
  coreUserModel_ = currentUser_ ? std::optional(toCurrentUserModel(*currentUser_)) : std::nullopt;
  emit currentUserChanged();
  if (realtimeFollow_) applyRealtime();
}

// A single load of the member, without following later changes; streamCurrentUser does that. The
// controller can be destroyed during the await, hence the check before any member is touched.
QCoro::Task<void> CurrentUserController::initCurrentUser() {
  const auto useCase1 = getUseCase<GetCurrentUserUseCase>();
  QPointer<CurrentUserController> self(this);
  auto user = co_await useCase1->call();
  if (!self) co_return;
  setCurrentUser(std::move(user));
}

// Starting again replaces the earlier subscription. Clearing userSeen_ lets the first event
// through even when it equals the member already held, for instance one loaded by initCurrentUser,
// so the applications are followed in that case too.
void CurrentUserController::streamCurrentUser() {
  userSubscription_.cancel();
  userSeen_ = false;
  userSubscription_ = getUseCase<StreamCurrentUserUseCase>()->callStream().listen(
      [this](const std::optional<CurrentUserEntity>& user) {
        // Repeats after the first event stop here; without this each of them would subscribe to
        // the applications again.
        if (userSeen_ && user == currentUser_) return;
        userSeen_ = true;
        setCurrentUser(user);
        getBiometricEnabledUser();
        detachLogged(streamApplications(), "streamApplications");
      });
}

QCoro::Task<CurrentOrganization> CurrentUserController::getCurrentOrganization() {
  const auto useCase2 = getUseCase<GetCurrentOrganizationUseCase>();
  co_return co_await useCase2->call();
}

// Follows the applications of whichever organisation is current when the call runs. It may be
// called again at any time: the old subscription is cancelled and the new one made with no await
// in between, so overlapping calls leave just one, that of the call that resumed last.
QCoro::Task<void> CurrentUserController::streamApplications() {
  QPointer<CurrentUserController> self(this);
  const CurrentOrganization organization = co_await getCurrentOrganization();
  if (!self) co_return;
  // Remembered for switchOrganization, which goes back to this organisation when the new one
  // refuses the member.
  followed_ = organization;
  consoleLog(QStringLiteral("_streamApplications ") +
             organization.domainName.value_or(QStringLiteral("null")));
  applicationSubscription_.cancel();
  StreamApplicationsParams params;
  params.domainName = organization.domainName.value_or(QString());
  applicationSubscription_ = getUseCase<StreamApplicationsUseCase>()->callStream(params).listen(
      [this](const QList<ApplicationEntity>& list) { onApplications(list); });
}

// Takes each new list, and also the empty one that runLogout passes in. The list is stored first
// because hasChatApp below reads it, and the session gets its copy before any realtime step
// starts.
void CurrentUserController::onApplications(const QList<ApplicationEntity>& list) {
  applications_ = list;
  QList<App> apps;
  for (const ApplicationEntity& app : list) apps << toApp(app);
  getIt().get<AuthSession>()->setApps(apps);
  // An empty list neither stops realtime nor uses up the waiting step. After a switch, a first
  // event of [] followed by [chat] runs the step on the second event, when hasChatApp can answer
  // for the new organisation.
  if (!list.isEmpty()) {
    if (hasChatApp())
      syncRealtimeWithCurrentUser();
    else
      detachLogged(stopRealtime(), "stopRealtime");
    if (afterAppsLoaded_) {
      // The member is emptied before the step is called, so the step runs once and may itself set
      // a new one.
      auto step = std::exchange(afterAppsLoaded_, {});
      step();
    }
  }
  emit applicationsChanged();
}

// Turns the follow on and connects at once for the current member. While it is already on this
// does nothing, so a further list with chat leaves the connection alone; moving it to another
// organisation takes reconnectRealtime.
void CurrentUserController::syncRealtimeWithCurrentUser() {
  if (realtimeFollow_) return;
  realtimeFollow_ = true;
  applyRealtime();
}

// Connects under the member's ssoId, or disconnects when there is no member, no ssoId or an empty
// one. It doesn't look at the applications itself: callers check or set realtimeFollow_ first.
void CurrentUserController::applyRealtime() {
  if (!currentUser_ || !currentUser_->ssoId || currentUser_->ssoId->isEmpty()) {
    detachLogged(getUseCase<DisconnectRealtimeUseCase>()->call(), "disconnectRealtime");
    return;
  }
  detachLogged(getUseCase<ConnectRealtimeUseCase>()->call({*currentUser_->ssoId}),
               "connectRealtime");
}

QCoro::Task<void> CurrentUserController::stopRealtime() {
  // Lowered before the await, so a member change that arrives during the disconnect doesn't
  // connect again through setCurrentUser.
  realtimeFollow_ = false;
  const auto useCase3 = getUseCase<DisconnectRealtimeUseCase>();
  co_await useCase3->call();
}

// Forces a disconnect and a connect even when the connection is already followed, which
// syncRealtimeWithCurrentUser would skip. Without a usable ssoId it leaves the connection as it
// is.
QCoro::Task<void> CurrentUserController::reconnectRealtime() {
  if (!currentUser_ || !currentUser_->ssoId || currentUser_->ssoId->isEmpty()) co_return;
  // Copied before the awaits, since currentUser_ may be replaced or emptied while the disconnect
  // runs.
  const QString ssoId = *currentUser_->ssoId;
  QPointer<CurrentUserController> self(this);
  const auto useCase4 = getUseCase<DisconnectRealtimeUseCase>();
  co_await useCase4->call();
  if (!self) co_return;
  ConnectRealtimeUseCaseParams params;
  params.userId = ssoId;
  const auto useCase5 = getUseCase<ConnectRealtimeUseCase>();
  co_await useCase5->call(params);
}

// The applications are followed alongside the sync, not after it, so they don't wait for its
// outcome. The sync needs a domain name: when none can be ensured, it ends here without asking for
// the profile.
QCoro::Task<void> CurrentUserController::syncMyProfile() {
  detachLogged(streamApplications(), "streamApplications");
  QPointer<CurrentUserController> self(this);
  const QStringList none;
  const auto useCase6 = getUseCase<EnsureOrganizationUseCase>();
  auto domain = co_await launchGuarded(this, useCase6->call(), none);
  if (!self || !domain) co_return;
  SyncCurrentUserParams params;
  params.domainName = *domain;
  const QStringList ids{QStringLiteral("getProfile"), QStringLiteral("getApps")};
  const auto useCase7 = getUseCase<SyncCurrentUserUseCase>();
  co_await launchGuarded(this, useCase7->call(params), ids);
}

// Called from leaveOldOrganization, after the goodbyes. The step is stored only after the member's
// lifetime has ended, and it waits in onApplications for the new organisation's list.
void CurrentUserController::endOldOrganization() {
  // Everything kept for the member in the old organisation (tokens, mailbox, kept controllers,
  // windows, caches) ends before anything of the new one loads.
  MemberLifetime::instance().end(MemberEnd::organizationSwitch);
  QPointer<CurrentUserController> self(this);
  // Once the new organisation's first applications are in: with chat, the realtime connection
  // moves over and the features that show organisation data hear of the switch.
  afterAppsLoaded_ = [self] {
    if (!self || !self->hasChatApp()) return;
    // The lambda captures nothing and takes the pointer as a parameter: a coroutine's parameters
    // are copied into its frame, while captures would go with the temporary lambda at the first
    // suspension. The event follows the reconnect, so its listeners hear of the switch once the
    // connect call has ended.
    detachLogged(
        [](QPointer<CurrentUserController> c) -> QCoro::Task<void> {
          co_await c->reconnectRealtime();
          if (c) c->emitEvent(EventViewModel{QStringLiteral("organizationChanged"), {}});
        }(self),
        "reconnectRealtime");
  };
}

QCoro::Task<void> CurrentUserController::leaveOldOrganization(
    QPointer<CurrentUserController> self) {
  if (!self) co_return;
  // What the member still tells the old organisation's services (a call's leave) goes now, under
  // the old organisation's application tokens that are still published, and only once the new
  // organisation has taken the member: a refused switch leaves the member's call running.
  co_await MemberLifetime::instance().farewell();
  if (!self) co_return;
  self->endOldOrganization();
}

// Three outcomes: accepted, where the hook ended the old organisation; refused, where the previous
// one is restored; and no domain ensured, which is treated like a refusal. In each of them the
// applications of the organisation then current are followed again, unless the controller has
// gone.
QCoro::Task<bool> CurrentUserController::switchOrganization() {
  // Cancelled first, so a late list of the old organisation can't be taken for the new one's and
  // use up the step that endOldOrganization stores.
  applicationSubscription_.cancel();
  // A copy, because streamApplications may overwrite followed_ during the awaits below.
  const CurrentOrganization previous = followed_;
  QPointer<CurrentUserController> self(this);
  const QStringList none;
  const auto ensure = getUseCase<EnsureOrganizationUseCase>();
  auto domain = co_await launchGuarded(this, ensure->call(), none);
  if (!self) co_return false;
  bool accepted = false;
  if (domain) {
    SyncCurrentUserParams params;
    params.domainName = *domain;
    // Only once the new organisation's service has accepted the member does the old one say its
    // goodbyes and its state go.
    params.beforeStore = [self, &accepted] {
      // Set before the goodbyes start. From here on the old organisation is being left, so a
      // failure later in the sync still returns true and doesn't restore it.
      accepted = true;
      return leaveOldOrganization(self);
    };
    const QStringList ids{QStringLiteral("getProfile"), QStringLiteral("getApps")};
    const auto sync = getUseCase<SyncCurrentUserUseCase>();
    const auto synced = co_await launchGuarded(this, sync->call(std::move(params)), ids, false);
    if (!self) co_return false;
    if (!synced)
      consoleLog(QStringLiteral("organization switch refused: ") + failureLogText(synced.error()));
  }
  // With no earlier domain, as before the applications were first followed, there is nothing to go
  // back to and the current organisation stays.
  if (!accepted && previous.domainName) {
    // Refused before anything of the old organisation ended: it becomes current again, so the
    // next request, the session and the next start all carry it.
    const auto restore = getUseCase<SetOrganizationUseCase>();
    co_await awaitLogged(restore->call({*previous.domainName, previous.organizationId}),
                         "restoring the organization");
    if (!self) co_return false;
  }
  // Needed after a refusal as well, since the subscription was cancelled at the start.
  detachLogged(streamApplications(), "streamApplications");
  co_return accepted;
}

void CurrentUserController::logout(std::function<void()> completion) {
  consoleLog(QStringLiteral("logout user ") +
             (currentUser_ ? QString::number(currentUser_->id) : QStringLiteral("null")));
  // One sign-out at a time: a call made while another runs returns here, and its completion isn't
  // run.
  if (containPendingKey(QStringLiteral("logout"))) return;
  if (!currentUser_) {
    // Nothing to sign out, but the shell still leaves for the sign-in page.
    if (onLoggedOut) onLoggedOut();
    if (completion) completion();
    return;
  }
  runLogout(std::move(completion));
}

// Works in a fixed order: goodbyes that still need the member's tokens, then the sign-out itself,
// then the local state, then the callbacks. The pending key is added before the first await, so
// the check in logout already sees it when that call returns.
QCoro::Task<void> CurrentUserController::runLogout(std::function<void()> completion) {
  QPointer<CurrentUserController> self(this);
  addPendingIds({QStringLiteral("logout")});
  // Removes both push tokens side by side. Each helper catches its own failure, so one token that
  // can't be read or deleted doesn't keep the other from going. Where no reader is set or it gives
  // no token, no delete is sent. The helpers take the controller as a parameter, not a capture, so
  // that it lives in the coroutine frame.
  auto pushTokens = [](CurrentUserController* c) -> QCoro::Task<void> {
    auto deviceToken = [](CurrentUserController* c) -> QCoro::Task<void> {
      try {
        std::optional<QString> token;
        if (c->readPushToken) token = co_await c->readPushToken();
        DeleteDeviceTokenParams params;
        if (token) params.token = *token;
        if (token) {
          const auto useCase8 = getIt().get<DeleteDeviceTokenUseCase>();
          co_await useCase8->call(params);
        }
      } catch (const std::exception& e) {
        consoleLog(QStringLiteral("deleteDeviceToken failed ") + QString::fromUtf8(e.what()));
      }
    };
    auto callToken = [](CurrentUserController* c) -> QCoro::Task<void> {
      try {
        std::optional<QString> token;
        if (c->readCallPushToken) token = co_await c->readCallPushToken();
        if (token) {
          const auto useCase9 = getIt().get<DeleteCallPushTokenUseCase>();
          co_await useCase9->call(*token);
        }
      } catch (const std::exception& e) {
        consoleLog(QStringLiteral("deleteCallPushToken failed ") + QString::fromUtf8(e.what()));
      }
    };
    auto a = deviceToken(c);
    auto b = callToken(c);
    co_await std::move(a);
    co_await std::move(b);
  };
  auto presence = [](CurrentUserController* c) -> QCoro::Task<void> {
    if (c->sendAwayAndStop) co_await c->sendAwayAndStop();
  };
  // QCoro tasks start when they are created, so the token removal, the presence stop and the
  // farewell are all under way before the first is awaited. The sign-out below waits for them, as
  // it ends the session they speak under.
  try {
    auto tokens = pushTokens(this);
    auto away = presence(this);
    // What the member still tells the services (a call's leave) goes while the tokens are good.
    auto farewell = MemberLifetime::instance().farewell();
    co_await std::move(tokens);
    co_await std::move(away);
    co_await std::move(farewell);
  } catch (const std::exception& e) {
    // A failed clean-up is only logged; the sign-out goes on.
    consoleLog(QStringLiteral("logout cleanup failed ") + QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  const QStringList none;
  const auto useCase10 = getUseCase<LogoutCurrentUserUseCase>();
  // The outcome isn't looked at: the member leaves this device whether the service agreed or not.
  co_await launchGuarded(this, useCase10->call(), none);
  if (!self) co_return;
  // The member's applications go with the member now, not when the store's stream next says so:
  // whatever opens after the logout sees none of them.
  onApplications({});
  // The key goes before the callbacks, so they find the sign-out over. As in logout without a
  // member, onLoggedOut runs ahead of the completion.
  removePendingIds({QStringLiteral("logout")});
  if (onLoggedOut) onLoggedOut();
  if (completion) completion();
}

// Sets the name in two steps: the domain name at once, then the organisation's own name when the
// member's list contains it. For example "north" shows first and "North Office" replaces it.
// Without an e-mail address, or when the list fails or has no match, the domain name stays.
QCoro::Task<void> CurrentUserController::loadWorkspaceName() {
  QPointer<CurrentUserController> self(this);
  const CurrentOrganization organization = co_await getCurrentOrganization();
  if (!self) co_return;
  workspaceName_ = organization.domainName;
  emit workspaceNameChanged();
  const QString mail = email();
  if (mail.isEmpty()) co_return;
  getOrganizations(mail, [self, organization](const QList<OrganizationEntity>& list) {
    if (!self) return;
    for (const OrganizationEntity& o : list) {
      // The id decides when it is known; the domain name is compared only without one. If both are
      // absent nothing matches, as a present name never equals an empty optional.
      const bool match = organization.organizationId
                             ? o.id == *organization.organizationId
                             : std::optional(o.domainName) == organization.domainName;
      if (match) {
        self->workspaceName_ = o.name;
        emit self->workspaceNameChanged();
        return;
      }
    }
  });
}

// The action runs only on success; a failed request gives the caller no call at all.
void CurrentUserController::getOrganizations(
    const QString& email, const std::function<void(const QList<OrganizationEntity>&)>& action) {
  launchUseCase<QList<OrganizationEntity>, GetOrganizationsParams>(
      getUseCase<GetOrganizationsUseCase>(), {email}, {QStringLiteral("getOrganizations")},
      [action](const Either<QList<OrganizationEntity>>& result) {
        if (result && action) action(*result);
      });
}

// Hands over the enabled methods this program knows, in the order of allAuthMethodTypes() and not
// the service's. If the service enables "b", "x" and "a" and the known order is a, b, the action
// gets a, b and "x" is dropped. On failure the action isn't run; when nothing matches it gets an
// empty list.
void CurrentUserController::getAuthMethods(
    const QString& domainName, const std::function<void(const QList<AuthMethodType>&)>& action) {
  launchUseCase<QList<AuthMethodEntity>, GetAuthMethodsParams>(
      getUseCase<GetAuthMethodsUseCase>(), {domainName}, {QStringLiteral("getAuthMethods")},
      [action](const Either<QList<AuthMethodEntity>>& result) {
        if (!result) return;
        QStringList names;
        for (const AuthMethodEntity& m : *result)
          if (m.enabled) names << m.authName;
        QList<AuthMethodType> kept;
        QStringList keptNames;
        for (AuthMethodType t : allAuthMethodTypes())
          if (names.contains(authMethodName(t))) {
            kept << t;
            keptNames << enumText(t);
          }
        consoleLog(QStringLiteral("init methods [") + names.join(QStringLiteral(", ")) +
                   QStringLiteral("] | [") + keptNames.join(QStringLiteral(", ")) +
                   QStringLiteral("]"));
        if (action) action(kept);
      });
}

void CurrentUserController::getSupportedTemplates() {
  launchUseCaseNoParams<QList<TemplateEntity>>(
      getUseCase<GetSupportedTemplatesUseCase>(), {},
      [this](const Either<QList<TemplateEntity>>& result) {
        // A failure keeps the templates loaded earlier; the list is cleared only once its
        // replacement is here.
        if (!result) return;
        supportedTemplates_.clear();
        for (const TemplateEntity& t : *result) {
          TemplateViewItem item;
          // Absent fields become 0 or empty text, so several templates without an id share the id
          // 0.
          item.id = t.id.value_or(0);
          item.titleKey = t.titleKey.value_or(QString());
          item.subject = t.subject.value_or(QString());
          item.body = t.body.value_or(QString());
          item.type = templateTypeFromText(t.templateType.value_or(QString()));
          supportedTemplates_ << item;
        }
        emit supportedTemplatesChanged();
      });
}

// The answer isn't stored here: it goes to the callback, then the member's bindings are told to
// read again and a followed connection is brought in line. Without a member the question is asked
// with an empty id.
void CurrentUserController::getBiometricEnabledUser(const std::function<void(bool)>& onCallBack) {
  launchUseCaseNoEither<bool, GetEnableBiometricsParams>(getUseCase<GetEnableBiometricsUseCase>(),
                                                         {memberIdText(currentUser_)}, {},
                                                         [this, onCallBack](const bool& enabled) {
                                                           if (onCallBack) onCallBack(enabled);
                                                           emit currentUserChanged();
                                                           if (realtimeFollow_) applyRealtime();
                                                         });
}

// Tells whether the id stored on this device is the loaded member's: with member 42, a stored "42"
// gives true and "17" gives false. Without a member the callback isn't run.
void CurrentUserController::checkSecureToken(const std::function<void(bool)>& onCallBack) {
  if (!currentUser_) return;
  launchUseCaseNoEither<std::optional<QString>, GetUserTokenIdParams>(
      getUseCase<GetUserTokenIdUseCase>(), {memberIdText(currentUser_)}, {},
      [this, onCallBack](const std::optional<QString>& stored) {
        // Nothing stored yet: the current member's id is written and the caller hears true. The
        // repeated check carries no callback, so the caller is answered once.
        if (!stored) {
          setSecureToken();
          checkSecureToken();
          if (onCallBack) onCallBack(true);
          return;
        }
        // Compared with the member loaded when the answer arrives, who may differ from the one the
        // question was asked for.
        if (onCallBack) onCallBack(*stored == memberIdText(currentUser_));
      });
}

void CurrentUserController::setSecureToken() {
  if (!currentUser_) return;
  launchUseCaseNoEitherNoReturn<SetUserTokenIdParams>(
      getUseCase<SetUserTokenIdUseCase>(), {memberIdText(currentUser_)}, {},
      [] { consoleLog(QStringLiteral("setSecureToken  callback")); });
}

void CurrentUserController::updateProfile(const UpdateProfileModel& model) {
  // The values are matched by position, so their order must follow the fields of
  // UpdateProfileParams; swapping two texts would still compile.
  UpdateProfileParams params{model.firstName, model.lastName, model.phone,  model.jobTitle,
                             model.linkedin,  model.birthday, model.photoId};
  auto useCase = getUseCase<UpdateProfileUseCase>();
  launchGuarded(this, useCase->call(params), QStringList());
}

void CurrentUserController::initPasskeysAuth(
    const std::function<void(const PasskeyResponseEntity&)>& action) {
  launchUseCase<PasskeyResponseEntity, InitPasskeyAuthUseCaseParams>(
      getUseCase<InitPasskeyAuthUseCase>(), {}, {QStringLiteral("initPasskeyAuth")},
      [action](const Either<PasskeyResponseEntity>& result) {
        if (result && action) action(*result);
      });
}

// The completion runs only when the service accepted the credential for this challenge. Unlike
// verifyCodeOtpAuth, no profile sync follows here, so that is left to the caller.
void CurrentUserController::verifyLoginPasskey(const QString& challengeId,
                                               const QString& credential,
                                               const std::function<void()>& completion) {
  launchUseCase<void, VerifyPasskeyAuthUseCaseParams>(
      getUseCase<VerifyPasskeyAuthUseCase>(), {challengeId, credential},
      {QStringLiteral("verifyPasskeyAuth")}, [completion](const Either<void>& result) {
        if (result && completion) completion();
      });
}

// Address and token are stored as a pair or not at all: with either one empty, an earlier pair
// stays in place and canVerifySignInLink keeps its answer.
void CurrentUserController::rememberSignInLink(const QString& email, const QString& accessToken) {
  if (email.isEmpty() || accessToken.isEmpty()) return;
  signInLinkEmail = email;
  signInLinkAccessToken = accessToken;
}

void CurrentUserController::verifyCodeOtpAuth(const std::function<void()>& completion,
                                              const QString& linkToken) {
  // The service checks the link against the code request it came from: its one-time-code access
  // token, kept with the address the mail went to.
  if (!canVerifySignInLink()) return;
  QPointer<CurrentUserController> self(this);
  launchUseCase<void, VerifyOtpLinkParams>(
      getUseCase<VerifyOtpLinkUseCase>(), {linkToken, *signInLinkAccessToken},
      {QStringLiteral("requestSignInLinkPendingId")},
      [self, completion](const Either<void>& result) {
        // A link that did not sign the member in leads nowhere: no profile, no main page.
        if (!self || !result) return;
        // The profile is synchronised before the completion, so the page it opens can find the
        // member. The completion runs even when that sync failed, since the sign-in itself has
        // succeeded.
        [](QPointer<CurrentUserController> c, std::function<void()> done) -> QCoro::Task<void> {
          co_await c->syncMyProfile();
          if (c && done) done();
        }(self, completion);
      });
}

// Finds the registered controller or, on a first call without one, creates and registers it, so
// C++ callers and QML share one object and one set of subscriptions.
CurrentUserController& currentUserController() {
  auto& registry = ControllerRegistry::instance();
  auto found = registry.find<CurrentUserController>();
  if (!found) found = registry.put(std::make_shared<CurrentUserController>(), QString(), true);
  return *found;
}

CurrentUserController* CurrentUserController::create(QQmlEngine*, QJSEngine*) {
  CurrentUserController* shared = &currentUserController();
  // Without this the QML engine could take ownership of the object returned to it and delete it
  // while C++ code still uses it.
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_current_user_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
