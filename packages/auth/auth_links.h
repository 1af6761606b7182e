#pragma once
// The page openings the signed-out screens share (back, the legal pages, sign-in, forgot
// password, the language sheet), for pages that have no sign-in controller of their own.
#include <QtQml/qqmlregistration.h>
#include <QObject>

class AuthLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
public:
  using QObject::QObject;
  // With `canGoBack` false (a page that replaced the stack) the onboarding opens instead.
  Q_INVOKABLE static void onBack(bool canGoBack);
  Q_INVOKABLE static void openPrivacyPolicy();
  Q_INVOKABLE static void openCookies();
  Q_INVOKABLE static void openSignInPage();
  Q_INVOKABLE static void openForgotPassword(const QString& email);
  Q_INVOKABLE static void backToSignIn();
  // The language button: the language sheet with the current language.
  Q_INVOKABLE static void openLanguageSheet();
};
