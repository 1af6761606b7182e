/*
 * Keeps the live calls by conversation and answers whether the member can join one. start()
 * subscribes to the realtime streams before it seeds the map; events run through onEvent() into
 * put(), while seed() merges or replaces from the first page of calls. Changes to the map end in
 * touch(), which makes bindings read again. stop() raises generation_, by which a waiting seed
 * recognises that its answer is stale.
 */
#include "conversation/calls/live_calls.h"

#include "call_domain/usecases/call_usecases.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/calls/active_call.h"
#include "conversation/calls/calls_app_router.h"
#include "conversation/module/chat_lookups.h"
#include "desktop/app_router.h"
#include "realtime/realtime_usecases.h"

#include <QPointer>

LiveCalls::LiveCalls() {
  // A call started or ended here changes what is joinable.
  connect(&ActiveCall::instance(), &ActiveCall::changed, this, &LiveCalls::touch);
}

LiveCalls& LiveCalls::instance() {
  static auto* calls = new LiveCalls;
  return *calls;
}

LiveCalls* LiveCalls::create(QQmlEngine*, QJSEngine*) {
  // QML may otherwise take ownership of what create() returns and delete an object the C++ side
  // still uses.
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

ServiceLocator& LiveCalls::locator() const { return locator_ ? *locator_ : getIt(); }

void LiveCalls::touch() {
  ++revision_;
  emit changed();
}

void LiveCalls::start() {
  // Stopping first makes start() repeatable: old subscriptions end, and a seed still under way is
  // discarded.
  stop();
  ServiceLocator& l = locator();
  const auto events = l.get<StreamRealtimeEventsUseCase>();
  // Listening begins before the seed is requested, so a call that ends meanwhile is already in
  // endedSinceStart_ when the older page arrives.
  events_ = events->call().listen([this](const RealtimeEvent& event) { onEvent(event.body); });
  const auto reconnects = l.get<StreamRealtimeReconnectedUseCase>();
  reconnects_ = reconnects->call().listen(
      [this](const RealtimeReconnected&) { detachLogged(seed(true), "reseeding live calls"); });
  // Read while the connection was not up, the calls went out without the member's channel: once
  // the server follows it, they are read again.
  if (l.isRegistered<WhenSubscribedUseCase>())
    late_ =
        l.get<WhenSubscribedUseCase>()->late().listen([this](const RealtimeSubscribedLate& late) {
          if (late.personal) detachLogged(seed(true), "reseeding live calls once the channel came");
        });
  detachLogged(seed(false), "seeding live calls");
}

void LiveCalls::stop() {
  events_.cancel();
  reconnects_.cancel();
  late_.cancel();
  // Raised even when the map is empty, since a seed may be waiting with nothing stored yet.
  ++generation_;
  endedSinceStart_.clear();
  if (!byConversation_.isEmpty()) {
    byConversation_.clear();
    touch();
  }
}

void LiveCalls::onEvent(const Json& body) {
  ServiceLocator& l = locator();
  if (auto ringing = l.get<ParseCallRingingUseCase>()->call(body)) {
    // The register keys calls by conversation: a call without one takes the notice's.
    CallEntity call = ringing->call;
    if (call.conversationId.isEmpty()) call.conversationId = ringing->conversationId;
    put(call);
    return;
  }
  if (auto updated = l.get<ParseCallUpdatedUseCase>()->call(body)) put(*updated);
}

// Removes stale entries of this call, then stores it if live. If c1 moves from conversation A to
// B, A's entry is erased and B's written; if c1 ends, its entries go and its id is remembered.
void LiveCalls::put(const CallEntity& call) {
  const bool live = call.isLive();
  if (!live) endedSinceStart_.insert(call.id);
  bool changedAny = false;
  for (auto it = byConversation_.begin(); it != byConversation_.end();) {
    // A live call already under its own conversation is left in place, because the insert below
    // overwrites it.
    if (it->id == call.id && (!live || it.key() != call.conversationId)) {
      it = byConversation_.erase(it);
      changedAny = true;
    } else {
      ++it;
    }
  }
  if (live) {
    byConversation_.insert(call.conversationId, call);
    changedAny = true;
  }
  // An ended call that was not held changes nothing visible, so no signal goes out, though its id
  // was noted above.
  if (changedAny) touch();
}

QCoro::Task<void> LiveCalls::seed(bool replace) {
  // Taken before the first wait: after each co_await the object may be gone or restarted, so both
  // are checked before any member is touched.
  const int generation = generation_;
  QPointer<LiveCalls> self(this);
  // Calls are read once the server follows the member's channel, which carries their changes: a
  // change made between the two is then on the channel, and the merge below keeps it.
  if (locator().isRegistered<WhenSubscribedUseCase>()) {
    const auto subscribed = locator().get<WhenSubscribedUseCase>();
    co_await subscribed->personal();
    if (!self || generation != generation_) co_return;
  }
  const auto getCalls = locator().get<GetCallsUseCase>();
  const GetCallsUseCaseParams firstPage;
  const Either<CallsPageEntity> page = co_await getCalls->call(firstPage);
  // A stop (or a restart) since the request began makes its answer stale.
  if (!self || generation != generation_) co_return;
  // On failure the map keeps what the events have built so far.
  if (!page) {
    consoleLog(QStringLiteral("Live calls: loading calls failed ") + failureLogText(page.error()));
    co_return;
  }
  QHash<QString, CallEntity> fresh;
  for (const auto& call : page->calls)
    if (call.isLive()) fresh.insert(call.conversationId, call);
  // A replacing seed lets the page overrule the map, because end events may have been missed:
  // entries missing from the page or holding another call id are dropped, then the page's live
  // calls are written.
  if (replace) {
    for (auto it = byConversation_.begin(); it != byConversation_.end();) {
      const auto f = fresh.constFind(it.key());
      if (f == fresh.constEnd() || f->id != it->id)
        it = byConversation_.erase(it);
      else
        ++it;
    }
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) byConversation_.insert(it.key(), *it);
  } else {
    // In the first seed, whatever the map holds came from events and is newer than the page. A
    // page call is added only if it has not ended since the start, is not held under some
    // conversation, and its own conversation is still free.
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
      if (endedSinceStart_.contains(it->id)) continue;
      bool held = false;
      for (const auto& existing : std::as_const(byConversation_))
        if (existing.id == it->id) held = true;
      if (held || byConversation_.contains(it.key())) continue;
      byConversation_.insert(it.key(), *it);
    }
  }
  touch();
}

