#pragma once
// Our client for the Centrifugo client protocol (JSON format, protocol version 2) over one
// WebSocket: the connect command with a token, server pings answered with pongs and watched for
// silence, client-side subscriptions with stream recovery after a reconnect, server-side
// subscriptions with join and leave notices, token refresh before expiry, and reconnection with
// exponential back-off and full jitter.
//
// Everything runs on the UI event loop. Events reach listeners through broadcast streams, so a
// listener never runs inside the call that caused the event.
#include <qcoro/qcorotask.h>

#include "common/domain_resources/http_client.h"  // Milliseconds
#include "common/json.h"
#include "common/stream.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWebSocket;
class CentrifugeClient;

// Raised by a token callback when there is no token to be had: the client then stops in the
// disconnected state and does not reconnect.
class CentrifugeUnauthorizedError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raised by the client's operations on misuse (a second subscription for one channel).
class CentrifugeDuplicateSubscriptionError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

enum class CentrifugeState { disconnected, connecting, connected };
QString enumText(CentrifugeState state);

enum class CentrifugeSubscriptionState { unsubscribed, subscribing, subscribed };
QString enumText(CentrifugeSubscriptionState state);

// Codes the client gives for its own transitions; codes from 3000 up come from the server.
namespace CentrifugeCodes {
inline constexpr int disconnectCalled = 0;
inline constexpr int unauthorized = 1;
inline constexpr int badProtocol = 2;
inline constexpr int messageSizeLimit = 3;
// Reasons for reconnecting (the connection was lost or given up by the client).
inline constexpr int transportClosed = 1;
inline constexpr int noPing = 2;
inline constexpr int commandTimeout = 3;
inline constexpr int tokenExpired = 109;
// Unsubscribed reasons.
inline constexpr int unsubscribeCalled = 0;
}  // namespace CentrifugeCodes

struct CentrifugeConfig {
  // Sent in the connect command; when empty and a callback is set, the callback supplies one.
  QString token;
  // Asked for a token before connecting without one and when the token is about to expire. No
  // token: raise CentrifugeUnauthorizedError. Any other exception is reported on the error
  // stream and the client retries after its back-off.
  std::function<QCoro::Task<QString>()> getToken;
  // Opening the WebSocket (up to the connect reply) and every command's reply.
  Milliseconds timeout{10000};
  Milliseconds minReconnectDelay{500};
  Milliseconds maxReconnectDelay{20000};
  // Added to the server's ping interval before a silent connection counts as dead.
  Milliseconds maxServerPingDelay{10000};
  QString name = QStringLiteral("tarvo");
  QString version;
  // A frame larger than this ends the connection (which is then opened again).
  qint64 maxFrameBytes = 8 * 1024 * 1024;
};

struct CentrifugeConnectedEvent {
  QString client;
};
struct CentrifugeDisconnectedEvent {
  int code = 0;
  QString reason;
  bool reconnect = false;  // the client is opening the connection again by itself
};
struct CentrifugeErrorEvent {
  QString error;
};
struct CentrifugeJoinLeaveEvent {
  QString channel;
  QString user;
  QString client;
};
struct CentrifugeSubscribedEvent {
  QString channel;
  bool wasRecovering = false;
  bool recovered = false;
};
struct CentrifugeUnsubscribedEvent {
  QString channel;
  int code = 0;
  QString reason;
};
struct CentrifugePublicationEvent {
  QString channel;
  // The publication's data, already decoded from the frame (shared, never changed).
  std::shared_ptr<const Json> json;
  std::optional<qint64> offset;
  // The data as JSON text (UTF-8), made on demand.
  QByteArray data() const;
};

// One client-side subscription. Made and owned by its client.
class CentrifugeSubscription {
public:
  const QString& channel() const { return channel_; }
  CentrifugeSubscriptionState state() const { return state_; }

  // Asks the server for the channel (now, or as soon as the client is connected). Does nothing
  // while already subscribing or subscribed.
  void subscribe();
  // Leaves the channel; the subscription stays with its client and may subscribe again.
  void unsubscribe();

  Stream<CentrifugeSubscribedEvent> subscribed() const { return subscribed_.stream(); }
  Stream<CentrifugeUnsubscribedEvent> unsubscribed() const { return unsubscribed_.stream(); }
  Stream<CentrifugeErrorEvent> error() const { return error_.stream(); }
  Stream<CentrifugePublicationEvent> publication() const { return publication_.stream(); }
  Stream<CentrifugeJoinLeaveEvent> join() const { return join_.stream(); }
  Stream<CentrifugeJoinLeaveEvent> leave() const { return leave_.stream(); }

  // The stream position used for recovery (empty epoch: nothing to recover from yet).
  qint64 offset() const { return offset_; }
  const QString& epoch() const { return epoch_; }

private:
  friend class CentrifugeClient;
  CentrifugeSubscription(CentrifugeClient* client, QString channel);

  CentrifugeClient* client_;
  QString channel_;
  CentrifugeSubscriptionState state_ = CentrifugeSubscriptionState::unsubscribed;
  bool recover_ = false;
  qint64 offset_ = 0;
  QString epoch_;
  quint64 pendingCommand_ = 0;
  quint64 sequence_ = 0;  // creation order: subscriptions are sent in the order they were made
  int resubscribeAttempts_ = 0;
  QTimer resubscribeTimer_;

  StreamController<CentrifugeSubscribedEvent> subscribed_;
  StreamController<CentrifugeUnsubscribedEvent> unsubscribed_;
  StreamController<CentrifugeErrorEvent> error_;
  StreamController<CentrifugePublicationEvent> publication_;
  StreamController<CentrifugeJoinLeaveEvent> join_;
  StreamController<CentrifugeJoinLeaveEvent> leave_;
};

