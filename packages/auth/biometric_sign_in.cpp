/*
 * Decides whether a member may pass to an action behind the biometric gate, and runs the finger
 * check for that gate and for the security sheet's switch. checkBiometrics reads the stored
 * switch, the pending flag and the member's token, and falls back to checkDeviceBiometrics where
 * they do not settle it. That check is a detached coroutine that asks the device, holds a sheet
 * over the wait and answers through a callback. The pending flag on the main entry controller
 * links one check to the next: a confirmed finger clears it, while a missing enrolment, a device
 * error or an exception sets it.
 */
#include "auth/biometric_sign_in.h"

#include "account/app_popup.h"
#include "account/current_user_controller.h"
#include "account/main_entry_app_controller.h"
#include "account_domain/usecases/settings_usecases.h"
#include "auth/auth_services.h"
#include "auth_domain/repositories/biometric_device.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "ui_kit/routing/app_popup.h"
#include "ui_kit/view/view_items/section_filter_type.h"

#include <QPointer>

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString outcomeText(const std::expected<bool, BiometricError>& outcome) {
  return outcome ? flag(*outcome) : outcome.error().text;
}

// Shows the prompt sheet until the check ends; the member closing it (its cancel button, a tap
// beside it) stops the check.
QCoro::Task<void> holdPromptSheet(std::shared_ptr<BiometricDevice> device,
                                  std::shared_ptr<bool> ended) {
  const QVariantMap frame{{"contentUrl", QString::fromLatin1(BiometricSignInMixin::kPromptSheet)},
                          {"contentProperties", QVariantMap{}},
                          {"enableDrag", false},
                          {"showCancelButton", false}};
  const QString sheetFrame = QString::fromLatin1(ui_kit::AppPopup::kSheetFrame);
  const QString route = QString::fromLatin1(BiometricSignInMixin::kPromptRoute);
  co_await AppRouter::showSheet(sheetFrame, frame, true, QColor(), route);
  // The wait above ends whoever closed the sheet; a false `ended` means the member did it while
  // the device was still checking.
  if (!*ended) device->cancel();
}

// The system's prompt, on this desktop the program's own sheet over the check: it asks for the
// finger once the reader waits for one.
QCoro::Task<std::expected<bool, BiometricError>> prompt(std::shared_ptr<BiometricDevice> device) {
  // Shared, because the sheet's coroutine is detached and may resume after this one has finished.
  auto ended = std::make_shared<bool>(false);
  // Named before the wait: g++ 12 destroys a temporary of a co_await's call twice.
  std::function<void()> showSheet = [device, ended] {
    // Without a navigation context no sheet is shown, and the check goes on without one.
    if (AppRouter::hasNavigationContext())
      detachLogged(holdPromptSheet(device, ended), "the biometric prompt");
  };
  auto outcome = co_await device->authenticate(showSheet);
  *ended = true;
  // Closed only after `ended` is set: closing resumes holdPromptSheet, which would otherwise
  // cancel a check that has already answered.
  AppRouter::close(QString::fromLatin1(BiometricSignInMixin::kPromptRoute));
  co_return outcome;
}

// While this is true, checkBiometrics does not ask the token first and goes straight to the device
// check.
void setPromptRequired(bool required) { mainEntryAppController().biometricCheckPending = required; }

QCoro::Task<void> runDeviceCheck(std::function<void(bool, bool)> callback) {
  auto device = BiometricSignInMixin::device();
  // Re-reads the switch, which also refreshes the member's observers; the answer is not needed.
  currentUserController().getBiometricEnabledUser();
  if (!device) co_return;
  // The second question is asked only when the first answers no. Two noes leave the pending flag
  // untouched.
  if (!co_await device->canCheckBiometrics() && !co_await device->isDeviceSupported()) co_return;
  const QList<BiometricKind> kinds = co_await device->getAvailableBiometrics();
  // Only a strong or face kind counts as enrolled. With neither, the popup carries an action that
  // opens the system settings, and the member has to start the check again afterwards.
  if (!kinds.contains(BiometricKind::strong) && !kinds.contains(BiometricKind::face)) {
    setPromptRequired(true);
    AppPopup::openMessagePopupWidget(
        QStringLiteral("not_found_biometrics"),
        [] {
          if (const auto& open = AuthServices::current().openSystemSettings) open();
        },
        QStringLiteral("biometrics_login"));
    co_return;
  }
  const std::expected<bool, BiometricError> outcome = co_await prompt(device);
  consoleLog(QStringLiteral("didAuthenticate in then ") + outcomeText(outcome));
  if (outcome) {
    // A false answer leaves the flag as it was: a refused finger neither demands the next prompt
    // nor lifts one already demanded.
    if (*outcome) setPromptRequired(false);
    consoleLog(QStringLiteral("didAuthenticate response ") + flag(*outcome));
    if (callback) callback(*outcome, false);
    co_return;
  }
  setPromptRequired(true);
  consoleLog(QStringLiteral("checkDeviceBiometrics exception ") + outcome.error().text);
  // A cancelled check reports (false, true) and a lockout (false, false), so the second argument
  // tells the member's own choice from a refusal.
  switch (outcome.error().kind) {
    case BiometricError::Kind::noHardware:
      AppPopup::openMessagePopupWidget(QStringLiteral("undefined_biometrics"), {},
                                       QStringLiteral("biometrics_login"));
      co_return;
    case BiometricError::Kind::cancelled:
      if (callback) callback(false, true);
      co_return;
    case BiometricError::Kind::lockedOut:
      AppPopup::openMessagePopupWidget(QStringLiteral("temporary_lockout_description"), {},
                                       QStringLiteral("temporary_lockout"));
      if (callback) callback(false, false);
      co_return;
    case BiometricError::Kind::other:
      co_return;
  }
}

