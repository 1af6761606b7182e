#pragma once
// The biometric gate in front of mini-apps and the security popup's toggles. The biometric check
// sits behind an interface; this platform has none, so its form reports "unsupported": the
// biometric toggle is not offered and the gate lets the member through.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <functional>
#include <memory>

class BiometricAuthenticator {
public:
  enum class Outcome { success, failure, cancelled, lockedOut, noHardware, notEnrolled };
  virtual ~BiometricAuthenticator() = default;
  virtual bool isSupported() const = 0;
  virtual QCoro::Task<Outcome> authenticate(QString reasonKey) = 0;
  static std::shared_ptr<BiometricAuthenticator>& current();
};

class UnsupportedBiometricAuthenticator : public BiometricAuthenticator {
public:
  bool isSupported() const override { return false; }
  QCoro::Task<Outcome> authenticate(QString) override { co_return Outcome::noHardware; }
};

// The member's biometric switch, by member identifier (off when nothing is stored).
class BiometricPreferenceStore {
public:
  virtual ~BiometricPreferenceStore() = default;
  virtual bool enabled(const QString& memberId) = 0;
  virtual void setEnabled(const QString& memberId, bool on) = 0;
  static std::shared_ptr<BiometricPreferenceStore>& current();
};

class SettingsBiometricPreferenceStore : public BiometricPreferenceStore {
public:
  bool enabled(const QString& memberId) override;
  void setEnabled(const QString& memberId, bool on) override;
};

// Runs `action` when the gate lets the member through. Without a biometric service the switch
// cannot be on, so the action always runs.
void checkBiometrics(const QString& memberId, std::function<void()> action);

class BiometricsToggleController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  // Each row: {"type", "titleKey", "descriptionKey", "value", "changeable"}.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  Q_PROPERTY(QString memberId MEMBER memberId)
  // Whether this computer offers a biometric check at all; without one the sheet says so.
  Q_PROPERTY(bool biometricsSupported READ biometricsSupported CONSTANT)
public:
  using BaseGetXController::BaseGetXController;
  QVariantList rows() const { return rows_; }
  static bool biometricsSupported() { return BiometricAuthenticator::current()->isSupported(); }
  QString memberId;  // the signed-in member's identifier as text; empty when none

  Q_INVOKABLE void initSettings();
  // A tap on a changeable row: stores the switch, then asks the device. When the device check
  // does not pass, the row and the stored switch both go back to what they were.
  Q_INVOKABLE void handleToggle(bool value, int row);

signals:
  void rowsChanged();

private:
  QCoro::Task<void> toggle(bool value, int row);
  QVariantList rows_;
};
