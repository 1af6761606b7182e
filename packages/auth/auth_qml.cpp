#include "auth/auth_qml.h"

#include "account/account_qml.h"
#include "auth/auth_links.h"
#include "auth/biometric_sign_in.h"
#include "auth/desktop_qr_sign_in.h"
#include "auth/otp_sign_in_controller.h"
#include "auth/password_controllers.h"
#include "auth/qr_code_image.h"
#include "auth/sign_in_controller.h"

#include <QQmlEngine>

void registerAuthQml(QQmlEngine& engine) {
  static bool typesRegistered = false;
  if (!typesRegistered) {
    typesRegistered = true;
    const char* uri = "Tarvo.Auth";
    qmlRegisterType<SignInController>(uri, 1, 0, "SignInController");
    qmlRegisterType<OtpSignInController>(uri, 1, 0, "OtpSignInController");
    qmlRegisterType<DesktopQrSignInController>(uri, 1, 0, "DesktopQrSignInController");
    qmlRegisterType<ForgotPasswordController>(uri, 1, 0, "ForgotPasswordController");
    qmlRegisterType<ResetPasswordController>(uri, 1, 0, "ResetPasswordController");
    qmlRegisterType<CreateNewPasswordController>(uri, 1, 0, "CreateNewPasswordController");
    qmlRegisterType<BiometricsToggleController>(uri, 1, 0, "BiometricsToggleController");
    qmlRegisterType<AuthLinks>(uri, 1, 0, "AuthLinks");
  }
  // The signed-out screens read the app-wide entry controller ("MainEntry" in Tarvo.Account).
  registerAccountQml();
  if (!engine.imageProvider(QStringLiteral("qrcode")))
    engine.addImageProvider(QStringLiteral("qrcode"), new QrCodeImageProvider);
}
