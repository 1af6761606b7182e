/*
 * Checks the fingerprint of the user running the program through the fprintd daemon on D-Bus, and
 * answers whether a reader and enrolled fingers exist. Each query first asks the daemon for its
 * default reader. A check then claims that reader, listens for its verdict, starts verification,
 * waits, and stops and releases it again. The verdict, a cancel and the loss of the daemon all go
 * through end(), which keeps the first outcome and wakes the waiting coroutine. Mismatches are
 * counted across checks and lead to a timed lockout held in memory.
 */
#include "auth_data/biometrics/fprintd_biometric_device.h"

#include "common/logger.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QPointer>

namespace {
const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kManagerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString kManager = QStringLiteral("net.reactivated.Fprint.Manager");
const QString kDevice = QStringLiteral("net.reactivated.Fprint.Device");
// The daemon's own errors; any other error means the daemon itself did not answer.
const QString kDaemonErrors = QStringLiteral("net.reactivated.Fprint.Error.");
// Compared by its full name, because having no enrolled finger is a normal answer and not a
// failure worth logging.
const QString kNoEnrolledPrints = QStringLiteral("net.reactivated.Fprint.Error.NoEnrolledPrints");

// Milliseconds since the first call, from a timer that is started once. Only differences between
// readings have a meaning.
qint64 steadyMs() {
  static QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return started.elapsed();
}

BiometricError errorOf(BiometricError::Kind kind, QString text) { return {kind, std::move(text)}; }
}  // namespace

// An empty clock falls back to steadyMs. A supplied clock must count in milliseconds, since the
// lockout length is added to its readings.
FprintdBiometricDevice::FprintdBiometricDevice(QDBusConnection bus, std::function<qint64()> clock)
    : bus_(std::move(bus)),
      clock_(clock ? std::move(clock) : std::function<qint64()>(&steadyMs)),
      watcher_(kService, bus_, QDBusServiceWatcher::WatchForUnregistration) {
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &FprintdBiometricDevice::onServiceGone);
}

QCoro::Task<FprintdBiometricDevice::DefaultDevice> FprintdBiometricDevice::defaultDevice() {
  // The object may be destroyed while a coroutine is suspended, so self is tested after the waits
  // before any member is touched.
  QPointer<FprintdBiometricDevice> self(this);
  const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                          QStringLiteral("GetDefaultDevice"));
  QDBusPendingReply<QDBusObjectPath> reply = co_await bus_.asyncCall(ask);
  if (!self) co_return {};
  DefaultDevice device;
  if (reply.isError()) {
    // Tells a daemon without a usable reader from a daemon that is not there. An error named
    // net.reactivated.Fprint.Error.NoSuchDevice gives true with an empty path, while
    // org.freedesktop.DBus.Error.ServiceUnknown gives false.
    device.serviceAnswered = reply.error().name().startsWith(kDaemonErrors);
    device.error = reply.error().name();
    co_return device;
  }
  device.serviceAnswered = true;
  device.path = reply.value().path();
  co_return device;
}

// Gives nullopt on success and the D-Bus error name on failure, or "gone" if this object died
// meanwhile. Callers therefore test their own self before they trust the answer. The arguments are
// taken by value so that they live in the coroutine frame across the wait.
QCoro::Task<std::optional<QString>> FprintdBiometricDevice::call(QString path, QString method,
                                                                 QVariantList arguments) {
  QPointer<FprintdBiometricDevice> self(this);
  QDBusMessage message = QDBusMessage::createMethodCall(kService, path, kDevice, method);
  message.setArguments(arguments);
  const QDBusMessage answer = co_await bus_.asyncCall(message);
  if (!self) co_return QStringLiteral("gone");
  if (answer.type() == QDBusMessage::ErrorMessage) co_return answer.errorName();
  co_return std::nullopt;
}

QCoro::Task<bool> FprintdBiometricDevice::canCheckBiometrics() {
  QPointer<FprintdBiometricDevice> self(this);
  const DefaultDevice device = co_await defaultDevice();
  if (!self) co_return false;
  co_return !device.path.isEmpty();
}

