#pragma once
// The push-messaging and remote-configuration service as the push manager sees it. This platform
// has no push provider: `NoPushProvider` answers "no token" and delivers no message.
#include "common/stream.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

struct PushNotificationPart {
  std::optional<QString> title;
  std::optional<QString> body;
};

// A push message: the data map and, when the message shows a notification, its title and body.
struct PushMessage {
  QVariantMap data;
  std::optional<PushNotificationPart> notification;
};

class PushProvider {
public:
  virtual ~PushProvider() = default;
  virtual QCoro::Task<void> initialize() = 0;
  virtual QCoro::Task<void> fetchAndActivateRemoteConfig(
      std::chrono::seconds fetchTimeout, std::chrono::seconds minimumFetchInterval) = 0;
  // The device's push token; none when the platform has none.
  virtual QCoro::Task<std::optional<QString>> getToken() = 0;
  virtual Stream<QString> onTokenRefresh() = 0;
  virtual Stream<PushMessage> onMessage() = 0;
  // Messages whose notification the member clicked while the application was in the background.
  virtual Stream<PushMessage> onMessageOpenedApp() = 0;
  // The message whose notification launched the application, if any.
  virtual QCoro::Task<std::optional<PushMessage>> getInitialMessage() = 0;
  virtual QCoro::Task<void> requestPermission() = 0;
};

class NoPushProvider : public PushProvider {
public:
  QCoro::Task<void> initialize() override { co_return; }
  QCoro::Task<void> fetchAndActivateRemoteConfig(std::chrono::seconds,
                                                 std::chrono::seconds) override {
    co_return;
  }
  QCoro::Task<std::optional<QString>> getToken() override { co_return std::nullopt; }
  Stream<QString> onTokenRefresh() override { return tokens_.stream(); }
  Stream<PushMessage> onMessage() override { return messages_.stream(); }
  Stream<PushMessage> onMessageOpenedApp() override { return opened_.stream(); }
  QCoro::Task<std::optional<PushMessage>> getInitialMessage() override { co_return std::nullopt; }
  QCoro::Task<void> requestPermission() override { co_return; }

private:
  StreamController<QString> tokens_;
  StreamController<PushMessage> messages_;
  StreamController<PushMessage> opened_;
};
