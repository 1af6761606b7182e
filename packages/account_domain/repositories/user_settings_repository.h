#pragma once
// The member's local settings: language, introduction, biometric, tutorial and passkey flags.
// A member id is the member's numeric identifier as decimal text (empty when nobody is signed in).
#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

class UserSettingsRepository {
public:
  virtual ~UserSettingsRepository() = default;

  virtual QCoro::Task<QString> getLanguage() = 0;
  virtual QCoro::Task<void> setLanguage(QString isoCode, QString memberId) = 0;
  virtual QCoro::Task<bool> getAcceptedTerms() = 0;
  virtual QCoro::Task<void> setAcceptedTerms() = 0;
  virtual QCoro::Task<bool> getBiometricEnabled(QString memberId) = 0;
  virtual QCoro::Task<void> setBiometricEnabled(bool enabled, QString memberId) = 0;
  virtual QCoro::Task<bool> getTutorialPassed(std::optional<QString> memberId) = 0;
  virtual QCoro::Task<bool> getPasskeyRegistered(QString memberId) = 0;
  virtual QCoro::Task<void> setPasskeyRegistered(QString memberId) = 0;
  virtual QCoro::Task<bool> getPasskeyDismissed(QString memberId) = 0;
  virtual QCoro::Task<void> setPasskeyDismissed(QString memberId) = 0;
};
