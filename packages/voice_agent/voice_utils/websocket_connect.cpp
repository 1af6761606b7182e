/*
 * Runs one voice conversation over a WebSocket. Incoming frames are numbered, decoded on the
 * thread pool and applied in arrival order; speech goes into a queue that a periodic tick feeds to
 * the player, while texts and transcripts go to the callbacks. The generation counter ties this
 * together: connect and stop each raise it, and work started under an older value is discarded
 * when it resumes. Connection state, queues and callbacks are touched outside the workers only.
 */
#include "voice_agent/voice_utils/websocket_connect.h"

#include "common/json.h"
#include "common/logger.h"

#include <qcoro/qcorosignal.h>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWebSocket>

WebsocketConnect::WebsocketConnect(QObject* parent) : WebsocketConnect(Devices{}, parent) {}

// The player is made here but opened by connect. self_ is a shared cell holding this object's
// address, which decoding jobs can keep after the object is gone.
WebsocketConnect::WebsocketConnect(Devices devices, QObject* parent)
    : QObject(parent),
      devices_(std::move(devices)),
      player_(devices_.makePlayer()),
      self_(std::make_shared<WebsocketConnect*>(this)) {}

// Emptying the shared cell first turns results still on their way from the workers into no-ops.
// Unlike stop(), this calls no speech callback.
WebsocketConnect::~WebsocketConnect() {
  *self_ = nullptr;
  dropSocket(true);
  if (playerStarted_) {
    player_->stop();
    player_->close();
  }
}

// A value such as "a&b" goes into the query as "a%26b" and so stays one value.
QUrl WebsocketConnect::conversationUrl(const DeploymentSettings& settings) {
  QUrl url(QStringLiteral("wss://") + settings.voiceAgentHost +
           QStringLiteral("/v1/convai/conversation"));
  QUrlQuery query;
  // Encoded fully, so that no value can add or change a parameter.
  query.addQueryItem(QStringLiteral("agent_id"),
                     QString::fromLatin1(QUrl::toPercentEncoding(settings.voiceAgentId)));
  query.addQueryItem(QStringLiteral("conversation_signature"),
                     QString::fromLatin1(QUrl::toPercentEncoding(settings.voiceAgentSignature)));
  url.setQuery(query);
  return url;
}

void WebsocketConnect::setConnected(bool connected) {
  if (connected_ == connected) return;
  connected_ = connected;
  emit connectedChanged();
}

QCoro::Task<std::expected<void, QString>> WebsocketConnect::connect(
    std::optional<QString> initialText) {
  // Whatever is left of the previous conversation goes first, also when the service closed it
  // while its speech was still playing: nothing of it is carried over.
  QPointer<WebsocketConnect> self(this);
  if (connected_ || connecting_ || channel_ || playerStarted_) co_await stop();
  if (!self) co_return std::unexpected(QStringLiteral("stopped while connecting"));
  // Taken after stop(), which raises the counter itself. The local copy lets this coroutine
  // notice, after its wait, that a later stop or connect has overtaken it.
  const quint64 generation = ++generation_;
  // Both counters restart together: applying waits for exactly nextToApply_, so a mismatch would
  // hold back the new conversation's frames.
  nextSequence_ = nextToApply_ = 0;
  decodedAhead_.clear();
  const QUrl url = conversationUrl(DeploymentSettings::current());
  // A host that makes no address would fail inside the socket's open, before anything listens.
  if (!url.isValid() || url.host().isEmpty()) {
    consoleLog(QStringLiteral("voice agent connection failed: the host makes no address"));
    co_return std::unexpected(QStringLiteral("The voice agent's address is not valid."));
  }
  connecting_ = true;
  if (initialText) textsWhileConnecting_ << *initialText;

  // The player and its tick are running before the socket opens, so the first speech to arrive can
  // be played at once.
  if (!playerStarted_) {
    player_->open();
    player_->start(voice::kSampleRate, voice::kChannels, kPlayerBufferBytes);
    playerStarted_ = true;
    drainTimer_ = devices_.makeTicker();
    drainTimer_->start(kDrainInterval, [this] { drain(); });
  }

  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  // Added to the default certificates, not put in their place.
  if (const auto& extra = DeploymentSettings::current().extraCaCertificates; !extra.isEmpty())
    ssl.addCaCertificates(extra);
  socket->setSslConfiguration(ssl);
  channel_ = socket;
  QObject::connect(socket, &QWebSocket::connected, this,
                   [this, socket] { emit openFinished(socket, true); });
  // The same signal has two meanings: after a successful opening it is the end of the
  // conversation, before that it is a failed attempt. The "opened" property tells them apart.
  QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
    if (socket->property("opened").toBool())
      onSocketClosed(socket);
    else
      emit openFinished(socket, false);
  });
  QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                   [this, socket](QAbstractSocket::SocketError) {
                     // The property outlasts the signal, so a failure is still seen by a wait that
                     // has not begun yet.
                     socket->setProperty("failed", true);
                     if (!socket->property("opened").toBool()) emit openFinished(socket, false);
                   });
  QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                   [this, generation](const QString& frame) { onFrame(generation, frame); });
  socket->open(url);

  bool ok = false;
  // An error the socket reports inside open() came before the wait below could hear it.
  while (!socket->property("failed").toBool()) {
    // The signal is shared by all attempts, so a result for another socket is ignored and the wait
    // goes on.
    const auto [finished, result] = co_await qCoro(this, &WebsocketConnect::openFinished);
    if (finished == socket) {
      ok = result;
      break;
    }
  }
  // The object may have been destroyed during the wait, so self is tested before any member is
  // read. A changed generation means stop() has already cleaned up, and this attempt must leave
  // the current state alone.
  if (!self || generation != generation_) co_return std::unexpected(kStopped);
  connecting_ = false;
  if (!ok) {
    // Copied before dropSocket aborts the socket and schedules its deletion.
    const QString error = socket->errorString();
    textsWhileConnecting_.clear();
    dropSocket(false);
    consoleLog(QStringLiteral("voice agent connection failed"));  // the error may name the address
    co_return std::unexpected(error);
  }
  socket->setProperty("opened", true);
  setConnected(true);
  send(Json{{"type", "ping"}});
  // Texts gathered during the opening go out after the ping, in the order they were given. The
  // list is emptied before sending begins.
  for (const QString& text : std::exchange(textsWhileConnecting_, {})) sendTextMessage(text);
  co_return {};
}

