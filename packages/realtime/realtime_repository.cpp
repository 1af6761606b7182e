/*
 * Keeps one client connection per member and turns its publications and presence notices into
 * events on a single stream. `connect` builds the client, attaches listeners, subscribes the
 * personal channel and then the remembered ones, and only then opens the connection. The list of
 * remembered channels outlives the client, so channels can be asked for before a connection exists
 * and are subscribed again after one ends. Reads wait through `whenSubscribed`; what they miss is
 * noted in the shared `owed_` record and reported by `settleOwed` when the channel's subscription
 * arrives.
 */
#include "realtime/realtime_repository.h"

#include "common/bounded_task.h"
#include "common/logger.h"
#include "realtime/realtime_frame.h"

#include <QStringList>

namespace {

const QString personalPrefix = QStringLiteral("user:");

// Turns a refused token (none) into the client's unauthorized error; an exception from the
// provider passes through unchanged. The provider is a by-value parameter, so the coroutine does
// not depend on the repository.
QCoro::Task<QString> fetchToken(RealtimeRepository::TokenProvider provider) {
  std::optional<QString> token = co_await provider();
  if (!token) throw CentrifugeUnauthorizedError("unauthorized");
  co_return QString(*token);
}

}  // namespace

CentrifugeConfig RealtimeRepository::defaultClientConfig() {
  CentrifugeConfig config;
  config.timeout = Milliseconds(10000);
  config.minReconnectDelay = Milliseconds(500);
  config.maxReconnectDelay = Milliseconds(20000);
  config.maxServerPingDelay = Milliseconds(10000);
  config.version.clear();
  return config;
}

RealtimeRepository::RealtimeRepository(QString serverAddress, TokenProvider tokenProvider,
                                       CentrifugeConfig clientConfig)
    : serverAddress_(std::move(serverAddress)),
      tokenProvider_(std::move(tokenProvider)),
      clientConfig_(std::move(clientConfig)) {}

// Listeners go before the client, because many of their handlers capture `this`.
RealtimeRepository::~RealtimeRepository() {
  connectionListeners_.clear();
  remembered_.clear();
  client_.reset();
}

QStringList RealtimeRepository::rememberedChannels() const {
  QStringList names;
  for (const auto& entry : remembered_) names << entry.channel;
  return names;
}

// The pointer leads into the vector, so it is valid only until a channel is added or erased.
RealtimeRepository::Remembered* RealtimeRepository::find(const QString& channel) {
  for (auto& entry : remembered_)
    if (entry.channel == channel) return &entry;
  return nullptr;
}

// For the member already connected, the existing client is kept and only restarted if it has
// stopped; one that is still connecting is left alone. Any other call ends with a new client.
QCoro::Task<void> RealtimeRepository::connect(QString userId) {
  if (client_ && userId_ == userId) {
    if (client_->state() != CentrifugeState::disconnected) co_return;
    co_await client_->connect();
    co_return;
  }
  if (client_) {
    // Another member: the old connection and every channel wanted for it go.
    co_await dropClient(true);
  } else if (channelsOwner_ && *channelsOwner_ != userId) {
    // Reached after `disconnect`, which keeps the channels: "u1" coming back finds them, "u2"
    // starts without them. Channels asked for before the first member have no owner yet and go to
    // whoever connects first.
    remembered_.clear();
  }

  CentrifugeConfig config = clientConfig_;
  // No token is set up front; the client gets it through `getToken`, which captures a copy of the
  // provider rather than `this`.
  config.token.clear();
  config.getToken = [provider = tokenProvider_] { return fetchToken(provider); };
  client_ = std::make_unique<CentrifugeClient>(QUrl(serverAddress_), std::move(config));
  CentrifugeClient* client = client_.get();

  connectionListeners_.push_back(client->connected().listen([](const CentrifugeConnectedEvent& e) {
    consoleLog(QStringLiteral("realtime connected %1").arg(e.client));
  }));
  connectionListeners_.push_back(
      client->disconnected().listen([](const CentrifugeDisconnectedEvent& e) {
        consoleLog(QStringLiteral("realtime disconnected %1 %2").arg(e.code).arg(e.reason));
      }));
  connectionListeners_.push_back(client->error().listen([](const CentrifugeErrorEvent& e) {
    consoleLog(QStringLiteral("realtime error %1").arg(e.error));
  }));
  // Builds the join and leave handlers. They store the bare `const char*` arguments, which must
  // therefore be string literals or live as long as the listeners.
  auto presence = [this](const char* type, const char* logPrefix) {
    return [this, type, logPrefix](const CentrifugeJoinLeaveEvent& e) {
      consoleLog(QStringLiteral("%1 %2 user=%3").arg(QLatin1String(logPrefix), e.channel, e.user));
      RealtimeEvent event;
      event.body = Json{{"type", type}, {"user", toStd(e.user)}, {"client", toStd(e.client)}};
      events_.add(std::move(event));
    };
  };
  connectionListeners_.push_back(client->join().listen(presence("presence_join", "_onJoin")));
  connectionListeners_.push_back(client->leave().listen(presence("presence_leave", "_onLeave")));

  // Must precede the next call, which dereferences `userId_` to form the channel name.
  userId_ = userId;
  channelsOwner_ = userId;
  subscribePersonalChannel();
  for (auto& entry : remembered_) subscribeOnClient(entry);
  co_await client->connect();
}

