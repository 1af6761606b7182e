#pragma once
// The media room's signalling connection: protocol buffers over a WebSocket to "<room>/rtc".
// Only wss addresses are used: the access token travels in the address's query, so anything else
// is refused before a socket is opened. Log lines and errors name the address without its query.
//
// `join` opens the socket and waits for the server's JoinResponse (bounded by the join time-out);
// from then on pings go out at the interval the server asked for, and a pong not seen within its
// time-out closes the connection as lost. Everything runs on the calling thread's event loop.
#include "live_kit/protocol/livekit_rtc.pb.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <expected>

class QWebSocket;

namespace live_kit {

struct SignalOptions {
  bool autoSubscribe = true;
  bool adaptiveStream = true;
  int protocol = 16;
  std::chrono::milliseconds joinTimeout{20000};
  // The participant's earlier session id when rejoining after a lost connection.
  QString reconnectSid;
};

struct SignalError {
  enum class Kind { insecureAddress, connectionFailed, timeout, refused, closed };
  Kind kind = Kind::connectionFailed;
  QString message;  // never holds the address's query
  // A refused join: the server's reason (DUPLICATE_IDENTITY when the same identity joined again).
  livekit::DisconnectReason reason = livekit::UNKNOWN_REASON;
};

// The text with every "access_token=" value hidden (for messages that may quote an address).
QString withoutTokens(QString text);

// The "/rtc" address for a room address and token, with the join parameters in its query.
QUrl signalUrl(const QUrl& roomUrl, const QString& token, const SignalOptions& options);

class SignalClient : public QObject {
  Q_OBJECT
public:
  enum class State { idle, connecting, connected, closed };
  explicit SignalClient(QObject* parent = nullptr);
  ~SignalClient() override;

  QCoro::Task<std::expected<livekit::JoinResponse, SignalError>> join(QString url, QString token,
                                                                      SignalOptions options);
  // Sends one request; false when the connection is not open.
  bool send(const livekit::SignalRequest& request);
  // Says goodbye with the reason (the server then ends this participant's session) and closes.
  void leave(livekit::DisconnectReason reason = livekit::CLIENT_INITIATED);
  // Closes without a goodbye. A join under way then ends at once as `closed`.
  void close();
  // Closes for good while the owner goes away: a join under way is not resumed.
  void discard();

  State state() const { return state_; }
  // Pings sent and pongs received since the join, for tests and diagnostics.
  int pingsSent() const { return pingsSent_; }
  int pongsReceived() const { return pongsReceived_; }

signals:
  void response(const livekit::SignalResponse& response);
  // The connection ended without this side's leave: lost socket, missed pongs or the server's
  // leave (`reason` is then the server's).
  void disconnected(livekit::DisconnectReason reason, bool canReconnect);
  void joinSettled();

private:
  void onBinary(const QByteArray& frame);
  void onSocketClosed();
  void sendPing();
  void finish(State state);

  QPointer<QWebSocket> socket_;
  State state_ = State::idle;
  std::optional<livekit::JoinResponse> joined_;
  std::optional<SignalError> joinError_;
  QTimer joinTimer_;
  QTimer pingTimer_;
  QTimer pongTimer_;
  int pingsSent_ = 0;
  int pongsReceived_ = 0;
  QString redactedUrl_;
  bool discarding_ = false;
};

}  // namespace live_kit
