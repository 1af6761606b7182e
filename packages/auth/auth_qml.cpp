/*
 * Prepares a QML engine for the signed-out pages. One table pairs page names with QML addresses,
 * and registration hands each pair to AppRouter, so a page added to the table needs no further
 * code here.
 */
#include "auth/auth_qml.h"

#include "auth/qr_code_image.h"
#include "desktop/app_router.h"

#include <QQmlEngine>

const QList<std::pair<QString, QString>>& authPages() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static const QList<std::pair<QString, QString>> pages{
      // The first page of a start without a member.
      {QStringLiteral("OnboardingPage"), QStringLiteral("qrc:/Tarvo/Auth/OnboardingPage.qml")},
      {QStringLiteral("sign_in"), QStringLiteral("qrc:/Tarvo/Auth/SignInPage.qml")},
      {QStringLiteral("OtpSignInPage"), QStringLiteral("qrc:/Tarvo/Auth/OtpSignInPage.qml")},
      {QStringLiteral("ForgotPasswordPage"),
       QStringLiteral("qrc:/Tarvo/Auth/ForgotPasswordPage.qml")},
      {QStringLiteral("ResetPasswordPage"),
       QStringLiteral("qrc:/Tarvo/Auth/ResetPasswordPage.qml")},
      {QStringLiteral("CreateNewPasswordPage"),
       QStringLiteral("qrc:/Tarvo/Auth/CreateNewPasswordPage.qml")},
  };
  return pages;
}

void registerAuthPages() {
  for (const auto& [name, url] : authPages()) AppRouter::registerPage(name, url);
}

void registerAuthQml(QQmlEngine& engine) {
  // A second call for the same engine keeps its provider. The engine owns the one added.
  if (!engine.imageProvider(QStringLiteral("qrcode")))
    engine.addImageProvider(QStringLiteral("qrcode"), new QrCodeImageProvider);
  registerAuthPages();
}
