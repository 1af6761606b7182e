#pragma once
// The one-time-code page's controller: holds the code access token of the last code request,
// verifies a typed code with it and asks for a new code.
#include <QtQml/qqmlregistration.h>
#include "ui_kit/controllers/base/base_getx_controller.h"

class OtpSignInController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString codeAccessToken READ codeAccessToken NOTIFY codeAccessTokenChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY pendingIdsChanged)
public:
  using BaseGetXController::BaseGetXController;

  QString codeAccessToken() const { return token_; }
  bool busy() const;

  Q_INVOKABLE void initCode(const QString& token);
  void verifyCode(const QString& code, const std::function<void()>& onFailure,
                  const std::function<void()>& onSuccess);
  Q_INVOKABLE void resendCode(const QString& domainName, const QString& identifier);

  // Page handlers. `onVerify` ignores codes shorter than six characters.
  Q_INVOKABLE void onVerify(const QString& code);
  // Removes white space and hyphens, so a pasted "123-456" or "123 456" fills the six cells.
  Q_INVOKABLE static QString filterCode(const QString& text);
  // The resend line's argument: "try again " plus "(NN)" while the countdown runs.
  Q_INVOKABLE static QString resendArgument(bool running, int seconds);

signals:
  void codeAccessTokenChanged();

private:
  QString token_;
};