// Needs both a client and a member. Its listeners join the connection's own, since no holder count
// governs this channel.
void RealtimeRepository::subscribePersonalChannel() {
  const QString channel = personalPrefix + *userId_;
  auto sub = client_->getSubscription(channel);
  if (!sub) sub = client_->newSubscription(channel);
  connectionListeners_.push_back(sub->subscribed().listen([this](
                                                              const CentrifugeSubscribedEvent& e) {
    consoleLog(QStringLiteral("realtime subscribed %1 recovered=%2")
                   .arg(e.channel, e.recovered ? QStringLiteral("true") : QStringLiteral("false")));
    // The first notice after a connect is the initial subscription; a later one follows a lost
    // connection and needs a resynchronisation unless the server recovered what was missed.
    const bool recovered = e.wasRecovering && e.recovered;
    // On a new connection the first notice fires nothing. A second with wasRecovering=true and
    // recovered=false fires `reconnected`; with both true it stays silent.
    if (personalChannelSeen_ && !recovered) reconnected_.add(RealtimeReconnected{});
    personalChannelSeen_ = true;
    settleOwed(e.channel, true, recovered);
  }));
  connectionListeners_.push_back(sub->unsubscribed().listen([](const CentrifugeUnsubscribedEvent&
                                                                   e) {
    consoleLog(
        QStringLiteral("realtime unsubscribed %1 %2 %3").arg(e.channel).arg(e.code).arg(e.reason));
  }));
  connectionListeners_.push_back(sub->error().listen([channel](const CentrifugeErrorEvent& e) {
    consoleLog(QStringLiteral("realtime subscription error %1 %2").arg(channel, e.error));
  }));
  connectionListeners_.push_back(
      sub->publication().listen([this](const CentrifugePublicationEvent& e) {
        consoleLog(QStringLiteral("onPublication %1").arg(e.channel));
        if (auto event = decodePublication(e)) events_.add(std::move(*event));
      }));
  sub->subscribe();
}

int RealtimeRepository::holders(const QString& channel) const {
  for (const auto& entry : remembered_)
    if (entry.channel == channel) return entry.holders;
  return 0;
}

// A new entry starts with one holder, the default of the omitted field. Two subscribes give 2; the
// first unsubscribe leaves 1 and the channel stays, the second reaches 0 and leaves it. Without a
// client the entry just waits for `connect`.
void RealtimeRepository::subscribeChannel(const QString& channel) {
  if (Remembered* entry = find(channel)) {
    ++entry->holders;
    return;
  }
  remembered_.push_back(Remembered{channel, {}});
  if (!client_) return;
  subscribeOnClient(remembered_.back());
}

