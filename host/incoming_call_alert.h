#pragma once
// "tarvo/incoming_call": the ringing call's popup with accept-with-video, accept-with-audio,
// decline and close, and a looping ringtone while it is up.
#include "floating_alert.h"

struct IncomingCallPopup {
  QString callId;
  QString title;
  QString subtitle;
  QString initials;
  QColor color;
  std::optional<QUrl> photoUrl;
  QString acceptVideo;
  QString acceptAudio;
  QString decline;
  QString close;

  // Nullopt without a text "callId"; wrong types and missing keys take their defaults.
  static std::optional<IncomingCallPopup> fromArguments(const QVariantMap& arguments);
  // What the view binds to.
  QVariantMap toViewMap() const;
};

class IncomingCallAlert : public FloatingAlert {
  Q_OBJECT
public:
  static IncomingCallAlert& shared();
  explicit IncomingCallAlert(QObject* parent = nullptr);

protected:
  std::optional<QVariantMap> readPopup(const QVariantMap& arguments) const override;
  NotificationText notificationText(const QVariantMap& popup) const override;
};
