#pragma once
// A Centrifugo-protocol server (JSON format, protocol version 2) on 127.0.0.1 for tests of
// realtime clients, at the path "/connection/websocket" (ws, or wss with a TLS configuration).
// It answers connect, subscribe, unsubscribe, refresh and pongs; keeps a history per channel
// with an epoch and offsets so that clients can recover; pings every connection; and lets a test
// publish, push join and leave notices, close connections with a code, go silent, hold the
// subscriptions unanswered for a while, or script the reply to any command. Connections are
// numbered 0, 1, ... in order of their handshakes. Runs on the calling thread's event loop, so the
// test must spin it (waitUntil, runTask, ...).
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/json.h"

class QWebSocket;
class QWebSocketServer;

class CentrifugoTestServer : public QObject {
  Q_OBJECT

public:
  // What the server does with a connect command's token.
  struct ConnectDecision {
    bool accept = true;
    QString user;       // the connection's user identifier
    int errorCode = 0;  // refused: the error reply's code (e.g. 101 unauthorized, 109 expired)
    QString errorMessage;
    bool temporary = false;
    qint64 ttlSeconds = 0;  // > 0: the reply says the token expires after this many seconds
  };
  using ConnectHandler = std::function<ConnectDecision(const QString& token)>;
  // Consulted first for every command: a JSON object is sent as the reply instead of the normal
  // one (an "id" is added); the value `nullptr` (JSON null) means the command is dropped
  // unanswered; no value lets the server handle the command normally.
  using CommandHook = std::function<std::optional<Json>(int connection, const Json& command)>;

  explicit CentrifugoTestServer(QObject* parent = nullptr);
  explicit CentrifugoTestServer(const QSslConfiguration& tls, QObject* parent = nullptr);
  ~CentrifugoTestServer() override;

  quint16 port() const;
  // "ws://127.0.0.1:<port>/connection/websocket" (wss with TLS).
  QUrl url() const;

  // Settings, taking effect for connections that connect afterwards.
  void setPingInterval(int seconds);  // announced and used; 0 turns pings off
  void setConnectHandler(ConnectHandler handler);
  void setCommandHook(CommandHook hook);
  // Channels the server subscribes every connection of `user` to (reported in the connect reply).
  void addServerSideSubscription(const QString& user, const QString& channel);

  // While true, no more pings are sent on any connection.
  void setPingsPaused(bool paused);
  // While true, subscribe commands wait unanswered, as on a busy server; set false, the waiting
  // ones are handled in the order they came, as they would have been.
  void setSubscriptionsHeld(bool held);

  // Publishes `data` on the channel: stored in the history and pushed to every subscriber.
  // Returns the publication's offset.
  qint64 publish(const QString& channel, const Json& data);
  // Forgets a channel's history and starts a new epoch: recovery from an older position fails.
  void resetHistory(const QString& channel);
  // Join and leave notices to every connection subscribed to the channel.
  void pushJoin(const QString& channel, const QString& user, const QString& client);
  void pushLeave(const QString& channel, const QString& user, const QString& client);
  // Any text as one frame.
  void sendRaw(int connection, const QByteArray& frame);
  // Ends a connection with a WebSocket close code and reason (3000-3499 and 4000-4499 ask the
  // client to reconnect, 3500-3999 and 4500-4999 not to).
  void closeConnection(int connection, int code, const QString& reason);
  // Drops the TCP connection without a closing handshake.
  void abortConnection(int connection);
  void stopListening();
  bool resumeListening();

  // Observations.
  int connectionCount() const;  // handshakes completed so far
  int openConnectionCount() const;
  bool isOpen(int connection) const;
  QString clientId(int connection) const;  // empty until its connect command was accepted
  // Commands received (each a JSON object as sent), from one connection or (with -1) all; pongs
  // are counted separately.
  QList<Json> commands(int connection = -1) const;
  // The commands of one method ("connect", "subscribe", ...).
  QList<Json> commands(const QString& method, int connection = -1) const;
  int pongCount(int connection = -1) const;
  // Channels a connection is subscribed to, client-side and server-side.
  QStringList subscriptions(int connection) const;
  // Every open connection subscribed to the channel.
  QList<int> subscribers(const QString& channel) const;

  bool waitForConnections(int count, int timeoutMs = 5000);
  // Spins until `predicate` holds; false on time-out.
  bool waitFor(const std::function<bool()>& predicate, int timeoutMs = 5000);

signals:
  // A connection was subscribed to the channel: by its own command, or by the server at connect.
  void subscribed(const QString& channel);

private:
  struct Publication {
    qint64 offset;
    Json data;
  };
  struct Channel {
    QString epoch;
    qint64 top = 0;
    std::vector<Publication> history;
  };
  struct Conn {
    QWebSocket* socket = nullptr;
    bool open = true;
    QString client;
    QString user;
    bool connected = false;
    std::set<QString> channels;
    QList<Json> commands;
    int pongs = 0;
    QTimer* pingTimer = nullptr;
  };

  void start(std::optional<QSslConfiguration> tls);
  void accept();
  void onText(int index, const QString& text);
  void answer(int index, const Json& command);
  std::optional<Json> handle(int index, const Json& command);
  Json subscribeResult(Channel& channel, const Json& params);
  Channel& channel(const QString& name);
  void send(int index, const Json& reply);
  void pushTo(const QString& channel, const Json& push);

  QWebSocketServer* server_ = nullptr;
  quint16 port_ = 0;
  int pingInterval_ = 25;
  bool pingsPaused_ = false;
  bool subscriptionsHeld_ = false;
  std::vector<std::pair<int, Json>> heldSubscriptions_;
  ConnectHandler connectHandler_;
  CommandHook commandHook_;
  std::map<QString, QStringList> serverSideSubs_;
  std::map<QString, Channel> channels_;
  std::vector<Conn> conns_;
  int nextEpoch_ = 1;
  int nextClient_ = 1;
};
