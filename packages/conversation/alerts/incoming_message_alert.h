#pragma once
// A new message in any of the member's conversations: a short sound while the application is in
// front, otherwise the conversation's one desktop notification. Each conversation alerts once per
// new sequence number; sounds are at least 1.5 s apart.
#include "common/domain_resources/injector.h"
#include "common/stream.h"
#include "conversation/alerts/message_sound.h"
#include "realtime/realtime_event.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

class IncomingMessageAlert {
public:
  explicit IncomingMessageAlert(ServiceLocator& locator,
                                std::unique_ptr<MessageSound> sound = nullptr);
  ~IncomingMessageAlert();
  IncomingMessageAlert(const IncomingMessageAlert&) = delete;
  IncomingMessageAlert& operator=(const IncomingMessageAlert&) = delete;

  // Starts (or restarts) listening to the realtime events.
  void start();
  // Stops listening and forgets the sequence numbers seen.
  void stop();
  bool running() const { return subscription_.active(); }
  // Messages handled to the end, whatever came of them (tests wait for this).
  int handled() const { return handled_; }

  static constexpr qint64 soundSpacingUs = 1'500'000;

private:
  void onEvent(const RealtimeEvent& event);
  QCoro::Task<void> incoming(QString conversationId, qint64 seq);
  QCoro::Task<void> decide(QString conversationId, qint64 seq);
  QCoro::Task<void> notify(QString conversationId);

  ServiceLocator& locator_;
  std::unique_ptr<MessageSound> sound_;
  Subscription subscription_;
  QHash<QString, qint64> highestSeq_;
  std::optional<QDateTime> lastSound_;
  int handled_ = 0;
  // Tasks still running when the alert goes away see this as gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
