#pragma once
// The biometric gate in front of mini-apps, the device check it runs, and the security sheet's
// toggles. A member who switched biometric sign-in on confirms with a finger before a mini-app
// opens from the launcher: always after a start of the program and after every sign-out (the
// main entry controller's prompt-required flag), and whenever the member's token identifier does
// not confirm them. The check goes to the container's `BiometricDevice` (the fingerprint daemon);
// the prompt is a sheet of ours that asks for a finger and can be cancelled.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <functional>
#include <memory>

class BiometricDevice;

class BiometricSignInMixin {
public:
  // Runs `action` when the gate lets the member through; nothing else is shown beyond what the
  // device check shows.
  static void checkBiometrics(std::function<void()> action);
  // The device check; `callback(authenticated, cancelled)` is not called at all when the device
  // cannot check, has no finger enrolled, has no reader or fails otherwise.
  static void checkDeviceBiometrics(std::function<void(bool, bool)> callback);
  // The device the checks ask (the container's).
  static std::shared_ptr<BiometricDevice> device();
  // The prompt sheet's route while it is up.
  static constexpr const char* kPromptRoute = "biometricPrompt";
  static constexpr const char* kPromptSheet = "qrc:/Tarvo/Auth/BiometricPromptSheet.qml";
};

// The security sheet: the standard sign-in (always on, not changeable) and biometric sign-in,
// which starts off every time the sheet opens, whatever is stored.
class BiometricsToggleController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  // Each row as the kit's toggle list takes it: {"type", "value", "enabled"}.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  // False once the device answered that it has no reader to check with (or no biometric service
  // at all); the sheet then says so.
  Q_PROPERTY(bool biometricsAvailable READ biometricsAvailable NOTIFY deviceAnswered)
public:
  using BaseGetXController::BaseGetXController;
  QVariantList rows() const { return rows_; }
  bool biometricsAvailable() const { return biometricsAvailable_; }

  Q_INVOKABLE void initSettings();
  // Stores the switch for the current member, then runs `callback`.
  void setBiometricPreference(bool value, std::function<void()> callback);
  // A tap on a row (`toggle` as the list reports it; only the biometric row is changeable):
  // stores the new value, then runs the device check; a member let through is stored as the
  // device's biometric member, otherwise the row goes back to what it was (the stored switch
  // stays as written).
  Q_INVOKABLE void handleToggle(bool value, const QVariantMap& toggle);

signals:
  void rowsChanged();
  void deviceAnswered();

private:
  QCoro::Task<void> askDevice();
  void setRow(int row, bool value);
  QVariantList rows_;
  bool biometricsAvailable_ = true;
};