// Needs a client. The handlers capture the channel name or `this`, never `entry`, because the
// vector may move its elements while they are attached.
void RealtimeRepository::subscribeOnClient(Remembered& entry) {
  const QString channel = entry.channel;
  auto sub = client_->getSubscription(channel);
  if (!sub) sub = client_->newSubscription(channel);
  std::vector<Subscription> listeners;
  listeners.push_back(sub->subscribed().listen([this](const CentrifugeSubscribedEvent& e) {
    consoleLog(QStringLiteral("realtime subscribed %1").arg(e.channel));
    settleOwed(e.channel, false, e.wasRecovering && e.recovered);
  }));
  listeners.push_back(sub->unsubscribed().listen([](const CentrifugeUnsubscribedEvent& e) {
    consoleLog(
        QStringLiteral("realtime unsubscribed %1 %2 %3").arg(e.channel).arg(e.code).arg(e.reason));
  }));
  listeners.push_back(sub->error().listen([channel](const CentrifugeErrorEvent& e) {
    consoleLog(QStringLiteral("realtime subscription error %1 %2").arg(channel, e.error));
  }));
  listeners.push_back(sub->publication().listen([this](const CentrifugePublicationEvent& e) {
    // The channel only: a publication's content is member data and stays out of the log.
    consoleLog(QStringLiteral("onPublication %1").arg(e.channel));
    if (auto event = decodePublication(e)) events_.add(std::move(*event));
  }));
  entry.listeners = std::move(listeners);
  sub->subscribe();
}

QCoro::Task<void> RealtimeRepository::unsubscribeChannel(QString channel) {
  auto it = std::find_if(remembered_.begin(), remembered_.end(),
                         [&](const Remembered& e) { return e.channel == channel; });
  if (it == remembered_.end()) co_return;
  if (--it->holders > 0) co_return;
  // The entry leaves the list before the suspension below, so no iterator is held across it and a
  // new subscribe meanwhile starts its own count.
  Remembered entry = std::move(*it);
  remembered_.erase(it);
  // Nobody follows the channel now, so a late subscription has no read to make up for.
  owed_->channels.erase(channel);
  for (auto& listener : entry.listeners) listener.cancel();
  if (!client_) co_return;
  // Wanted again meanwhile (unsubscribed and at once subscribed): the subscription stays.
  if (find(channel)) co_return;
  if (auto sub = client_->getSubscription(channel)) co_await client_->removeSubscription(sub);
}

void RealtimeRepository::subscribeChatChannel(const QString& conversationId) {
  subscribeChannel(QStringLiteral("chat:") + conversationId);
}

QCoro::Task<void> RealtimeRepository::unsubscribeChatChannel(QString conversationId) {
  co_await unsubscribeChannel(QStringLiteral("chat:") + conversationId);
}

QString RealtimeRepository::personalChannel() const {
  return userId_ ? personalPrefix + *userId_ : QString();
}

QCoro::Task<void> RealtimeRepository::whenSubscribed(QString channel) {
  // Without a member `personalChannel()` is empty too, so an empty name must not count as a match.
  const bool personal = !channel.isEmpty() && channel == personalChannel();
  if (!personal && !find(channel)) co_return;  // nobody wants it: nothing is coming
  std::shared_ptr<Owed> owed = owed_;
  const std::shared_ptr<CentrifugeSubscription> sub =
      client_ ? client_->getSubscription(channel) : nullptr;
  if (sub && sub->state() == CentrifugeSubscriptionState::subscribed) co_return;
  // Nothing is on its way that is worth waiting for, so the read goes out now and is owed. Testing
  // `sub` first also covers a null client, for which `sub` is null.
  if (!sub || client_->state() != CentrifugeState::connected ||
      sub->state() != CentrifugeSubscriptionState::subscribing) {
    owed->channels.insert(channel);
    co_return;
  }
  // Only streams are held across the wait, never the repository or its client: the member may end
  // meanwhile, and the wait then ends with its time-out.
  auto settled = std::make_shared<bounded_detail::Ended>();
  auto subscribed = std::make_shared<bool>(false);
  const auto end = [settled] { emit settled->ended(); };
  const Subscription answered =
      sub->subscribed().listen([end, subscribed](const CentrifugeSubscribedEvent&) {
        *subscribed = true;
        end();
      });
  const Subscription refused =
      sub->unsubscribed().listen([end](const CentrifugeUnsubscribedEvent&) { end(); });
  const Subscription lost =
      client_->disconnected().listen([end](const CentrifugeDisconnectedEvent&) { end(); });
  const Subscription failed =
      client_->error().listen([end](const CentrifugeErrorEvent&) { end(); });
  // If the wait starts at generation 3 and `dropClient` raises it to 4, the comparison below fails
  // and the next connection owes nothing.
  const quint64 generation = owed->generation;
  // With the default settings this is min(2000, 10000) = 2000 ms. After it, only locals and the
  // shared `owed` are touched.
  co_await qCoro(settled.get(), &bounded_detail::Ended::ended,
                 std::min(subscriptionWait, clientConfig_.timeout));
  if (!*subscribed && owed->generation == generation) owed->channels.insert(channel);
}

