#pragma once
// The three password pages' controllers: ask for a reset e-mail, set a password from the reset
// link, change the password of the signed-in member. The two that set a password share the
// three password rules.
#include <QtQml/qqmlregistration.h>
#include "ui_kit/controllers/base/base_getx_controller.h"

struct PasswordCriteria {
  bool length = false;     // at least 8 characters
  bool digit = false;      // an ASCII digit
  bool mixedCase = false;  // an ASCII capital and an ASCII small letter
  static PasswordCriteria of(const QString& text);
};

class ForgotPasswordController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool sent READ sent NOTIFY sentChanged)
  Q_PROPERTY(QString emailText READ emailText NOTIFY emailChanged)
  Q_PROPERTY(QString emailError READ emailError NOTIFY emailChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY pendingIdsChanged)
public:
  using BaseGetXController::BaseGetXController;
  bool sent() const { return sent_; }
  QString emailText() const { return email_; }
  QString emailError() const { return emailError_; }
  bool busy() const { return containPendingKey(QStringLiteral("resetPassword")); }

  Q_INVOKABLE void setEmail(const QString& email);
  Q_INVOKABLE void onEmailChanged(const QString& text);
  Q_INVOKABLE bool validateFields();
  void sendEmail(const std::function<void()>& onSent);
  // The page's "send_email" button and resend line: the countdown starts after a sent e-mail.
  Q_INVOKABLE void send();
  // "open_email_app": the mail program, else the web mail in the browser.
  Q_INVOKABLE void openEmailApp();

signals:
  void sentChanged();
  void emailChanged();

private:
  bool sent_ = false;
  QString email_;
  QString emailError_;
};

// What both password-setting pages share: the fields and the criteria flags.
class PasswordFormController : public BaseGetXController {
  Q_OBJECT
  Q_PROPERTY(bool criteria1 READ criteria1 NOTIFY criteriaChanged)
  Q_PROPERTY(bool criteria2 READ criteria2 NOTIFY criteriaChanged)
  Q_PROPERTY(bool criteria3 READ criteria3 NOTIFY criteriaChanged)
  Q_PROPERTY(QString newPassword READ newPassword NOTIFY fieldsChanged)
  Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY fieldsChanged)
  Q_PROPERTY(QString repeatPassword READ repeatPassword NOTIFY fieldsChanged)
  Q_PROPERTY(QString repeatError READ repeatError NOTIFY fieldsChanged)
public:
  using BaseGetXController::BaseGetXController;
  bool criteria1() const { return c1_; }
  bool criteria2() const { return c2_; }
  bool criteria3() const { return c3_; }
  QString newPassword() const { return newPassword_; }
  QString newPasswordError() const { return newPasswordError_; }
  QString repeatPassword() const { return repeat_; }
  QString repeatError() const { return repeatError_; }

  Q_INVOKABLE void setNewPassword(const QString& text);
  Q_INVOKABLE void setRepeatPassword(const QString& text);
  Q_INVOKABLE void checkPasswordCriteria();
  void refreshCriteria1(bool v);
  void refreshCriteria2(bool v);
  void refreshCriteria3(bool v);

signals:
  void criteriaChanged();
  void fieldsChanged();

protected:
  // The rules in order, then the repeat; the first failure puts its key on its field.
  bool validateNewPassword();

  QString newPassword_;
  QString newPasswordError_;
  QString repeat_;
  QString repeatError_;
  bool c1_ = false, c2_ = false, c3_ = false;
};

class ResetPasswordController : public PasswordFormController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool done READ done NOTIFY doneChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY pendingIdsChanged)
public:
  using PasswordFormController::PasswordFormController;
  bool done() const { return done_; }
  bool busy() const { return containPendingKey(QStringLiteral("resetPassword")); }
  Q_INVOKABLE bool validateFields() { return validateNewPassword(); }
  void resetPassword(const std::function<void()>& onDone, const QString& token);
  Q_INVOKABLE void submit(const QString& token) { resetPassword({}, token); }
  Q_INVOKABLE void resetItems();

signals:
  void doneChanged();

private:
  bool done_ = false;
};

class CreateNewPasswordController : public PasswordFormController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString currentPassword READ currentPassword NOTIFY fieldsChanged)
  Q_PROPERTY(QString currentPasswordError READ currentPasswordError NOTIFY fieldsChanged)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY fieldsChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY pendingIdsChanged)
  // The signed-in member's e-mail address, for the forgot-password link; empty without a member.
  Q_PROPERTY(QString memberEmail READ memberEmail CONSTANT)
public:
  explicit CreateNewPasswordController(QObject* parent = nullptr);
  static QString memberEmail();
  QString currentPassword() const { return current_; }
  QString currentPasswordError() const { return currentError_; }
  bool busy() const {
    return containPendingKeys(
        {QStringLiteral("changePassword"), QStringLiteral("resetPasswordConfirm")});
  }
  Q_INVOKABLE void setCurrentPassword(const QString& text);
  bool canSubmit() const;
  Q_INVOKABLE bool validateFields();
  void changePassword(const std::function<void()>& onFailure,
                      const std::function<void()>& onSuccess);
  Q_INVOKABLE void submit();

private:
  QString current_;
  QString currentError_;
};