// Ends the conversation in any state, including a half-finished opening, and does nothing harmful
// when already idle. The generation is raised first, so frames being decoded and a waiting connect
// are outdated before any callback or signal runs.
QCoro::Task<void> WebsocketConnect::stop() {
  ++generation_;
  decodedAhead_.clear();
  const bool wasOpening = connecting_;
  connecting_ = false;
  textsWhileConnecting_.clear();
  setConnected(false);
  drainTimer_.reset();
  playbackQueue_.clear();
  turnAudio_.clear();
  turnAudioStarted_ = false;
  if (hasPendingSpeech_) {
    // Cleared before the callback, so a nested stop() does not report the same end twice.
    hasPendingSpeech_ = false;
    if (onSpeechEnd) onSpeechEnd();  // the discarded speech has ended
  }
  QPointer<QWebSocket> socket = channel_;
  dropSocket(true);
  // Wakes the connect() still waiting for this socket. dropSocket has cut the socket's own
  // signals, so nothing else would resume it; it then finds the generation changed and returns
  // kStopped.
  if (wasOpening && socket) emit openFinished(socket, false);
  if (playerStarted_) {
    playerStarted_ = false;
    player_->stop();
    player_->close();
  }
  co_return;
}

// Detaches the socket before closing it, so that the close does not come back as a service-side
// end or a failed opening. A normal close is used only on an established connection; otherwise the
// socket is aborted.
void WebsocketConnect::dropSocket(bool closeNormally) {
  QWebSocket* socket = channel_;
  channel_ = nullptr;
  if (!socket) return;
  QObject::disconnect(socket, &QWebSocket::textMessageReceived, this, nullptr);
  QObject::disconnect(socket, &QWebSocket::disconnected, this, nullptr);
  QObject::disconnect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                      nullptr);
  QObject::disconnect(socket, &QWebSocket::connected, this, nullptr);
  if (closeNormally && socket->state() == QAbstractSocket::ConnectedState)
    socket->close(QWebSocketProtocol::CloseCodeNormal);
  else
    socket->abort();
  // Deletion is deferred because this can run inside one of the socket's own signals, as it does
  // from onSocketClosed.
  socket->deleteLater();
}

// The queue, the tick and the player are left running, so playerStarted_ stays true and makes the
// next connect() go through stop() first.
void WebsocketConnect::onSocketClosed(QWebSocket* socket) {
  if (socket != channel_) return;
  // The service ended the conversation. Speech already received still plays out; stop releases
  // the rest.
  consoleLog(
      QStringLiteral("voice agent connection closed by the service (%1)").arg(socket->closeCode()));
  dropSocket(false);
  setConnected(false);
}

// Sends at once when connected and keeps the text for later while connecting. In any other state
// the text is dropped.
void WebsocketConnect::sendTextMessage(const QString& text) {
  consoleLog(QStringLiteral("sendTextMessage connected ") + (connected_ ? "true" : "false"));
  if (connected_ && channel_) {
    send(Json{{"type", "user_message"}, {"text", toStd(text)}});
  } else if (connecting_) {
    textsWhileConnecting_ << text;
  }
}

// Microphone audio is never queued: a chunk that comes without an open connection is dropped, so
// no stale sound is sent later.
void WebsocketConnect::sendMessage(const QString& base64Chunk) {
  if (connected_ && channel_) send(Json{{"user_audio_chunk", toStd(base64Chunk)}});
}

void WebsocketConnect::send(const Json& frame) {
  if (channel_) channel_->sendTextMessage(jsonText(frame));
}

