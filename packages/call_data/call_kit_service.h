#pragma once
// The calls area's one facade over the system's call interface. This desktop has none: ringing
// there is unsupported, so every operation keeps to its own bookkeeping (no call is ever held,
// the event streams never emit) and callers use the facade the same way everywhere.
#include "common/stream.h"

#include <QSet>
#include <QString>
#include <optional>

struct CallKitEvent {
  enum class Kind { ended, muteToggled };
  Kind kind = Kind::ended;
  QString callId;
  bool muted = false;
};

struct CallKitRecentsRequest {
  QString conversationId;
  QString title;
  bool video = false;
};

class CallKitService {
public:
  // The process's one instance, made when the calls area is initialised.
  static CallKitService& instance();

  bool showIncoming(const QString& callId, const QString& conversationId, const QString& title,
                    bool video);
  void showActive(const QString& callId, const QString& conversationId, const QString& title,
                  bool video);
  void setConnected(const QString& callId);
  void setMuted(const QString& callId, bool muted);
  void end(const QString& callId);
  void endRinging(const QString& callId);
  std::optional<QString> answeredCall() const { return std::nullopt; }
  std::optional<CallKitRecentsRequest> takeRecentsCall() { return std::nullopt; }
  // Translates the seven labels into the current language and stores them as JSON under
  // "call_kit_labels"; a failure is logged, never raised.
  void saveLabels();

  const QSet<QString>& heldIds() const { return heldIds_; }
  // Label keys in stored order with their current texts.
  QList<std::pair<QString, QString>> labels() const;

  StreamController<CallKitEvent> events;
  StreamController<CallKitRecentsRequest> recentsCallRequests;

private:
  CallKitService() = default;
  static bool isRingingSupported() { return false; }

  QSet<QString> heldIds_;
  QList<std::pair<QString, QString>> labels_;
};
