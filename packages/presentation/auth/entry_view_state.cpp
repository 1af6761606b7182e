/*
 * Drives the resend countdown from a one-second timer, keeps terms acceptance and language in
 * QSettings, and signals changes to bound screens.
 */
#include "presentation/auth/entry_view_state.h"

#include "shared/localization/translations.h"

#include <QSettings>

EntryViewState& EntryViewState::instance() {
  // Created on first use and not deleted, so it takes no part in static destruction.
  static EntryViewState* controller = new EntryViewState();
  return *controller;
}

EntryViewState::EntryViewState() {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] {
    ++ticks_;
    // Tick 1 gives 29 and tick 29 gives 1. The 0 of tick 30 is emptied before the signal, so
    // listeners see no countdown instead of 0.
    countdown_ = 30 - ticks_;
    if (ticks_ >= 30) {
      timer_.stop();
      countdown_.reset();
    }
    emit countdownChanged();
  });
  reloadSettings();
  connect(&Translations::instance(), &Translations::tableChanged, this, &EntryViewState::languageChanged);
}

void EntryViewState::startCountDownTimer() {
  if (timer_.isActive()) return;
  ticks_ = 0;
  // hasCountdown stays false until the first tick, although the timer already runs.
  countdown_.reset();
  emit countdownChanged();
  timer_.start();
}

void EntryViewState::stopCountDownTimer() {
  timer_.stop();
  ticks_ = 0;
  countdown_.reset();
  emit countdownChanged();
}

void EntryViewState::setOnboarding() {
  QSettings().setValue(QStringLiteral("onboarding"), true);
}

void EntryViewState::reloadSettings() {
  termsAccepted_ = QSettings().value(QStringLiteral("onboarding"), false).toBool();
  emit termsAcceptedChanged();
}

void EntryViewState::setPendingSignInKind(const QString& kind) {
  pendingSignInKind_ = kind;
  emit pendingSignInKindChanged();
}

QString EntryViewState::languageCode() const { return Translations::instance().language(); }

void EntryViewState::changeLanguageApp(const QString& code) {
  // A code that changeLanguage turns down is not stored for the next start.
  if (Translations::instance().changeLanguage(code)) QSettings().setValue(QStringLiteral("language"), code);
}