// True even with no reader attached, as long as the daemon replied; canCheckBiometrics also needs
// a device path.
QCoro::Task<bool> FprintdBiometricDevice::isDeviceSupported() {
  QPointer<FprintdBiometricDevice> self(this);
  const DefaultDevice device = co_await defaultDevice();
  if (!self) co_return false;
  co_return device.serviceAnswered;
}

QCoro::Task<QList<BiometricKind>> FprintdBiometricDevice::getAvailableBiometrics() {
  QPointer<FprintdBiometricDevice> self(this);
  const DefaultDevice device = co_await defaultDevice();
  if (!self || device.path.isEmpty()) co_return {};
  QDBusMessage ask = QDBusMessage::createMethodCall(kService, device.path, kDevice,
                                                    QStringLiteral("ListEnrolledFingers"));
  // The empty name is the member who runs the program.
  ask << QString();
  QDBusPendingReply<QStringList> fingers = co_await bus_.asyncCall(ask);
  if (!self) co_return {};
  if (fingers.isError()) {
    if (fingers.error().name() != kNoEnrolledPrints)
      consoleLog(QStringLiteral("enrolled fingers unknown: ") + fingers.error().name());
    co_return {};
  }
  if (fingers.value().isEmpty()) co_return {};
  // A fingerprint reader is a strong biometric: it tells one finger from another.
  co_return {BiometricKind::fingerprint, BiometricKind::strong};
}

// Yields true for a match, false for a mismatch, and an error for everything else. onWaiting runs
// at most once, after verification has started and only if no outcome is known yet.
QCoro::Task<std::expected<bool, BiometricError>> FprintdBiometricDevice::authenticate(
    std::function<void()> onWaiting) {
  using Kind = BiometricError::Kind;
  // Refused before any state changes, so the check already running keeps its outcome and its
  // claim.
  if (checking_) co_return std::unexpected(errorOf(Kind::other, QStringLiteral("busy")));
  if (clock_() < lockedUntil_)
    co_return std::unexpected(errorOf(Kind::lockedOut, QStringLiteral("locked out")));
  QPointer<FprintdBiometricDevice> self(this);
  checking_ = true;
  // Drops the previous check's outcome. From here on a cancel or a lost daemon is recorded even
  // before the reader is claimed.
  outcome_.reset();
  const DefaultDevice device = co_await defaultDevice();
  if (!self) co_return std::unexpected(errorOf(Kind::other, QStringLiteral("gone")));
  if (device.path.isEmpty()) {
    // Every early return after this flag was set must clear it, or all later checks would be
    // answered "busy".
    checking_ = false;
    co_return std::unexpected(errorOf(Kind::noHardware, device.error));
  }
  // Named before the waits: g++ 12 cannot keep a braced list alive across a co_await.
  QVariantList forMember;
  forMember << QString();  // the member who runs the program
  QVariantList anyFinger;
  anyFinger << QStringLiteral("any");
  const QVariantList none;
  if (const auto refused = co_await call(device.path, QStringLiteral("Claim"), forMember);
      !self || refused) {
    if (!self) co_return std::unexpected(errorOf(Kind::other, QStringLiteral("gone")));
    checking_ = false;
    co_return std::unexpected(errorOf(Kind::other, *refused));
  }
  // Heard before the start, so no verdict can come before the listening.
  listen(device.path, true);
  const auto notStarted = co_await call(device.path, QStringLiteral("VerifyStart"), anyFinger);
  if (!self) co_return std::unexpected(errorOf(Kind::other, QStringLiteral("gone")));
  // A cancel or a lost daemon may have settled the check during the call, and that earlier outcome
  // stands.
  if (notStarted && !outcome_) end(std::unexpected(errorOf(Kind::other, *notStarted)));
  if (!outcome_) {
    if (onWaiting) onWaiting();
  }
  // Tested again because onWaiting may itself cancel. checkEnded would then already have been
  // emitted, and waiting for it now would never finish.
  if (!outcome_) {
    co_await qCoro(this, &FprintdBiometricDevice::checkEnded);
    if (!self) co_return std::unexpected(errorOf(Kind::other, QStringLiteral("gone")));
  }
  std::expected<bool, BiometricError> outcome = *outcome_;
  listen(device.path, false);
  // The reader goes back to the daemon whatever happened; a reader that is gone answers errors
  // here, which change nothing.
  if (!notStarted) co_await call(device.path, QStringLiteral("VerifyStop"), none);
  if (!self) co_return outcome;
  // Follows VerifyStop, and also runs when verification never started, because the claim was
  // already made.
  co_await call(device.path, QStringLiteral("Release"), none);
  if (!self) co_return outcome;
  // A reader taken away mid-check ends it with an unknown error, and the daemon forgets the
  // device some time later. Claiming it again tells at once: a removed reader cannot be opened.
  if (!outcome && outcome.error().kind == Kind::other) {
    const auto gone = co_await call(device.path, QStringLiteral("Claim"), forMember);
    if (!self) co_return outcome;
    if (gone) {
      // For example, a final "verify-unknown-error" arrives as Kind::other; if the new claim is
      // refused it becomes noHardware with the same text, otherwise it stays as it was.
      outcome = std::unexpected(errorOf(Kind::noHardware, outcome.error().text));
    } else {
      co_await call(device.path, QStringLiteral("Release"), none);
      if (!self) co_return outcome;
    }
  }
  // Cleared only after the last release, so a new check cannot claim the reader while this one
  // still holds it.
  checking_ = false;
  co_return counted(outcome);
}

