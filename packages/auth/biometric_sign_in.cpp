#include "auth/biometric_sign_in.h"

#include "common/detached_task.h"
#include "common/logger.h"

#include <QPointer>
#include <QSettings>

std::shared_ptr<BiometricAuthenticator>& BiometricAuthenticator::current() {
  static std::shared_ptr<BiometricAuthenticator> authenticator =
      std::make_shared<UnsupportedBiometricAuthenticator>();
  return authenticator;
}

std::shared_ptr<BiometricPreferenceStore>& BiometricPreferenceStore::current() {
  static std::shared_ptr<BiometricPreferenceStore> store =
      std::make_shared<SettingsBiometricPreferenceStore>();
  return store;
}

bool SettingsBiometricPreferenceStore::enabled(const QString& memberId) {
  return QSettings().value(QStringLiteral("biometrics/") + memberId, false).toBool();
}

void SettingsBiometricPreferenceStore::setEnabled(const QString& memberId, bool on) {
  QSettings().setValue(QStringLiteral("biometrics/") + memberId, on);
}

void checkBiometrics(const QString& memberId, std::function<void()> action) {
  const bool supported = BiometricAuthenticator::current()->isSupported();
  const bool on = supported && BiometricPreferenceStore::current()->enabled(memberId);
  consoleLog(QStringLiteral("checkBiometrics ") + (on ? "true" : "false"));
  if (!on) {
    if (action) action();
    return;
  }
  auto authenticator = BiometricAuthenticator::current();
  [](std::shared_ptr<BiometricAuthenticator> a, std::function<void()> act) -> QCoro::Task<void> {
    const auto outcome = co_await a->authenticate(QStringLiteral("use_biometrics"));
    if (outcome == BiometricAuthenticator::Outcome::success && act) act();
  }(authenticator, std::move(action));
}

void BiometricsToggleController::initSettings() {
  rows_.clear();
  rows_ << QVariantMap{{"type", "jwtLogin"},
                       {"titleKey", "standard_login"},
                       {"descriptionKey", "common_auth"},
                       {"value", true},
                       {"changeable", false}};
  if (BiometricAuthenticator::current()->isSupported()) {
    // The row shows what is stored, so screen and stored switch agree from the start.
    rows_ << QVariantMap{{"type", "biometricLogin"},
                         {"titleKey", "biometrics_login"},
                         {"descriptionKey", "biometric_login"},
                         {"value", BiometricPreferenceStore::current()->enabled(memberId)},
                         {"changeable", true}};
  }
  emit rowsChanged();
}

void BiometricsToggleController::handleToggle(bool value, int row) {
  if (row < 0 || row >= rows_.size() || !rows_[row].toMap().value("changeable").toBool()) return;
  detachLogged(toggle(value, row), "biometrics toggle");
}

QCoro::Task<void> BiometricsToggleController::toggle(bool value, int row) {
  QPointer<BiometricsToggleController> self(this);
  auto store = BiometricPreferenceStore::current();
  const bool before = store->enabled(memberId);
  const QString member = memberId;
  auto setRow = [this](int r, bool v) {
    auto m = rows_[r].toMap();
    m["value"] = v;
    rows_[r] = m;
    emit rowsChanged();
  };
  setRow(row, value);
  addPendingIds({QStringLiteral("setBiometricPreference")});
  store->setEnabled(member, value);
  removePendingIds({QStringLiteral("setBiometricPreference")});
  const auto outcome =
      co_await BiometricAuthenticator::current()->authenticate(QStringLiteral("use_biometrics"));
  if (outcome == BiometricAuthenticator::Outcome::success) co_return;
  store->setEnabled(member, before);
  if (self && row < self->rows_.size()) setRow(row, before);
}

#include "moc_biometric_sign_in.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
