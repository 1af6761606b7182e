#pragma once
// "tarvo/office_knock": a colleague knocks at the member's room: a popup with the knocking hand,
// the knocker's avatar and two buttons, "Not now" (decline) and "Let in" (admit). No sound: the
// application plays its own knock.
#include "floating_alert.h"

struct OfficeKnockPopup {
  QString knockId;
  QString name;
  QString text;
  QString initials;
  QColor color;
  std::optional<QUrl> photoUrl;
  QString notNow;
  QString letIn;

  static std::optional<OfficeKnockPopup> fromArguments(const QVariantMap& arguments);
  QVariantMap toViewMap() const;
};

// The hand's swing at time t (seconds): k = |sin(4πp)| for the phase p = (t mod 1.4) / 1.4 below
// one half, else 0. The hand moves 6k pixels left and turns 8k degrees counter-clockwise.
double knockStrength(double seconds);

class OfficeKnockAlert : public FloatingAlert {
  Q_OBJECT
public:
  static OfficeKnockAlert& shared();
  explicit OfficeKnockAlert(QObject* parent = nullptr);

protected:
  std::optional<QVariantMap> readPopup(const QVariantMap& arguments) const override;
  NotificationText notificationText(const QVariantMap& popup) const override;
};
