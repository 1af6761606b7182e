#pragma once
// Taps on desktop message notifications, as conversation identifiers. The chat module's message
// alerts post each tap here; the desktop shell listens while it is shown.
#include <QObject>
#include <QString>

class MessageNotificationTaps : public QObject {
  Q_OBJECT
public:
  static MessageNotificationTaps& instance();
  using QObject::QObject;

signals:
  void tapped(const QString& conversationId);
};
