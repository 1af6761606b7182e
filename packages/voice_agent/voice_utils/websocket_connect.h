#pragma once
// One spoken conversation with the conversational-AI service over a WebSocket: sends the member's
// typed text and microphone pieces, receives the agent's speech, its reply text and the transcript
// of what the member said, and plays the speech live through a queue drained every 80 ms.
//
// Frames are decoded (JSON, and the Base64 of an audio chunk) on short-lived workers and applied
// on the UI thread strictly in the order they arrived. `connected` follows the socket: it is set
// once the socket is open and cleared by stop, by a failed opening and by the service's close.
// A text typed while the socket is still opening is sent right after the ping.
//
// Nothing of the conversation is logged: no frame, transcript, reply text, address or signature.
#include "common/deployment_settings.h"
#include "common/json.h"
#include "voice_agent/voice_utils/audio_io.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <expected>
#include <optional>

class QWebSocket;

class WebsocketConnect : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)

public:
  static constexpr int kMaxQueuedChunks = 30;
  static constexpr int kDrainBytes = 2560;  // 80 ms of audio
  static constexpr std::chrono::milliseconds kDrainInterval{80};
  static constexpr int kPlayerBufferBytes = 8192;

  struct Devices {
    std::function<std::unique_ptr<voice::PcmPlayer>()> makePlayer = &voice::makeDevicePlayer;
    std::function<std::unique_ptr<voice::Ticker>()> makeTicker = &voice::makeTimerTicker;
  };

  explicit WebsocketConnect(QObject* parent = nullptr);
  explicit WebsocketConnect(Devices devices, QObject* parent = nullptr);
  ~WebsocketConnect() override;

  // "wss://<host>/v1/convai/conversation?agent_id=<id>&conversation_signature=<signature>".
  static QUrl conversationUrl(const DeploymentSettings& settings);
  // The failure of a connect that a stop overtook: nothing to tell the member.
  static inline const QString kStopped = QStringLiteral("stopped while connecting");

  // Opens a new conversation (stopping the current one first), sends the ping, then the initial
  // text when given. Fails with the socket's error text when the socket cannot be opened (also at
  // once, when the settings' host makes no address), or with `kStopped` when stop comes first.
  QCoro::Task<std::expected<void, QString>> connect(
      std::optional<QString> initialText = std::nullopt);
  // Releases everything: queued speech is discarded (onSpeechEnd once if speech was pending),
  // the socket is closed with 1000, the player stopped and closed. Always completes.
  QCoro::Task<void> stop();

  // The member's typed text: sent when connected, kept until the socket opens while connecting,
  // else nothing.
  void sendTextMessage(const QString& text);
  // One Base64 microphone piece; sent only when connected.
  void sendMessage(const QString& base64Chunk);

  bool isConnected() const { return connected_; }
  bool isConnecting() const { return connecting_; }
  bool isPlayerStarted() const { return playerStarted_; }
  int queuedChunks() const { return int(playbackQueue_.size()); }

  // Installed by the owner before the first connect; each may be empty.
  std::function<void(const QString& text, const QList<QByteArray>& turnAudio)> onAgentResponse;
  std::function<void(const QString& text)> onUserTranscript;
  std::function<void()> onSpeechStart;
  std::function<void()> onSpeechEnd;

signals:
  void connectedChanged();
  // Internal: the opening handshake of `socket` ended.
  void openFinished(QWebSocket* socket, bool ok);

private:
  struct Decoded {
    quint64 sequence = 0;
    std::optional<Json> object;       // none: not a JSON object
    bool isAudio = false;             // held "audio_event"
    std::optional<QByteArray> audio;  // the decoded chunk of an audio frame, none when invalid
  };

  void setConnected(bool connected);
  void onFrame(quint64 generation, const QString& frame);
  void applyDecoded(quint64 generation, const Decoded& decoded);
  void handle(const Decoded& decoded);
  void addChunk(const QByteArray& chunk);
  void drain();
  void send(const Json& frame);
  void onSocketClosed(QWebSocket* socket);
  void dropSocket(bool closeNormally);

  Devices devices_;
  std::unique_ptr<voice::PcmPlayer> player_;
  std::unique_ptr<voice::Ticker> drainTimer_;
  QPointer<QWebSocket> channel_;
  bool connected_ = false;
  bool connecting_ = false;
  bool playerStarted_ = false;
  bool hasPendingSpeech_ = false;
  bool turnAudioStarted_ = false;
  QList<QByteArray> turnAudio_;
  std::deque<QByteArray> playbackQueue_;
  QStringList textsWhileConnecting_;

  // Each connect and stop starts a new generation: results of an older one are discarded.
  quint64 generation_ = 0;
  quint64 nextSequence_ = 0;
  quint64 nextToApply_ = 0;
  QMap<quint64, Decoded> decodedAhead_;
  // Cleared when this object goes, so that late worker results find nobody.
  std::shared_ptr<WebsocketConnect*> self_;
};