void WebsocketConnect::onFrame(quint64 generation, const QString& frame) {
  if (generation != generation_) return;
  // Numbered on arrival, before the workers can finish in a different order.
  const quint64 sequence = nextSequence_++;
  auto self = self_;
  // The job captures copies and the shared cell, not this, so it may outlive the connection.
  QThreadPool::globalInstance()->start([self, generation, sequence, bytes = frame.toUtf8()] {
    Decoded decoded;
    // A frame that fails to parse is still delivered under its number, with no object. Leaving it
    // out would make a gap that blocks the frames after it.
    decoded.sequence = sequence;
    auto parsed = parseJson(bytes);
    if (parsed && parsed->is_object()) {
      decoded.object = std::move(*parsed);
      const Json& object = *decoded.object;
      if (object.contains("audio_event")) {
        decoded.isAudio = true;
        const Json& event = object["audio_event"];
        if (event.is_object() && event.contains("audio_base_64") &&
            event["audio_base_64"].is_string()) {
          auto result = QByteArray::fromBase64Encoding(
              QByteArray::fromStdString(event["audio_base_64"].get<std::string>()),
              QByteArray::AbortOnBase64DecodingErrors);
          if (result) decoded.audio = std::move(result.decoded);
        }
      }
    }
    // Posted to the application object's thread, so the cell is read there and not on the worker.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, generation, decoded = std::move(decoded)] {
          if (WebsocketConnect* connection = *self) connection->applyDecoded(generation, decoded);
        },
        Qt::QueuedConnection);
  });
}

// If frame 1 is decoded before frame 0, it waits in decodedAhead_; when 0 arrives, the loop
// applies 0 and then 1.
void WebsocketConnect::applyDecoded(quint64 generation, const Decoded& decoded) {
  if (generation != generation_) return;  // stopped or restarted meanwhile
  decodedAhead_.insert(decoded.sequence, decoded);
  // Results are applied in arrival order, whatever order the workers finished in.
  while (!decodedAhead_.isEmpty() && decodedAhead_.firstKey() == nextToApply_) {
    // Taken out as a copy, because a callback inside handle may call stop() and clear the map.
    const Decoded next = decodedAhead_.take(nextToApply_++);
    handle(next);
    if (generation != generation_) return;  // a callback stopped the conversation
  }
}

// An audio event is finished here even if its audio was undecodable; other keys in that frame are
// not looked at.
void WebsocketConnect::handle(const Decoded& decoded) {
  if (!decoded.object) return;
  const Json& object = *decoded.object;
  if (decoded.isAudio) {
    if (decoded.audio) addChunk(*decoded.audio);
    return;
  }
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys << fromStd(it.key());
  consoleLog(QStringLiteral("WS event keys: [") + keys.join(QStringLiteral(", ")) + ']');
  if (object.contains("agent_response_event")) {
    const Json& event = object["agent_response_event"];
    if (!event.is_object() || !event.contains("agent_response") ||
        !event["agent_response"].is_string())
      return;
    const QString text = fromStd(event["agent_response"].get<std::string>());
    consoleLog(QStringLiteral("get the response text (%1 characters)").arg(text.size()));
    // Hands over the chunks collected since the previous response and starts a new turn, so the
    // next chunk triggers onSpeechStart again.
    const QList<QByteArray> audio = std::exchange(turnAudio_, {});
    turnAudioStarted_ = false;
    if (onAgentResponse) onAgentResponse(text, audio);
  } else if (object.contains("user_transcription_event")) {
    const Json& event = object["user_transcription_event"];
    if (!event.is_object() || !event.contains("user_transcript") ||
        !event["user_transcript"].is_string())
      return;
    if (onUserTranscript) onUserTranscript(fromStd(event["user_transcript"].get<std::string>()));
  }
}

void WebsocketConnect::addChunk(const QByteArray& chunk) {
  // When more arrives than is played, the oldest queued speech goes rather than being delayed.
  while (int(playbackQueue_.size()) >= kMaxQueuedChunks) playbackQueue_.pop_front();
  playbackQueue_.push_back(chunk);
  // The turn's record keeps chunks that the queue limit discards, so the response callback gets
  // the whole audio even when playback skipped some.
  turnAudio_ << chunk;
  hasPendingSpeech_ = true;
  if (!turnAudioStarted_) {
    turnAudioStarted_ = true;
    if (onSpeechStart) onSpeechStart();
  }
}

// Called on each tick. The end of speech is reported on the first tick that finds the queue empty,
// after the last piece was fed on an earlier one.
void WebsocketConnect::drain() {
  if (playbackQueue_.empty()) {
    if (hasPendingSpeech_) {
      hasPendingSpeech_ = false;
      if (onSpeechEnd) onSpeechEnd();
    }
    return;
  }
  if (!playerStarted_) return;
  // At most 80 ms of audio per tick; a first chunk longer than that goes alone.
  QByteArray out = playbackQueue_.front();
  playbackQueue_.pop_front();
  // Whole chunks are joined, never split. 80 ms is 2,560 bytes, so of three 1,000-byte chunks two
  // go now, and the third, which would make 3,000, waits for the next tick.
  while (!playbackQueue_.empty() && out.size() + playbackQueue_.front().size() <= kDrainBytes) {
    out += playbackQueue_.front();
    playbackQueue_.pop_front();
  }
  player_->feed(out);
}

#include "moc_websocket_connect.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
