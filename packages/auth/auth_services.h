#pragma once
// What the signed-out screens need from the rest of the program, in one replaceable place: the
// container their use cases come from, the pages they open, the browser and mail launchers and
// the profile synchronisation after a sign-in. The program's start-up keeps the defaults (the
// shared router, the system's URL handlers, the process container); tests put recorders here.
#include "common/domain_resources/injector.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>

struct AuthServices {
  ServiceLocator* locator = nullptr;  // null: the process container

  std::function<void(QString domainName, QString email, QString destination, QString codeToken)>
      openOtpSignInPage;
  std::function<void(QString email)> openForgotPasswordPage;
  std::function<void(QString email, QString domainName, bool removeUntil)> openSignInPage;
  std::function<void()> openSuperMainPage;
  std::function<void()> openIncludedOnboardingPage;
  // The narrow layout's organisation choice: the organisations found (each {"title",
  // "selected"}) and what to run with the picked entry's index.
  std::function<void(QVariantList organizations, std::function<void(int)> onSelected)>
      openOrganizationPickerSheet;
  // The signed-in member's password change ("CreateNewPasswordPage").
  std::function<void()> openCreateNewPasswordPage;
  // Whether the account core holds a signed-in member.
  std::function<bool()> isSignedIn;
  std::function<void(QString url, QString titleKey)> openWebViewPage;
  std::function<void()> back;
  std::function<void()> backToSignIn;
  // Opens an address outside the program (browser, mail client); false when nothing could.
  std::function<bool(QUrl url)> openExternal;
  // The profile and applications synchronisation (by default the account core's); none: nothing
  // to do.
  std::function<QCoro::Task<void>()> syncMyProfile;
  // The system settings page where the member enrols a fingerprint.
  std::function<void()> openSystemSettings;

  static AuthServices& current();
  // The defaults: the shared router's pages, QDesktopServices, the process container.
  static AuthServices defaults();
  ServiceLocator& container() const;
};