class CentrifugeClient : public QObject {
  Q_OBJECT

public:
  CentrifugeClient(QUrl url, CentrifugeConfig config, QObject* parent = nullptr);
  ~CentrifugeClient() override;

  const QUrl& url() const { return url_; }
  CentrifugeState state() const { return state_; }
  // The delay of the reconnect that is waiting to start; none when no reconnect waits.
  std::optional<Milliseconds> pendingReconnectDelay() const;

  // Starts connecting unless already connecting or connected; the client then proceeds by
  // itself (reconnecting after losses) until `disconnect`.
  QCoro::Task<void> connect();
  // Closes the connection and stays disconnected; subscriptions are kept and subscribe again at
  // the next `connect`.
  QCoro::Task<void> disconnect();

  std::shared_ptr<CentrifugeSubscription> getSubscription(const QString& channel) const;
  // Throws CentrifugeDuplicateSubscriptionError when the channel already has one.
  std::shared_ptr<CentrifugeSubscription> newSubscription(const QString& channel);
  // Forgets the subscription at once (a new one for the channel may be made right away) and
  // unsubscribes it at the server.
  QCoro::Task<void> removeSubscription(std::shared_ptr<CentrifugeSubscription> subscription);

  Stream<CentrifugeConnectedEvent> connected() const { return connected_.stream(); }
  Stream<CentrifugeDisconnectedEvent> disconnected() const { return disconnected_.stream(); }
  Stream<CentrifugeErrorEvent> error() const { return error_.stream(); }
  // Notices for channels the server subscribed this connection to.
  Stream<CentrifugeJoinLeaveEvent> join() const { return join_.stream(); }
  Stream<CentrifugeJoinLeaveEvent> leave() const { return leave_.stream(); }
  Stream<CentrifugeSubscribedEvent> serverSubscribed() const { return serverSubscribed_.stream(); }
  Stream<CentrifugePublicationEvent> serverPublication() const {
    return serverPublication_.stream();
  }

  // The back-off before reconnect attempt `attempt` (0 first): full jitter between the minimum
  // and min(maximum, minimum * 2^attempt).
  static Milliseconds backoff(int attempt, Milliseconds min, Milliseconds max);

  // Splits one WebSocket frame into its JSON replies (one per line). Lines that are not JSON
  // objects are reported through `badLine` with a message that never quotes the line.
  static std::vector<Json> decodeFrame(const QByteArray& frame,
                                       const std::function<void(const QString&)>& badLine = {});
  // One publication of `channel` as it is delivered: its data, moved out of `pub` rather than
  // copied (a frame's replies are read once), and its offset when that is a number.
  static CentrifugePublicationEvent takePublication(const QString& channel, Json& pub);

private:
  friend class CentrifugeSubscription;
  struct PendingCommand {
    std::function<void(const Json& reply)> onReply;  // the whole reply (result or "error")
    QTimer* timer = nullptr;
  };
  struct ServerSub {
    bool recoverable = false;
    qint64 offset = 0;
    QString epoch;
  };

  QCoro::Task<void> startAttempt();
  void openTransport();
  void onTransportConnected();
  void onTransportClosed();
  void onFrame(const QString& text);
  void handleReply(const Json& reply);
  // Takes publications out of `push`.
  void handlePush(Json& push);
  void handleConnectReply(const Json& result);
  void handleServerSubs(const Json& subs);
  void handleSubscribeReply(CentrifugeSubscription* sub, const Json& reply);
  void deliverPublication(const QString& channel, Json pub, CentrifugeSubscription* sub);
  void sendSubscribe(CentrifugeSubscription* sub);
  void sendUnsubscribe(const QString& channel);
  quint64 sendCommand(const char* method, Json params, std::function<void(const Json&)> onReply);
  void sendRaw(const QByteArray& frame);
  void failPendingCommands();
  void restartPingWatch();
  void scheduleRefresh(qint64 ttlSeconds);
  QCoro::Task<void> refreshToken();
  // Ends the present transport; reconnects after the back-off when asked, else stops.
  void closeTransport(int code, const QString& reason, bool reconnect, bool immediate = false);
  void scheduleReconnect(bool immediate);
  void dropSocket();

  QUrl url_;
  CentrifugeConfig config_;
  CentrifugeState state_ = CentrifugeState::disconnected;
  QString token_;
  bool refreshRequired_ = false;
  quint64 generation_ = 0;  // bumps with every attempt; stale callbacks compare it
  QWebSocket* socket_ = nullptr;
  QTimer connectTimer_;
  QTimer reconnectTimer_;
  QTimer pingTimer_;
  QTimer refreshTimer_;
  int reconnectAttempts_ = 0;
  int expiredTokenRefusals_ = 0;  // "token expired" connect replies in a row
  Milliseconds pingInterval_{0};
  bool sendPong_ = false;
  QString clientId_;
  quint64 nextCommandId_ = 1;
  quint64 nextSubscription_ = 1;
  std::map<quint64, PendingCommand> pending_;
  std::map<QString, std::shared_ptr<CentrifugeSubscription>> subscriptions_;
  std::map<QString, ServerSub> serverSubs_;

  StreamController<CentrifugeConnectedEvent> connected_;
  StreamController<CentrifugeDisconnectedEvent> disconnected_;
  StreamController<CentrifugeErrorEvent> error_;
  StreamController<CentrifugeJoinLeaveEvent> join_;
  StreamController<CentrifugeJoinLeaveEvent> leave_;
  StreamController<CentrifugeSubscribedEvent> serverSubscribed_;
  StreamController<CentrifugePublicationEvent> serverPublication_;
};
