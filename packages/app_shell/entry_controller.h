#pragma once
// The entry view's logic, alive for the whole program: which page the main window starts on, what
// the app-wide bus asks of the shell (opening mini-apps, the relationship network's links and
// permissions page, the password change, logout), the one logout action, and the session-expired
// popup.
#include "account_domain/entities/organization_entities.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/stream.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ModuleRegistry;
class ServiceLocator;

class EntryController : public QObject {
  Q_OBJECT
public:
  // What the entry view needs of the account area and the router; `defaults()` wires the real
  // ones, tests put recorders here.
  struct Services {
    std::function<bool()> isSignedIn;
    std::function<bool()> hasChatApp;
    std::function<QString()> email;
    std::function<QCoro::Task<CurrentOrganization>()> currentOrganization;
    // Runs the completion once the sign-out is over, whether it succeeded or not.
    std::function<void(std::function<void()>)> logout;
    std::function<void(QString email, QString domainName)> openSignInReplacingAll;
    std::function<void()> openOnboardingReplacingAll;
    // The new organisation's workspace, replacing the whole stack of the old one.
    std::function<void()> openMainPageReplacingAll;
    std::function<void()> openChangePassword;
    // The relationship mini-app's permission page (the mini-app is ready by then).
    std::function<void()> openPermissionsPage;
    // Show the popup; the session-expired one completes when its route is gone.
    std::function<void()> showLogoutConfirmation;
    std::function<QCoro::Task<void>()> showSessionExpired;
    // The flag that keeps a second session-expired popup off the screen.
    std::function<bool&()> sessionExpiredShown;
    static Services defaults(EntryController& entry);
  };

  static constexpr const char* kMainIncludedPage = "MainIncludedPage";
  static constexpr const char* kOnboardingPage = "OnboardingPage";

  EntryController(ModuleRegistry& registry, ServiceLocator& locator, Services services = {},
                  QObject* parent = nullptr);

  // The one entry view of the program, made at first use with the real services.
  static EntryController& instance();
  // The page names the entry view opens.
  static void registerPages();

  // The page a start-up with or without a member opens; chosen once, later sign-ins and sign-outs
  // navigate on their own.
  static QString firstPage(bool signedIn);
  void showFirstPage(bool signedIn);

  // Follows the app-wide bus; each event runs on its own.
  void listen(RootPersistentController& root);
  // The tags the shell itself acts on, besides opening the modules.
  static const QStringList& shellTags();
  // Whether the shell acts on the tag: a module's, or one of the shell's own.
  bool answers(const QString& tag) const;
  QCoro::Task<void> dispatch(EventViewModel event);

  // Signs out and opens the sign-in page with the member's e-mail and organisation, or the
  // onboarding when there was no e-mail. The sign-out ends the member (every area's end runs,
  // among them the chat cache and the relationship store this controller clears).
  Q_INVOKABLE void performLogout();
  QCoro::Task<void> logout();

  // Follows the session-expired signal: each one ends the member and shows the popup (on the main
  // window, the secondary ones being closed) after `sessionExpiredDelayMs`, unless one is already
  // up.
  void listenSessionExpiry(const Stream<QString>& expiries);
  QCoro::Task<void> handleSessionExpired();

  int openAppDelayMs = 32;
  int sessionExpiredDelayMs = 3000;

private:
  QCoro::Task<void> clearConversationsCache();
  QCoro::Task<void> clearRelationshipData();
  QCoro::Task<void> openModule(QString tag);
  void endMember(MemberEnd why);

  ModuleRegistry& registry_;
  ServiceLocator& locator_;
  Services services_;
  Subscription bus_;
  Subscription expiries_;
  Subscription memberEnd_;
};
