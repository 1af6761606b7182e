/*
 * Handles the fields, checks and requests for asking a reset e-mail, setting a password from a
 * link and changing a known one. The password setters store the text, drop that field's error and,
 * for the new password, refresh three criteria flags; validation later reads those flags, not the
 * text. A request is launched only after validation passes, and its result arrives in a callback
 * that updates the page's state or calls the functions handed in. Failed checks put message keys
 * in the error fields, not finished text.
 */
#include "auth/password_controllers.h"

#include "account/current_user_controller.h"
#include "account/main_entry_app_controller.h"
#include "account_domain/usecases/current_user_usecases.h"
#include "auth/auth_services.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/deployment_settings.h"
#include "desktop/app_router.h"
#include "ui_kit/constants/app_regex.h"

#include <QRegularExpression>

// The three rules are judged apart from each other: "abcdefg1" meets length and digit but has no
// capital, so mixedCase is false. A letter outside A-Z and a-z, such as "É", counts for the length
// only.
PasswordCriteria PasswordCriteria::of(const QString& text) {
  static const QRegularExpression upper(QStringLiteral("[A-Z]"));
  static const QRegularExpression lower(QStringLiteral("[a-z]"));
  PasswordCriteria c;
  c.length = text.size() >= 8;
  c.digit = AppRegex::hasNumbers().match(text).hasMatch();
  c.mixedCase = upper.match(text).hasMatch() && lower.match(text).hasMatch();
  return c;
}

// ----- forgot password

void ForgotPasswordController::setEmail(const QString& email) {
  // A null string means no address was given and keeps the present text; an empty string that is
  // not null still replaces it.
  if (email.isNull()) return;
  email_ = email;
  emit emailChanged();
}

void ForgotPasswordController::onEmailChanged(const QString& text) {
  email_ = text;
  emailError_.clear();
  emit emailChanged();
}

bool ForgotPasswordController::validateFields() {
  bool ok = true;
  if (email_.isEmpty()) {
    emailError_ = QStringLiteral("field_required");
    ok = false;
  } else if (!AppRegex::emailValidation().match(email_).hasMatch()) {
    emailError_ = QStringLiteral("invalid_email");
    ok = false;
  }
  // The address and its error share this signal, so it is sent whatever the outcome.
  emit emailChanged();
  return ok;
}

void ForgotPasswordController::sendEmail(const std::function<void()>& onSent) {
  if (!validateFields()) return;
  auto useCase = AuthServices::current().container().get<ResetPasswordUseCase>();
  launchUseCase<QString, QString>(useCase, email_, {QStringLiteral("resetPassword")},
                                  [this, onSent](const Either<QString>& result) {
                                    // A failed resend does not reset sent_, so a page that already
                                    // reached the sent state stays there, and `onSent` does not
                                    // run.
                                    if (!result) return;
                                    sent_ = true;
                                    emit sentChanged();
                                    if (onSent) onSent();
                                  });
}

void ForgotPasswordController::send() {
  sendEmail([] { mainEntryAppController().startCountDownTimer(); });
}

void ForgotPasswordController::openEmailApp() {
  auto& services = AuthServices::current();
  if (!services.openExternal) return;
  if (!services.openExternal(QUrl(QStringLiteral("mailto:"))))
    services.openExternal(QUrl(DeploymentSettings::current().webMailAddress));
}

// ----- shared password form

void PasswordFormController::setNewPassword(const QString& text) {
  newPassword_ = text;
  newPasswordError_.clear();
  emit fieldsChanged();
  checkPasswordCriteria();
}

void PasswordFormController::setRepeatPassword(const QString& text) {
  repeat_ = text;
  repeatError_.clear();
  emit fieldsChanged();
}

void PasswordFormController::checkPasswordCriteria() {
  if (newPassword_.isEmpty()) return;
  const auto c = PasswordCriteria::of(newPassword_);
  refreshCriteria1(c.length);
  refreshCriteria2(c.digit);
  refreshCriteria3(c.mixedCase);
}

void PasswordFormController::refreshCriteria1(bool v) {
  c1_ = v;
  emit criteriaChanged();
}
void PasswordFormController::refreshCriteria2(bool v) {
  c2_ = v;
  emit criteriaChanged();
}
void PasswordFormController::refreshCriteria3(bool v) {
  c3_ = v;
  emit criteriaChanged();
}

