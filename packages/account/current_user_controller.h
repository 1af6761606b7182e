#pragma once
// The one place where the rest of the system reads who is signed in, in which organisation and
// with which applications, and asks for a profile synchronisation, an organisation switch or a
// sign-out. It also keeps the process's one realtime connection in line with the member: open only
// while the current organisation has a chat application and a member with a single-sign-on id is
// loaded.
#include "account_domain/entities/application_entity.h"
#include "account_domain/entities/current_user_entity.h"
#include "account_domain/entities/organization_entities.h"
#include "auth_domain/entities/auth_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/controllers/i_current_user_provider.h"
#include "ui_kit/view/view_items/template_view_item.h"
#include "ui_kit/view/view_models/update_profile_model.h"

#include <QtQml/qqml.h>
#include <QPointer>
#include <functional>

class QJSEngine;
class QQmlEngine;

class CurrentUserController : public BaseGetXController, public ICurrentUserProvider {
  Q_OBJECT
  Q_PROPERTY(bool isCurrentUserLoggedIn READ isCurrentUserLoggedIn NOTIFY currentUserChanged)
  Q_PROPERTY(QString firstName READ firstName NOTIFY currentUserChanged)
  Q_PROPERTY(QString lastName READ lastName NOTIFY currentUserChanged)
  Q_PROPERTY(QString fullName READ fullName NOTIFY currentUserChanged)
  Q_PROPERTY(QString email READ email NOTIFY currentUserChanged)
  Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY currentUserChanged)
  Q_PROPERTY(QString jobTitle READ jobTitle NOTIFY currentUserChanged)
  Q_PROPERTY(QString workspaceName READ workspaceNameText NOTIFY workspaceNameChanged)
  Q_PROPERTY(bool hasChatApp READ hasChatApp NOTIFY applicationsChanged)
  Q_PROPERTY(bool hasTmsApp READ hasTmsApp NOTIFY applicationsChanged)
  Q_PROPERTY(bool hasSquadApp READ hasSquadApp NOTIFY applicationsChanged)
  Q_PROPERTY(bool hasCrmApp READ hasCrmApp NOTIFY applicationsChanged)
