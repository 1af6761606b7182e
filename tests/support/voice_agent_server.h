#pragma once
// A conversational-AI voice service for tests, over TLS on 127.0.0.1 (a StubWebSocketServer in
// secure mode): it records what the client sends, gathers the microphone audio of each
// connection, answers typed messages with a scripted turn (speech chunks, then the reply text),
// and lets the test push any event itself. The frames are the service's own: "audio_event",
// "agent_response_event", "user_transcription_event" and the greeting
// "conversation_initiation_metadata", sent when a conversation opens.
#include "support/stub_websocket_server.h"

#include "common/json.h"

class VoiceAgentServer : public QObject {
public:
  explicit VoiceAgentServer(const QSslConfiguration& tls, QObject* parent = nullptr);

  StubWebSocketServer& socket() { return server_; }
  // "127.0.0.1:<port>", the host for the deployment settings.
  QString host() const;

  // The reply to a typed message: these speech chunks (PCM), then the reply text (the text given
  // with "{}" replaced by the member's text). No chunks: a reply without speech.
  QList<QByteArray> replyAudio;
  QString replyText = QStringLiteral("You said: {}");
  // Whether to greet each new conversation with "conversation_initiation_metadata".
  bool greet = true;

  // Every frame received, parsed (a frame that is not JSON is kept as a string).
  QList<Json> frames(int connection = -1) const;
  // The microphone audio received on a connection, decoded and joined in order.
  QByteArray microphoneAudio(int connection) const;

  void sendAudio(int connection, const QByteArray& pcm);
  void sendAgentResponse(int connection, const QString& text);
  void sendTranscript(int connection, const QString& text);
  void sendRaw(int connection, const QString& frame) { server_.sendText(connection, frame); }

private:
  QStringList reply(int connection, const QString& text);
  StubWebSocketServer server_;
  QMap<int, QByteArray> microphone_;
};

// The frames, as texts.
QString audioEventFrame(const QByteArray& pcm, int eventId = 1);
QString agentResponseFrame(const QString& text);
QString userTranscriptFrame(const QString& text);
