#pragma once
// The biometric check through the fingerprint daemon (fprintd, "net.reactivated.Fprint" on the
// system bus): the manager's default device is the reader; a check claims it for the member who
// runs the program, verifies any enrolled finger, and stops and releases it again, whatever the
// outcome. The daemon keeps no count of failed attempts, so this side does: after
// `kMismatchesBeforeLockout` mismatches in a row the check refuses, as "locked out", for
// `kLockoutMs`; a match starts the count again.
#include "auth_domain/repositories/biometric_device.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>
#include <optional>

class FprintdBiometricDevice : public QObject, public BiometricDevice {
  Q_OBJECT
public:
  static constexpr int kMismatchesBeforeLockout = 5;
  static constexpr qint64 kLockoutMs = 30'000;

  // `bus`: the system bus in the program, a private one in tests. `clock`: milliseconds of a
  // steady clock (the lock-out's end).
  explicit FprintdBiometricDevice(QDBusConnection bus, std::function<qint64()> clock = {});

  QCoro::Task<bool> canCheckBiometrics() override;
  QCoro::Task<bool> isDeviceSupported() override;
  QCoro::Task<QList<BiometricKind>> getAvailableBiometrics() override;
  QCoro::Task<std::expected<bool, BiometricError>> authenticate(
      std::function<void()> onWaiting = {}) override;
  void cancel() override;

  bool isChecking() const { return checking_; }

signals:
  // A check under way has its outcome (the reader's verdict, an error, a cancellation).
  void checkEnded();

private slots:
  void onVerifyStatus(const QString& result, bool done);
  void onServiceGone();

private:
  struct DefaultDevice {
    bool serviceAnswered = false;  // false: no fingerprint service on this bus
    QString path;                  // empty: the service has no reader
    QString error;
  };
  QCoro::Task<DefaultDevice> defaultDevice();
  QCoro::Task<std::optional<QString>> call(QString path, QString method, QVariantList arguments);
  void listen(const QString& path, bool on);
  void end(std::expected<bool, BiometricError> outcome);
  std::expected<bool, BiometricError> counted(std::expected<bool, BiometricError> outcome);

  QDBusConnection bus_;
  std::function<qint64()> clock_;
  QDBusServiceWatcher watcher_;
  bool checking_ = false;
  std::optional<std::expected<bool, BiometricError>> outcome_;
  int mismatches_ = 0;
  qint64 lockedUntil_ = 0;
};