public:
  // QML is handed the one shared object, which no engine may delete.
  static CurrentUserController* create(QQmlEngine*, QJSEngine*);
  using BaseGetXController::BaseGetXController;

  const std::optional<CurrentUserEntity>& currentUser() const { return currentUser_; }
  const QList<ApplicationEntity>& applications() const { return applications_; }
  std::optional<CurrentUserModel> coreUserModel() const override { return coreUserModel_; }
  const QList<TemplateViewItem>& supportedTemplates() const { return supportedTemplates_; }
  const std::optional<QString>& workspaceName() const { return workspaceName_; }
  QString workspaceNameText() const { return workspaceName_.value_or(QString()); }
  // The address an e-mail sign-in link was sent to, and the one-time-code access token of that
  // request, which the link's check must present; set by `rememberSignInLink` when the sign-in
  // pages ask for a code (the same mail carries the link). Kept in memory only.
  std::optional<QString> signInLinkEmail;
  std::optional<QString> signInLinkAccessToken;
  void rememberSignInLink(const QString& email, const QString& accessToken);
  // Whether an e-mail sign-in link of this run can be checked.
  bool canVerifySignInLink() const { return signInLinkEmail && signInLinkAccessToken; }

  bool isCurrentUserLoggedIn() const { return currentUser_.has_value(); }
  bool hasChatApp() const { return hasType({ApplicationType::chat}); }
  bool hasTmsApp() const { return hasType({ApplicationType::tms}); }
  bool hasSquadApp() const { return hasType({ApplicationType::squad}); }
  bool hasCrmApp() const { return hasType({ApplicationType::crm, ApplicationType::crmFinance}); }
  QString firstName() const { return currentUser_ ? currentUser_->firstName : QString(); }
  QString lastName() const { return currentUser_ ? currentUser_->lastName : QString(); }
  QString fullName() const { return (firstName() + QLatin1Char(' ') + lastName()).trimmed(); }
  QString email() const { return currentUser_ ? currentUser_->email : QString(); }
  QString photoUrl() const;
  QString jobTitle() const {
    return currentUser_ ? currentUser_->jobTitle.value_or(QString()) : QString();
  }

  QCoro::Task<void> initCurrentUser();
  void streamCurrentUser();
  // Completes when the synchronisation is over, successful or not.
  QCoro::Task<void> syncMyProfile();
  // The caller has made the new organisation current already. False when the new organisation's
  // service refused the member: the previous organisation is current again (in memory, in the
  // session and in the keyring) and the workspace was never left.
  QCoro::Task<bool> switchOrganization();
  QCoro::Task<CurrentOrganization> getCurrentOrganization();
  // Runs the completion when the sign-out is over, whatever the service answered; also when no
  // member was loaded, so the shell never strands on the page it left.
  void logout(std::function<void()> completion);
  QCoro::Task<void> loadWorkspaceName();
  void getOrganizations(const QString& email,
                        const std::function<void(const QList<OrganizationEntity>&)>& action);
  void getAuthMethods(const QString& domainName,
                      const std::function<void(const QList<AuthMethodType>&)>& action);
  void getSupportedTemplates();
  void getBiometricEnabledUser(const std::function<void(bool)>& onCallBack = {});
  void checkSecureToken(const std::function<void(bool)>& onCallBack = {});
  void setSecureToken();
  void updateProfile(const UpdateProfileModel& model);
  void initPasskeysAuth(const std::function<void(const PasskeyResponseEntity&)>& action);
  void verifyLoginPasskey(const QString& challengeId, const QString& credential,
                          const std::function<void()>& completion);
  // Checks an e-mail sign-in link; the completion runs only when the sign-in succeeded.
  void verifyCodeOtpAuth(const std::function<void()>& completion, const QString& linkToken);
  void syncRealtimeWithCurrentUser();

  // Logout's first clean-up step besides the presence stop: the push tokens of this device. This
  // platform has no push provider, so by default there is no token and nothing is deleted.
  std::function<QCoro::Task<std::optional<QString>>()> readPushToken;
  std::function<QCoro::Task<std::optional<QString>>()> readCallPushToken;
  // The presence heartbeat's stop with a last "away"; nothing until presence is running.
  std::function<QCoro::Task<void>()> sendAwayAndStop;
  // Runs after every sign-out (the entry controller's post-logout flag).
  std::function<void()> onLoggedOut;

signals:
  void currentUserChanged();
  void applicationsChanged();
  void workspaceNameChanged();
  void supportedTemplatesChanged();

private:
  bool hasType(std::initializer_list<ApplicationType> types) const;
  void setCurrentUser(std::optional<CurrentUserEntity> user);
  QCoro::Task<void> streamApplications();
  void onApplications(const QList<ApplicationEntity>& list);
  void applyRealtime();
  QCoro::Task<void> stopRealtime();
  QCoro::Task<void> reconnectRealtime();
  QCoro::Task<void> runLogout(std::function<void()> completion);
  QCoro::Task<void> runSync(std::shared_ptr<bool> done);

  std::optional<CurrentUserEntity> currentUser_;
  std::optional<CurrentUserModel> coreUserModel_;
  QList<ApplicationEntity> applications_;
  QList<TemplateViewItem> supportedTemplates_;
  std::optional<QString> workspaceName_;
  Subscription userSubscription_;
  static QCoro::Task<void> leaveOldOrganization(QPointer<CurrentUserController> self);
  void endOldOrganization();
  // The organisation whose applications are followed: the one a refused switch goes back to.
  CurrentOrganization followed_;
  Subscription applicationSubscription_;
  bool userSeen_ = false;
  bool realtimeFollow_ = false;
  std::function<void()> afterAppsLoaded_;
};

// QML's `CurrentUser`: the one shared CurrentUserController. Qt makes a fresh object of a singleton
// type it can construct by default instead of calling its create(), so the shared one is handed
// over through this wrapper, whose create() Qt does call.
struct CurrentUserControllerQmlSingleton {
  Q_GADGET
  QML_FOREIGN(CurrentUserController)
  QML_NAMED_ELEMENT(CurrentUser)
  QML_SINGLETON
public:
  static CurrentUserController* create(QQmlEngine* engine, QJSEngine* js) {
    return CurrentUserController::create(engine, js);
  }
};

// The registered controller (the root binding registers it at start-up).
CurrentUserController& currentUserController();