QCoro::Task<void> deviceCheck(std::function<void(bool, bool)> callback) {
  try {
    co_await runDeviceCheck(std::move(callback));
  } catch (...) {
    // An exception is treated like a device error: with the switch on, the next checkBiometrics
    // asks for the finger before it looks at the token.
    setPromptRequired(true);
    consoleLog(QStringLiteral("checkDeviceBiometrics error ") +
               exceptionText(std::current_exception()) + QLatin1Char(' '));
  }
}

}  // namespace

std::shared_ptr<BiometricDevice> BiometricSignInMixin::device() {
  return AuthServices::current().container().get<BiometricDevice>();
}

void BiometricSignInMixin::checkDeviceBiometrics(std::function<void(bool, bool)> callback) {
  detachLogged(deviceCheck(std::move(callback)), "the biometric check");
}

void BiometricSignInMixin::checkBiometrics(std::function<void()> action) {
  // The action is moved into the callback and copied into the later ones, because this method can
  // return before the answers arrive.
  currentUserController().getBiometricEnabledUser([action = std::move(action)](bool enabled) {
    const bool promptRequired = mainEntryAppController().biometricCheckPending;
    consoleLog(QStringLiteral("checkBiometrics ") + flag(enabled) + QLatin1Char(' ') +
               flag(promptRequired));
    if (!enabled) {
      if (action) action();
      return;
    }
    // A finger alone is not enough: the device's biometric member must be this member.
    auto confirmed = [action](bool authenticated, bool) {
      // The cancelled argument is ignored here; without a confirmed finger the action is dropped,
      // whatever the reason.
      if (!authenticated) return;
      currentUserController().checkSecureToken([action](bool same) {
        if (same && action) action();
      });
    };
    // With the switch on there are three ways through. Flag true: finger, then token. Flag false
    // and token matching: the action runs with no prompt. Flag false and token not matching:
    // finger, then the token is asked again, and the action runs only if this second answer is
    // true.
    if (promptRequired) {
      checkDeviceBiometrics(confirmed);
      return;
    }
    currentUserController().checkSecureToken([action, confirmed](bool same) {
      if (same) {
        if (action) action();
        return;
      }
      checkDeviceBiometrics(confirmed);
    });
  });
}

void BiometricsToggleController::initSettings() {
  // The order matters: askDevice addresses the biometric row as index 1, while handleToggle looks
  // it up by type.
  rows_ = {
      QVariantMap{{"type", int(SectionFilterType::jwtLogin)}, {"value", true}, {"enabled", false}},
      QVariantMap{
          {"type", int(SectionFilterType::biometricLogin)}, {"value", false}, {"enabled", true}}};
  emit rowsChanged();
  detachLogged(askDevice(), "the security sheet's device question");
}

QCoro::Task<void> BiometricsToggleController::askDevice() {
  QPointer<BiometricsToggleController> self(this);
  auto device = BiometricSignInMixin::device();
  if (!device) co_return;
  const bool reader = co_await device->canCheckBiometrics();
  // The controller may have been destroyed during the wait, so no member is touched before this
  // test.
  if (!self) co_return;
  biometricsAvailable_ = reader;
  emit deviceAnswered();
  if (reader) co_return;
  // Without a reader (whether or not the fingerprint service runs) the switch could only lock
  // the member out of the mini-apps behind a popup about enrolling a finger, so it is offered
  // only to switch a stored one off.
  currentUserController().getBiometricEnabledUser([self](bool stored) {
    // The size test keeps index 1 valid, as the list is read only when the stored value arrives.
    if (!self || stored || self->rows_.size() < 2) return;
    auto row = self->rows_[1].toMap();
    row["enabled"] = false;
    self->rows_[1] = row;
    emit self->rowsChanged();
  });
}

void BiometricsToggleController::setBiometricPreference(bool value,
                                                        std::function<void()> callback) {
  const auto& member = currentUserController().currentUser();
  launchUseCaseNoEitherNoReturn<SetEnableBiometricsParams>(
      getUseCase<SetEnableBiometricsUseCase>(),
      {value, member ? QString::number(member->id) : QString()},
      {QStringLiteral("setBiometricPreference")}, std::move(callback));
}

void BiometricsToggleController::setRow(int row, bool value) {
  // A row outside the list is ignored, so an answer that comes late cannot write past its end:
  // with two rows, -1 and 2 change nothing.
  if (row < 0 || row >= rows_.size()) return;
  // toMap gives a copy, so the changed map has to be put back into the list.
  auto m = rows_[row].toMap();
  m["value"] = value;
  rows_[row] = m;
  emit rowsChanged();
}

void BiometricsToggleController::handleToggle(bool value, const QVariantMap& toggle) {
  const int type = toggle.value(QStringLiteral("type")).toInt();
  if (type != int(SectionFilterType::biometricLogin)) return;
  int row = 0;
  while (row < rows_.size() && rows_[row].toMap().value("type").toInt() != type) ++row;
  if (row == rows_.size()) return;
  const QVariantMap tapped = rows_[row].toMap();
  if (!tapped.value("enabled").toBool()) return;
  // Kept for the way back: a row showing false and tapped to true shows true at once, and a
  // refused check returns it to false.
  const bool before = tapped.value("value").toBool();
  setRow(row, value);
  QPointer<BiometricsToggleController> self(this);
  setBiometricPreference(value, [self, row, before] {
    BiometricSignInMixin::checkDeviceBiometrics([self, row, before](bool authenticated, bool) {
      if (authenticated) {
        // Needs no controller, so the token is set even if the sheet has gone; only putting the
        // row back depends on `self`.
        currentUserController().setSecureToken();
        return;
      }
      if (self) self->setRow(row, before);
    });
  });
}

#include "moc_biometric_sign_in.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