std::optional<CallEntity> LiveCalls::joinable(const QString& conversationId,
                                              const QString& ssoId) const {
  const auto it = byConversation_.constFind(conversationId);
  if (it == byConversation_.constEnd() || !it->isLive()) return std::nullopt;
  const CallEntity& call = *it;
  // Someone must be in the call. Either sign is enough: a count of 0 with one participant marked
  // joined still passes.
  bool anyoneJoined = false;
  for (const auto& p : call.participants)
    if (p.state == CallParticipantState::joined) anyoneJoined = true;
  if (call.participantCount < 1 && !anyoneJoined) return std::nullopt;
  if (const auto mine = call.participant(ssoId);
      mine && mine->state == CallParticipantState::ringing)
    return std::nullopt;
  // The call already running in this application is not offered again.
  const auto& active = ActiveCall::instance().current();
  if (active && active->id == call.id) return std::nullopt;
  return call;
}

// Joined means "elsewhere" only once joinable() has ruled out the call running here, as join()
// does. isInAnyCall() makes no such exclusion and counts the local call too.
bool LiveCalls::isInCallElsewhere(const CallEntity& call, const QString& ssoId) {
  const auto mine = call.participant(ssoId);
  return mine && mine->state == CallParticipantState::joined;
}

bool LiveCalls::isInAnyCall(const QString& ssoId) const {
  for (const auto& call : byConversation_)
    if (call.isLive() && isInCallElsewhere(call, ssoId)) return true;
  return false;
}

bool LiveCalls::hasJoinableCall(const QString& conversationId) const {
  return joinable(conversationId, chatMemberId()).has_value();
}

void LiveCalls::join(const QString& conversationId, const QString& title) {
  // Asked again at the press, since the call may have ended after the button was drawn.
  const auto call = joinable(conversationId, chatMemberId());
  if (!call) return;
  if (isInCallElsewhere(*call, chatMemberId())) {
    const QVariantMap properties{{QStringLiteral("callId"), call->id},
                                 {QStringLiteral("title"), title},
                                 {QStringLiteral("video"), call->startedWithVideo}};
    detachLogged(
        AppRouter::showSheet(QStringLiteral("qrc:/Tarvo/Conversation/LiveCallJoinSheet.qml"),
                             properties, true, QColor(Qt::transparent)),
        "the join-call sheet");
    return;
  }
  CallsAppRouter::openJoinCallPage(call->id, title, false, call->startedWithVideo);
}

void LiveCalls::moveHere(const QString& callId, const QString& title, bool video) {
  CallsAppRouter::openJoinCallPage(callId, title, false, video);
}

void LiveCalls::addThisDevice(const QString& callId, const QString& title) {
  // Joins as a companion and without video, however the call was started.
  CallsAppRouter::openJoinCallPage(callId, title, true, false);
}

#include "moc_live_calls.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
