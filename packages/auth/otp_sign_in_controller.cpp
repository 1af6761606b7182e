/*
 * Checks a typed one-time code against the token of the latest code request, and swaps that token
 * when a new code is asked for. The token enters through initCode, from outside or from a
 * successful resendCode, and verifyCode sends nothing while it is empty. Requests run under
 * pending ids that busy and the guard in verifyCode look up by text, so an id must be spelled the
 * same where it is launched and where it is tested. onVerify joins the check to the closing steps
 * of a sign-in.
 */
#include "auth/otp_sign_in_controller.h"

#include "account/current_user_controller.h"
#include "auth/auth_services.h"
#include "auth/on_signed_in_mixin.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "desktop/app_router.h"

#include <QRegularExpression>

bool OtpSignInController::busy() const {
  return containPendingKeys(
      {QStringLiteral("login"), QStringLiteral("getOrganizations"),
       QStringLiteral("getSharableLink"), QStringLiteral("getProfile"),
       QStringLiteral("confirmEmail"), QStringLiteral("requestSignInOtpPendingId"),
       QStringLiteral("verifyOtpCodePendingId"), QStringLiteral("requestSignInLinkPendingId")});
}

void OtpSignInController::initCode(const QString& token) {
  token_ = token;
  emit codeAccessTokenChanged();
}

void OtpSignInController::verifyCode(const QString& code, const std::function<void()>& onFailure,
                                     const std::function<void()>& onSuccess) {
  // One verification at a time: a code that arrives while one is checked is not sent.
  if (token_.isEmpty() || containPendingKey(QStringLiteral("verifyOtpCodePendingId"))) return;
  auto useCase = AuthServices::current().container().get<VerifyOtpCodeUseCase>();
  launchUseCase<void, VerifyOtpCodeParams>(useCase, VerifyOtpCodeParams{code, token_},
                                           {QStringLiteral("verifyOtpCodePendingId")},
                                           [onFailure, onSuccess](const Either<void>& result) {
                                             // A failed check leaves token_ as it is, so another
                                             // code can be tried without a new request.
                                             if (result) {
                                               if (onSuccess) onSuccess();
                                             } else if (onFailure) {
                                               onFailure();
                                             }
                                           });
}

void OtpSignInController::resendCode(const QString& domainName, const QString& identifier) {
  auto useCase = AuthServices::current().container().get<RequestOtpCodeUseCase>();
  launchUseCase<OtpRequestEntity, RequestOtpCodeParams>(
      useCase,
      RequestOtpCodeParams{
          identifier, domainName.isEmpty() ? std::nullopt : std::optional<QString>(domainName)},
      {QStringLiteral("requestSignInOtpPendingId")},
      [this, identifier](const Either<OtpRequestEntity>& result) {
        // After a failed request the old token stays, and a code from the earlier mail is still
        // sent with it.
        if (!result) return;
        // The new mail's sign-in link is checked with the new request's token.
        currentUserController().rememberSignInLink(identifier, result->otpAccessToken);
        initCode(result->otpAccessToken);
      });
}

void OtpSignInController::onVerify(const QString& code) {
  // The length is that of the text as given, separators included, so filterCode has to run before:
  // "123-45" has six characters but only five digits.
  if (code.size() < 6) return;
  verifyCode(
      code, [] { AppRouter::showSnackBar(QStringLiteral("no_organization_found"), true); },
      [] { OnSignedInMixin::onUserSignedIn(); });
}

QString OtpSignInController::filterCode(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[\\s-]"));
  QString out = text;
  out.remove(separators);
  return out;
}

QString OtpSignInController::resendArgument(bool running, int seconds) {
  QString argument = QStringLiteral("try again ");
  // The seconds are padded to two places: 7 gives "try again (07)". Once the countdown stops the
  // result is "try again " with its trailing space.
  if (running) argument += '(' + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')) + ')';
  return argument;
}

#include "moc_otp_sign_in_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
