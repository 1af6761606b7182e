#pragma once
// The device's biometric check as the sign-in gate asks it: whether the computer can check at
// all, which kinds the member has enrolled, and one check that waits for the member's finger.
// The platform's service answers behind it (on Linux the fingerprint daemon); the prompt the
// member sees is the program's own.
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <expected>
#include <functional>

enum class BiometricKind { strong, weak, face, fingerprint, iris };

// Why a check ended without a verdict on the finger.
struct BiometricError {
  enum class Kind {
    noHardware,  // no reader, or the reader went away during the check
    cancelled,   // the member (or the program) stopped the check
    lockedOut,   // too many mismatches in a row: the check refuses for a while
    other,       // anything else the service reported
  };
  Kind kind = Kind::other;
  QString text;  // the service's word for it, for the log
};

class BiometricDevice {
public:
  virtual ~BiometricDevice() = default;
  // Whether a biometric reader is there to check with.
  virtual QCoro::Task<bool> canCheckBiometrics() = 0;
  // Whether the system offers its biometric service at all, with or without a reader.
  virtual QCoro::Task<bool> isDeviceSupported() = 0;
  // The kinds the member has enrolled on this computer; empty when none.
  virtual QCoro::Task<QList<BiometricKind>> getAvailableBiometrics() = 0;
  // One check: waits for the member's finger, then answers true for a match and false for a
  // mismatch. `onWaiting` runs once the reader waits for the finger (a finger laid before that
  // is not read); not at all when the check fails before. One check at a time.
  virtual QCoro::Task<std::expected<bool, BiometricError>> authenticate(
      std::function<void()> onWaiting = {}) = 0;
  // Ends the check under way; it answers `cancelled`. Nothing when none runs.
  virtual void cancel() = 0;
};