QCoro::Task<void> RealtimeRepository::whenPersonalSubscribed() {
  if (!userId_) {
    // There is no channel name to record yet, so a flag stands in until the next personal
    // subscription settles it.
    owed_->personal = true;
    co_return;
  }
  co_await whenSubscribed(personalChannel());
}

// The erase comes first in the condition so that it runs even when `personal` is owed. The debt is
// cleared whether or not the server recovered, so an owed "chat:5" is reported at most once.
void RealtimeRepository::settleOwed(const QString& channel, bool personal, bool recovered) {
  const bool late = owed_->channels.erase(channel) > 0 || (personal && owed_->personal);
  if (personal) owed_->personal = false;
  // Recovered, the server sent what was published since the last position, and it is on `events`.
  if (late && !recovered) subscribedLate_.add(RealtimeSubscribedLate{channel, personal});
}

QCoro::Task<void> RealtimeRepository::disconnect() {
  // The wanted channels stay remembered for the same member, so a restart of the connection
  // (an organisation switch) subscribes the open conversation's and office's channels again.
  co_await dropClient(false);
}

QCoro::Task<void> RealtimeRepository::dropClient(bool forgetChannels) {
  // What was owed belonged to the connection that ends (its followers start again with the next
  // member or organisation); a read from now on owes the next connection its channel.
  owed_->channels.clear();
  owed_->personal = false;
  ++owed_->generation;
  std::vector<Subscription> listeners = std::exchange(connectionListeners_, {});
  for (auto& entry : remembered_)
    for (auto& l : entry.listeners) listeners.push_back(std::move(l));
  for (auto& l : listeners) l.cancel();
  if (forgetChannels) {
    remembered_.clear();
  } else {
    for (auto& entry : remembered_) entry.listeners.clear();
  }
  if (client_) {
    // Moved out before the wait, so `client_` is null at once and a channel subscribed meanwhile
    // is only remembered.
    std::unique_ptr<CentrifugeClient> client = std::move(client_);
    co_await client->disconnect();
    client.reset();
  }
  // `channelsOwner_` is deliberately left set, for the next `connect` to compare. Clearing the
  // flag keeps the next connection's first notice from counting as a reconnection.
  userId_.reset();
  personalChannelSeen_ = false;
}

std::optional<RealtimeEvent> RealtimeRepository::decodePublication(const QString& channel,
                                                                   const QByteArray& data) {
  QString error;
  auto object = realtime_frame::decodePublicationData(data, &error);
  if (!object) {
    // An empty error means valid JSON of another kind, such as [1], which is dropped without a log
    // line.
    if (!error.isEmpty())
      consoleLog(QStringLiteral("realtime payload parse failed on \"%1\": %2").arg(channel, error));
    return std::nullopt;
  }
  RealtimeEvent event;
  event.body = std::move(*object);
  return event;
}

std::optional<RealtimeEvent> RealtimeRepository::decodePublication(
    const CentrifugePublicationEvent& publication) {
  if (!publication.json) return decodePublication(publication.channel, publication.data());
  if (!publication.json->is_object()) return std::nullopt;
  RealtimeEvent event;
  event.body = *publication.json;
  return event;
}