// Errors such as a cancel leave the count as it is, and a match sets it back to zero.
std::expected<bool, BiometricError> FprintdBiometricDevice::counted(
    std::expected<bool, BiometricError> outcome) {
  if (!outcome) return outcome;
  if (*outcome) {
    mismatches_ = 0;
    return outcome;
  }
  // With a limit of 3, the first two mismatches return false and the third returns lockedOut.
  if (++mismatches_ < kMismatchesBeforeLockout) return outcome;
  mismatches_ = 0;
  // Checks are refused while the clock is below this value and allowed once it is reached. The
  // count restarts at zero, so a full set of tries follows.
  lockedUntil_ = clock_() + kLockoutMs;
  return std::unexpected(
      errorOf(BiometricError::Kind::lockedOut, QStringLiteral("too many mismatches")));
}

// Both branches must name the same service, path, interface, signal and slot, since a disconnect
// only removes an identical connection.
void FprintdBiometricDevice::listen(const QString& path, bool on) {
  const QString signal = QStringLiteral("VerifyStatus");
  const char* slot = SLOT(onVerifyStatus(QString, bool));
  if (on)
    bus_.connect(kService, path, kDevice, signal, this, slot);
  else
    bus_.disconnect(kService, path, kDevice, signal, this, slot);
}

// Does nothing when no check runs or its outcome is already set. The reader is not released here:
// authenticate() does that once it resumes.
void FprintdBiometricDevice::cancel() {
  if (!checking_ || outcome_) return;
  end(std::unexpected(errorOf(BiometricError::Kind::cancelled, QStringLiteral("cancelled"))));
}

void FprintdBiometricDevice::end(std::expected<bool, BiometricError> outcome) {
  if (outcome_) return;
  // Stored before the signal, because the coroutine woken by it reads outcome_.
  outcome_ = std::move(outcome);
  emit checkEnded();
}

// A match or mismatch ends the check whatever done says. "verify-swipe-too-short" with done false
// changes nothing, while an unlisted result with done true ends it as Kind::other.
void FprintdBiometricDevice::onVerifyStatus(const QString& result, bool done) {
  if (!checking_ || outcome_) return;
  using Kind = BiometricError::Kind;
  if (result == QLatin1String("verify-match")) return end(true);
  if (result == QLatin1String("verify-no-match")) return end(false);
  if (result == QLatin1String("verify-disconnected"))
    return end(std::unexpected(errorOf(Kind::noHardware, result)));
  // "verify-retry-scan", "verify-swipe-too-short", ...: the reader asks for the finger again
  // and goes on waiting; an unknown end is an error.
  if (done) end(std::unexpected(errorOf(Kind::other, result)));
}

// No verdict can come from a daemon that has left the bus, so without this the check would go on
// waiting.
void FprintdBiometricDevice::onServiceGone() {
  if (!checking_ || outcome_) return;
  end(std::unexpected(errorOf(BiometricError::Kind::noHardware, QStringLiteral("service gone"))));
}

#include "moc_fprintd_biometric_device.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
