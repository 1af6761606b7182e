/*
 * Turns realtime events into alerts: an event is parsed into a notice, checked against the highest
 * sequence number seen in its conversation, and then leads to a sound, a desktop notification or
 * nothing. The work after parsing runs in detached tasks that can outlast this object. Code that
 * touches members after a suspension therefore first checks a shared flag that the destructor
 * lowers.
 */
#include "conversation/alerts/incoming_message_alert.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "common/time/clock.h"
#include "conversation/alerts/desktop_message_notifications.h"
#include "conversation/calls/active_call.h"
#include "conversation/extensions/message_display.h"
#include "conversation/module/chat_lookups.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_lifecycle.h"
#include "desktop/desktop_notifications.h"
#include "realtime/realtime_usecases.h"

namespace {
// Only the conversation and the sequence number go to the log: never a text or a name.
QString noticeText(const std::optional<IncomingMessageNotice>& notice) {
  if (!notice) return QStringLiteral("null");
  return QStringLiteral("IncomingMessageNotice(conversationId: %1, messageSeq: %2)")
      .arg(notice->conversationId)
      .arg(notice->messageSeq);
}
}  // namespace

IncomingMessageAlert::IncomingMessageAlert(ServiceLocator& locator,
                                           std::unique_ptr<MessageSound> sound)
    : locator_(locator),
      sound_(sound ? std::move(sound) : std::make_unique<SystemMessageSound>()) {}

// Suspended tasks hold their own reference to this flag, so lowering it tells them that the
// members are gone.
IncomingMessageAlert::~IncomingMessageAlert() {
  *alive_ = false;
  stop();
}

void IncomingMessageAlert::start() {
  // Only warms the one shared initialisation of the notification service.
  detachLogged(DesktopNotifications::initialize(), "preparing desktop notifications");
  // Dropping the old subscription first keeps a restart from handling each event twice. The
  // sequence numbers seen are kept here; only stop() clears them.
  subscription_.cancel();
  const auto events = locator_.get<StreamRealtimeEventsUseCase>();
  subscription_ = events->call().listen([this](const RealtimeEvent& event) { onEvent(event); });
}

void IncomingMessageAlert::stop() {
  subscription_.cancel();
  highestSeq_.clear();
}

void IncomingMessageAlert::onEvent(const RealtimeEvent& event) {
  const auto parse = locator_.get<ParseIncomingMessageUseCase>();
  const std::optional<IncomingMessageNotice> notice = parse->call(event.body);
  consoleLog(QStringLiteral("StreamRealtimeEventsUseCase ") + noticeText(notice));
  if (!notice) return;
  detachLogged(incoming(notice->conversationId, notice->messageSeq), "a message alert");
}

QCoro::Task<void> IncomingMessageAlert::incoming(QString conversationId, qint64 seq) {
  // Copied before waiting, because alive_ itself disappears with the object while this copy lives
  // on in the coroutine.
  const std::shared_ptr<bool> alive = alive_;
  co_await decide(conversationId, seq);
  if (*alive) ++handled_;
}

QCoro::Task<void> IncomingMessageAlert::decide(QString conversationId, qint64 seq) {
  // An unknown conversation starts at 0, so a sequence number of 0 or less never alerts. After 7,
  // another 7 or a late 5 is dropped and 8 goes on.
  const qint64 seen = highestSeq_.value(conversationId, 0);
  if (seq <= seen) co_return;
  // Recorded before any wait, so a repeat arriving during the mute lookup is dropped. Messages
  // silenced further down count as seen too.
  highestSeq_.insert(conversationId, seq);

  const auto state = AppLifecycle::instance().state();
  // Comes before the open-conversation and call checks, so a conversation left open in the
  // background still notifies. The sound spacing does not apply to notifications.
  if (state != AppLifecycleState::resumed) {
    detachLogged(notify(conversationId), "a message notification");
    co_return;
  }
  if (MessagesController::openConversationId == conversationId) co_return;
  const ActiveCall& call = ActiveCall::instance();
  if (call.callPageShown() || call.current()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const bool muted = co_await isConversationMuted(locator_, conversationId);
  // The flag must be read before the members used below, as the lookup may have outlasted this
  // object.
  if (!*alive || muted) co_return;
  const QDateTime now = Clock::current().now();
  // The difference is in milliseconds and the limit in microseconds: 1499 ms gives 1,499,000 and
  // stays silent, 1500 ms plays.
  if (lastSound_ && lastSound_->msecsTo(now) * 1000 < soundSpacingUs) co_return;
  // Set before playing, so an attempt that fails also starts the spacing.
  lastSound_ = now;
  try {
    sound_->play();
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("message alert failed ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> IncomingMessageAlert::notify(QString conversationId) {
  // The process's container outlives this alert, which may be gone once the load answers.
  ServiceLocator& locator = locator_;
  const auto load = locator.get<GetConversationUseCase>();
  const GetConversationUseCaseParams params{conversationId};
  const Either<ConversationEntity> loaded = co_await load->call(params);
  // A failed load means no notification; the sequence number is already recorded, so the same
  // message is not tried again.
  if (!loaded) co_return;
  const ConversationEntity& conversation = loaded.value();
  if (!conversation.lastMessage) co_return;
  // The conversation just loaded knows best; the list may know of a change made here since.
  if (conversation.isMuted || co_await isConversationMuted(locator, conversationId)) co_return;
  const QString me = chatMemberId();
  const std::optional<QString> myId = me;
  QString body = MessageDisplay::previewText(*conversation.lastMessage, myId);
  const auto sender = MessageDisplay::previewSender(*conversation.lastMessage, myId);
  // Outside direct conversations the sender goes in front: "Ann" and "Hi" give "Ann: Hi". Without
  // a sender name the text stands alone.
  if (conversation.kind != ConversationKind::dm && sender && !sender->isEmpty())
    body = *sender + QStringLiteral(": ") + body;
  const QString title = chatDisplayTitle(conversation);
  co_await DesktopMessageNotifications::show(body, conversationId, title);
}
