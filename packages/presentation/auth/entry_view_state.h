#pragma once
// The entry view's shared state that the signed-out screens read and write: the 30-second resend
// countdown, whether the terms were accepted, the sign-in kind chosen last, the biometric
// prompt flag and the language.
#include <QObject>
#include <QTimer>
#include <optional>

class EntryViewState : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasCountdown READ hasCountdown NOTIFY countdownChanged)
  Q_PROPERTY(int countdown READ countdownValue NOTIFY countdownChanged)
  Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY termsAcceptedChanged)
  Q_PROPERTY(QString pendingSignInKind READ pendingSignInKind NOTIFY pendingSignInKindChanged)
  Q_PROPERTY(QString languageCode READ languageCode NOTIFY languageChanged)
public:
  static EntryViewState& instance();

  std::optional<int> countdown() const { return countdown_; }
  bool hasCountdown() const { return countdown_.has_value(); }
  int countdownValue() const { return countdown_.value_or(0); }
  bool isCountdownRunning() const { return timer_.isActive(); }
  // Nothing while a countdown runs; otherwise empties the value and ticks every second:
  // 29, 28, ... 1, then 0, which stops the timer and empties the value at once.
  Q_INVOKABLE void startCountDownTimer();
  // Tests shorten the second.
  void setTickInterval(int ms) { timer_.setInterval(ms); }
  void stopCountDownTimer();

  // Loaded once; setOnboarding stores acceptance for the next start without changing this value.
  bool termsAccepted() const { return termsAccepted_; }
  Q_INVOKABLE void setOnboarding();
  void reloadSettings();

  QString pendingSignInKind() const { return pendingSignInKind_; }
  void setPendingSignInKind(const QString& kind);

  bool biometricPromptRequired() const { return biometricPromptRequired_; }
  void setBiometricPromptRequired(bool value) { biometricPromptRequired_ = value; }

  QString languageCode() const;
  Q_INVOKABLE void changeLanguageApp(const QString& code);

signals:
  void countdownChanged();
  void termsAcceptedChanged();
  void pendingSignInKindChanged();
  void languageChanged();

private:
  EntryViewState();
  QTimer timer_;
  int ticks_ = 0;
  std::optional<int> countdown_;
  bool termsAccepted_ = false;
  QString pendingSignInKind_;
  bool biometricPromptRequired_ = true;
};