// The chain stops at the first broken rule, so one call reports one key: "abcdefg1" gives
// "password_validation_3" even when the repeat differs too. The repeat is compared only once the
// three flags hold, and its error goes to the repeat field instead of the new password's.
bool PasswordFormController::validateNewPassword() {
  QString* field = &newPasswordError_;
  QString key;
  if (!c1_)
    key = QStringLiteral("password_validation_1");
  else if (!c2_)
    key = QStringLiteral("password_validation_2");
  else if (!c3_)
    key = QStringLiteral("password_validation_3");
  else if (newPassword_ != repeat_) {
    key = QStringLiteral("passwords_not_matching");
    field = &repeatError_;
  }
  if (key.isEmpty()) return true;
  *field = key;
  emit fieldsChanged();
  return false;
}

// ----- reset from the link

void ResetPasswordController::resetPassword(const std::function<void()>& onDone,
                                            const QString& token) {
  if (!validateFields()) return;
  auto useCase = AuthServices::current().container().get<ResetPasswordConfirmUseCase>();
  launchUseCase<void, ResetPasswordConfirmParams>(
      useCase, ResetPasswordConfirmParams{repeat_, newPassword_, token},
      {QStringLiteral("resetPassword")}, [this, onDone](const Either<void>& result) {
        if (!result) return;
        // `onDone` runs while done() is still false, and it must not destroy this controller,
        // because the next lines write to it.
        if (onDone) onDone();
        done_ = true;
        emit doneChanged();
      });
}

void ResetPasswordController::resetItems() {
  newPassword_.clear();
  repeat_.clear();
  emit fieldsChanged();
}

// ----- change while signed in

CreateNewPasswordController::CreateNewPasswordController(QObject* parent)
    : PasswordFormController(parent) {
  // canSubmit reads the criteria flags but is announced by fieldsChanged. setNewPassword sends
  // fieldsChanged before it refreshes the flags, so without this link QML would keep the value
  // worked out from the old ones.
  connect(this, &PasswordFormController::criteriaChanged, this,
          &PasswordFormController::fieldsChanged);
}

void CreateNewPasswordController::setCurrentPassword(const QString& text) {
  current_ = text;
  currentError_.clear();
  emit fieldsChanged();
  checkPasswordCriteria();
}

QString CreateNewPasswordController::memberEmail() { return currentUserController().email(); }

// Stricter than a look at the flags alone: both password fields must be filled and the repeat must
// match before the page may submit.
bool CreateNewPasswordController::canSubmit() const {
  return !newPassword_.isEmpty() && newPassword_ == repeat_ && c1_ && c2_ && c3_ &&
         !current_.isEmpty();
}

bool CreateNewPasswordController::validateFields() {
  if (current_.isEmpty()) {
    currentError_ = QStringLiteral("field_required");
    emit fieldsChanged();
  }
  // Runs even when the current password is empty, so both fields can show their errors after one
  // attempt. That is why the return tests current_ again.
  const bool newOk = validateNewPassword();
  return newOk && !current_.isEmpty();
}

void CreateNewPasswordController::changePassword(const std::function<void()>& onFailure,
                                                 const std::function<void()>& onSuccess) {
  // A refused form calls neither `onFailure` nor `onSuccess`; the error keys on the fields are the
  // only sign.
  if (!validateFields()) return;
  auto useCase = AuthServices::current().container().get<ChangePasswordUseCase>();
  launchUseCaseNoReturn<ChangePasswordParams>(
      useCase, ChangePasswordParams{current_, newPassword_, repeat_},
      {QStringLiteral("changePassword")}, [onFailure, onSuccess](const Either<void>& result) {
        if (result) {
          if (onSuccess) onSuccess();
        } else if (onFailure) {
          onFailure();
        }
      });
}

void CreateNewPasswordController::submit() {
  changePassword([] { AppRouter::showSnackBar(QStringLiteral("error_reset_pass"), true); },
                 [] {
                   // The page is left only after a successful change; a failure shows the message
                   // and keeps what was typed.
                   if (auto& back = AuthServices::current().back) back();
                 });
}

#include "moc_password_controllers.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
