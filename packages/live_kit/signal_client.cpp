/*
 * Turns the room's signalling exchange into one awaited join followed by signals. A join opens a
 * socket and suspends until joinSettled; whoever emits that has first filled joined_ or
 * joinError_, which the resumed coroutine then reads. After a successful join, the ping timer
 * sends requests and incoming frames either stop the pong timer, end the connection or go out
 * through response. Endings pass through finish, which stops the timers, lets go of the socket and
 * cancels a join still waiting. Outcomes are stored before a signal is emitted, because the
 * receiver may act on them at once.
 */
#include "live_kit/signal_client.h"

#include "call_domain/entities/call_entities.h"
#include "common/deployment_settings.h"
#include "common/logger.h"

#include <qcoro/qcorosignal.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUrlQuery>
#include <QWebSocket>

namespace live_kit {

namespace {
constexpr auto kClientVersion = "1.0.0";
}  // namespace

// Works on its own copy of the text. A value ends at the next "&" or white space, so
// "access_token=abc&sdk=cpp" becomes "access_token=<hidden>&sdk=cpp" and the rest stays readable.
QString withoutTokens(QString text) {
  static const QRegularExpression token(QStringLiteral("(access_token=)[^&\\s]*"));
  return text.replace(token, QStringLiteral("\\1<hidden>"));
}

QUrl signalUrl(const QUrl& roomUrl, const QString& token, const SignalOptions& options) {
  // Whatever query or fragment the room address had is dropped, and a path such as "/base/" loses
  // its slash so that the result is "/base/rtc".
  QUrl url = roomUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
  url.setPath(url.path() + QStringLiteral("/rtc"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("access_token"), token);
  query.addQueryItem(QStringLiteral("auto_subscribe"), options.autoSubscribe ? "1" : "0");
  query.addQueryItem(QStringLiteral("sdk"), QStringLiteral("cpp"));
  query.addQueryItem(QStringLiteral("version"), QString::fromLatin1(kClientVersion));
  query.addQueryItem(QStringLiteral("protocol"), QString::number(options.protocol));
  query.addQueryItem(QStringLiteral("adaptive_stream"), options.adaptiveStream ? "1" : "0");
  query.addQueryItem(QStringLiteral("os"), QStringLiteral("linux"));
  // The two rejoin parameters go together: without an earlier session id the server sees a plain
  // new join.
  if (!options.reconnectSid.isEmpty()) {
    query.addQueryItem(QStringLiteral("reconnect"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("sid"), options.reconnectSid);
  }
  url.setQuery(query);
  return url;
}

SignalClient::SignalClient(QObject* parent) : QObject(parent) {
  // The join and pong timers fire once per start; the ping timer keeps repeating at its interval.
  joinTimer_.setSingleShot(true);
  pongTimer_.setSingleShot(true);
  connect(&joinTimer_, &QTimer::timeout, this, [this] {
    joinError_ = SignalError{SignalError::Kind::timeout,
                             QStringLiteral("no answer to the join from ") + redactedUrl_};
    emit joinSettled();
  });
  connect(&pingTimer_, &QTimer::timeout, this, &SignalClient::sendPing);
  connect(&pongTimer_, &QTimer::timeout, this, [this] {
    consoleLog(QStringLiteral("LiveKit: no pong in time, the connection is lost"));
    // Closed before the signal goes out, so a handler already sees the closed state and no socket.
    finish(State::closed);
    emit disconnected(livekit::CONNECTION_TIMEOUT, true);
  });
}

// Uses discard rather than close, so that no waiting join is woken while the object is being
// destroyed.
SignalClient::~SignalClient() { discard(); }

// The arguments are taken by value because the coroutine outlives the call expression: references
// could dangle once it suspends.
QCoro::Task<std::expected<livekit::JoinResponse, SignalError>> SignalClient::join(
    QString url, QString token, SignalOptions options) {
  using Result = std::expected<livekit::JoinResponse, SignalError>;
  const QUrl room(url);
  redactedUrl_ = redactedRoomUrl(url);
  if (!room.isValid() || room.scheme() != QLatin1String("wss")) {
    // The token would travel in the clear (or nowhere sensible): no socket is opened.
    co_return Result(
        std::unexpect,
        SignalError{SignalError::Kind::insecureAddress,
                    QStringLiteral("the room address is not a wss address: ") + redactedUrl_});
  }
  // Must come before the resets: finish judges from the old joined_ and joinError_ whether an
  // earlier join is still waiting and has to be cancelled.
  close();
  joined_.reset();
  joinError_.reset();
  pingsSent_ = 0;
  pongsReceived_ = 0;
  state_ = State::connecting;

  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket_ = socket;
  // The deployment's certificates are added to the default ones and do not replace them.
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  if (const auto& extra = DeploymentSettings::current().extraCaCertificates; !extra.isEmpty())
    ssl.addCaCertificates(extra);
  socket->setSslConfiguration(ssl);
  connect(socket, &QWebSocket::binaryMessageReceived, this,
          [this, socket](const QByteArray& frame) {
            // A frame from a socket that finish has already let go of no longer matches socket_
            // and is ignored.
            if (socket == socket_) onBinary(frame);
          });
  connect(socket, &QWebSocket::disconnected, this, [this, socket] {
    if (socket == socket_) onSocketClosed();
  });
  // A socket that never opens (refused, a certificate not trusted) may not report a disconnect.
  connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, socket](QAbstractSocket::SocketError) {
            // Only the first outcome of a join counts. After it, or once connected, an error is
            // left to the disconnected handler.
            if (socket != socket_ || state_ != State::connecting || joined_ || joinError_) return;
            joinError_ =
                SignalError{SignalError::Kind::connectionFailed,
                            QStringLiteral("the connection to ") + redactedUrl_ +
                                QStringLiteral(" failed: ") + withoutTokens(socket->errorString())};
            emit joinSettled();
          });
  consoleLog(QStringLiteral("LiveKit: connecting to ") + redactedUrl_);
  // Started before the socket opens, so the limit covers connecting, the handshakes and the wait
  // for the JoinResponse together.
  joinTimer_.start(options.joinTimeout);
  socket->open(signalUrl(room, token, options));

  // The client may be deleted while the coroutine is suspended, so this is checked before any
  // member is touched again.
  QPointer<SignalClient> self(this);
  co_await qCoro(this, &SignalClient::joinSettled);
  if (!self) co_return Result(std::unexpect, SignalError{SignalError::Kind::closed, {}});
  joinTimer_.stop();
  if (joined_) {
    state_ = State::connected;
    const int interval = joined_->ping_interval();
    // An interval of 0 means no pings, and therefore no pong time-out either, since only sendPing
    // starts that timer.
    if (interval > 0) pingTimer_.start(std::chrono::seconds(interval));
    co_return Result(livekit::JoinResponse(*joined_));
  }
  // Copied before finish runs. With joinError_ set, finish does not take the join for a pending
  // one and emits nothing more.
  const SignalError error = joinError_.value_or(
      SignalError{SignalError::Kind::connectionFailed, QStringLiteral("the join failed")});
  finish(State::closed);
  co_return Result(std::unexpect, error);
}

// True means the bytes were handed to the socket, not that the server received them.
bool SignalClient::send(const livekit::SignalRequest& request) {
  if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
  const std::string bytes = request.SerializeAsString();
  socket_->sendBinaryMessage(QByteArray(bytes.data(), qsizetype(bytes.size())));
  return true;
}

void SignalClient::leave(livekit::DisconnectReason reason) {
  livekit::SignalRequest request;
  request.mutable_leave()->set_reason(reason);
  request.mutable_leave()->set_action(livekit::LeaveRequest::DISCONNECT);
  // The goodbye may still sit in the socket's buffer; flushing pushes it out before finish closes
  // the connection.
  if (send(request) && socket_) socket_->flush();
  finish(State::closed);
}

// A client that never joined stays idle; from any other state it becomes closed.
void SignalClient::close() { finish(state_ == State::idle ? State::idle : State::closed); }

void SignalClient::discard() {
  // Set before closing because finish reads it, and it stays set afterwards.
  discarding_ = true;
  close();
}

// The common teardown. It can be called repeatedly: without a socket it only stops the timers and
// sets the state.
void SignalClient::finish(State state) {
  // Read before state_ is overwritten below, or a pending join could not be recognised.
  const bool joinPending = state_ == State::connecting && !joined_ && !joinError_;
  joinTimer_.stop();
  pingTimer_.stop();
  pongTimer_.stop();
  state_ = state;
  if (QWebSocket* socket = socket_) {
    // Cleared and disconnected before the close, so the socket's own disconnected signal cannot
    // re-enter onSocketClosed. Deletion is deferred because finish may be running inside a slot
    // called by this very socket.
    socket_ = nullptr;
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
  }
  // A join under way ends with the connection: its caller hears it at once rather than waiting
  // for an answer that can no longer come. Not while going away: nothing may resume then.
  if (joinPending && !discarding_) {
    joinError_ = SignalError{SignalError::Kind::closed, QStringLiteral("the join was cancelled")};
    emit joinSettled();
  }
}

void SignalClient::onBinary(const QByteArray& frame) {
  livekit::SignalResponse message;
  if (!message.ParseFromArray(frame.constData(), int(frame.size()))) {
    consoleLog(QStringLiteral("LiveKit: an unreadable signalling message was dropped"));
    return;
  }
  switch (message.message_case()) {
    case livekit::SignalResponse::kJoin:
      // A repeated or late JoinResponse is ignored; state_ becomes connected only when join
      // resumes.
      if (state_ == State::connecting && !joined_) {
        joined_ = message.join();
        emit joinSettled();
      }
      return;
    case livekit::SignalResponse::kPongResp:
    case livekit::SignalResponse::kPong:
      // Either form of pong counts, and one is enough to clear the wait, however many pings went
      // out before it.
      ++pongsReceived_;
      pongTimer_.stop();
      return;
    case livekit::SignalResponse::kLeave: {
      const auto& leave = message.leave();
      // A leave that arrives before the JoinResponse is a refusal. It reaches the caller as join's
      // error with the server's reason, and disconnected is not emitted.
      if (state_ == State::connecting && !joined_) {
        joinError_ = SignalError{SignalError::Kind::refused,
                                 QStringLiteral("the server refused the join"), leave.reason()};
        emit joinSettled();
        return;
      }
      finish(State::closed);
      // Only the DISCONNECT action rules out coming back; any other action reports canReconnect as
      // true.
      emit disconnected(leave.reason(), leave.action() != livekit::LeaveRequest::DISCONNECT);
      return;
    }
    default:
      emit response(message);
  }
}

void SignalClient::onSocketClosed() {
  // State and error text are taken first, since finish overwrites the one and drops the socket
  // holding the other.
  const State before = state_;
  QWebSocket* socket = socket_;
  const QString why = socket ? socket->errorString() : QString();
  // Said before the close, so that the join ends as the lost connection it is.
  const bool joining = before == State::connecting && !joined_ && !joinError_;
  if (joining)
    joinError_ = SignalError{SignalError::Kind::connectionFailed,
                             QStringLiteral("the connection to ") + redactedUrl_ +
                                 QStringLiteral(" closed: ") + withoutTokens(why)};
  finish(State::closed);
  if (joining) {
    emit joinSettled();
    return;
  }
  // Only an established connection is reported as lost; a failed join has already told its caller.
  if (before == State::connected) emit disconnected(livekit::SIGNAL_CLOSE, true);
}

void SignalClient::sendPing() {
  if (!joined_) return;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  livekit::SignalRequest ping;
  ping.mutable_ping_req()->set_timestamp(now);
  // A ping that could not be sent is not counted and starts no wait for a pong.
  if (!send(ping)) return;
  ++pingsSent_;
  const int timeout = joined_->ping_timeout();
  // A running timer is not restarted, so it measures from the oldest unanswered ping. With an
  // interval of 5 s and a time-out of 15 s, the ping at 5 s starts it and silence ends the
  // connection at 20 s; restarting it at each ping would keep it from ever firing.
  if (timeout > 0 && !pongTimer_.isActive()) pongTimer_.start(std::chrono::seconds(timeout));
}

}  // namespace live_kit

#include "moc_signal_client.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
