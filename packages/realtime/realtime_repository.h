#pragma once
// The one realtime connection of the process: the member's personal channel always, chat and
// office channels while they are wanted. Every publication becomes a RealtimeEvent on one
// broadcast stream; `reconnected` fires when the personal channel is subscribed again after a
// loss of connection that the server did not recover.
#include "realtime/centrifuge_client.h"
#include "realtime/realtime_event.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class HttpClient;

// The value of the `reconnected` stream: it carries nothing.
struct RealtimeReconnected {
  bool operator==(const RealtimeReconnected&) const = default;
};

// The value of the `subscribedLate` stream: a channel the server subscribed after a read of what
// it changes went out without it.
struct RealtimeSubscribedLate {
  QString channel;
  // The member's personal channel ("user:" + id).
  bool personal = false;
  bool operator==(const RealtimeSubscribedLate&) const = default;
};

class RealtimeRepository {
public:
  // Fetches a connection token: a text, or none when the service refuses one. Other failures
  // are thrown and make the client retry after its back-off.
  using TokenProvider = std::function<QCoro::Task<std::optional<QString>>()>;

  // The client settings the system uses: 10 s time-outs, back-off 0.5 s to 20 s, 10 s of grace
  // after the server's ping interval, no initial token, an empty client version.
  static CentrifugeConfig defaultClientConfig();
  // The longest a read waits for a subscription the server is answering (or the client's
  // time-out, when shorter).
  static constexpr Milliseconds subscriptionWait{2000};

  RealtimeRepository(QString serverAddress, TokenProvider tokenProvider,
                     CentrifugeConfig clientConfig = defaultClientConfig());
  ~RealtimeRepository();
  RealtimeRepository(const RealtimeRepository&) = delete;
  RealtimeRepository& operator=(const RealtimeRepository&) = delete;

  QCoro::Task<void> connect(QString userId);
  QCoro::Task<void> disconnect();
  // Channels are held, not toggled: each subscribe adds a holder and each unsubscribe removes
  // one; the channel is left when its last holder lets go.
  void subscribeChannel(const QString& channel);
  QCoro::Task<void> unsubscribeChannel(QString channel);
  // Holders of a wanted channel (0 when it is not wanted).
  int holders(const QString& channel) const;
  void subscribeChatChannel(const QString& conversationId);
  QCoro::Task<void> unsubscribeChatChannel(QString conversationId);
  // Completes once the server has subscribed `channel` on the present connection: from then on
  // what it publishes there reaches `events`, so a read of the state sent afterwards misses
  // nothing published between the read and the channel. It waits only while the client is
  // connected and the subscription is on its way, and then at most `subscriptionWait`; at once
  // when the channel is subscribed already or not wanted, and when the client is not connected
  // (connecting, retrying a refused connection, or none). A refused subscription, a lost
  // connection or a failed attempt end the wait too. A read that goes out without its wanted
  // channel is owed: when the server subscribes the channel later without recovering what was
  // published meanwhile, `subscribedLate` names it, once, and its follower reads again.
  QCoro::Task<void> whenSubscribed(QString channel);
  // The same for the member's personal channel, also before any member is connected.
  QCoro::Task<void> whenPersonalSubscribed();
  // "user:" + the member's id while connected for one; empty otherwise.
  QString personalChannel() const;

  Stream<RealtimeEvent> events() const { return events_.stream(); }
  Stream<RealtimeReconnected> reconnected() const { return reconnected_.stream(); }
  Stream<RealtimeSubscribedLate> subscribedLate() const { return subscribedLate_.stream(); }

  // For inspection: the present client (null while disconnected) and the wanted channels.
  CentrifugeClient* client() const { return client_.get(); }
  QStringList rememberedChannels() const;
  const QString& serverAddress() const { return serverAddress_; }

  // Turns one publication's data into an event: bytes that are not UTF-8 JSON are logged with
  // the channel name (never their content) and dropped; JSON that is not an object is dropped
  // without a word.
  static std::optional<RealtimeEvent> decodePublication(const QString& channel,
                                                        const QByteArray& data);
  // The same for data the frame decoder has already decoded.
  static std::optional<RealtimeEvent> decodePublication(
      const CentrifugePublicationEvent& publication);

private:
  struct Remembered {
    QString channel;
    std::vector<Subscription> listeners;
    // How many holders want the channel: every open view of a chat subscribes it, and it is
    // left only when the last of them unsubscribes.
    int holders = 1;
  };
  // The channels reads went out without; shared with the waits, which may outlive the repository.
  struct Owed {
    std::set<QString> channels;
    // Owed before any member was connected: whichever personal channel comes next.
    bool personal = false;
    // Counts the ends of the connection: a wait begun before one owes nothing to the next.
    quint64 generation = 0;
  };
  // Reports the channel once when a read went out without it and the server did not recover it.
  void settleOwed(const QString& channel, bool personal, bool recovered);
  void subscribePersonalChannel();
  void subscribeOnClient(Remembered& entry);
  Remembered* find(const QString& channel);
  QCoro::Task<void> dropClient(bool forgetChannels);

  QString serverAddress_;
  TokenProvider tokenProvider_;
  CentrifugeConfig clientConfig_;
  StreamController<RealtimeEvent> events_;
  StreamController<RealtimeReconnected> reconnected_;
  StreamController<RealtimeSubscribedLate> subscribedLate_;
  std::shared_ptr<Owed> owed_ = std::make_shared<Owed>();
  bool personalChannelSeen_ = false;
  std::vector<Subscription> connectionListeners_;
  std::vector<Remembered> remembered_;  // in the order they were asked for
  std::unique_ptr<CentrifugeClient> client_;
  std::optional<QString> userId_;
  // The member the remembered channels were wanted for; kept across `disconnect`.
  std::optional<QString> channelsOwner_;
};
