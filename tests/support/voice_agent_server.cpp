/*
 * Plays the service's side of a conversation over a stub WebSocket server. Incoming text goes to
 * one handler, which either adds decoded audio to the connection's buffer or returns the frames of
 * a scripted turn. Scripted turns and events pushed by the test share the same frame builders, so
 * both have the same shape.
 */
#include "support/voice_agent_server.h"

QString audioEventFrame(const QByteArray& pcm, int eventId) {
  return jsonText(Json{
      {"type", "audio"},
      {"audio_event", {{"audio_base_64", pcm.toBase64().toStdString()}, {"event_id", eventId}}}});
}

QString agentResponseFrame(const QString& text) {
  return jsonText(Json{{"type", "agent_response"},
                       {"agent_response_event", {{"agent_response", toStd(text)}}}});
}

QString userTranscriptFrame(const QString& text) {
  return jsonText(Json{{"type", "user_transcript"},
                       {"user_transcription_event", {{"user_transcript", toStd(text)}}}});
}

VoiceAgentServer::VoiceAgentServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent), server_(tls) {
  server_.onText([this](int connection, const QString& text) { return reply(connection, text); });
  connect(&server_, &StubWebSocketServer::connected, this, [this](int connection) {
    // Read when a client connects, so a change affects later conversations only.
    if (!greet) return;
    server_.sendText(connection,
                     jsonText(Json{{"type", "conversation_initiation_metadata"},
                                   {"conversation_initiation_metadata_event",
                                    {{"conversation_id", "conv-" + std::to_string(connection)},
                                     {"agent_output_audio_format", "pcm_16000"}}}}));
  });
}

QString VoiceAgentServer::host() const {
  return QStringLiteral("127.0.0.1:%1").arg(server_.port());
}

QList<Json> VoiceAgentServer::frames(int connection) const {
  QList<Json> out;
  for (const QString& text : server_.textMessages(connection)) {
    auto parsed = parseJson(text.toUtf8());
    // Text that does not parse still takes a place in the list, so indexes match the order of the
    // messages received.
    out << (parsed ? *parsed : Json(toStd(text)));
  }
  return out;
}

QByteArray VoiceAgentServer::microphoneAudio(int connection) const {
  // A connection that has sent no audio gives an empty array and no new map entry.
  return microphone_.value(connection);
}

void VoiceAgentServer::sendAudio(int connection, const QByteArray& pcm) {
  server_.sendText(connection, audioEventFrame(pcm));
}
void VoiceAgentServer::sendAgentResponse(int connection, const QString& text) {
  server_.sendText(connection, agentResponseFrame(text));
}
void VoiceAgentServer::sendTranscript(int connection, const QString& text) {
  server_.sendText(connection, userTranscriptFrame(text));
}

QStringList VoiceAgentServer::reply(int connection, const QString& text) {
  auto parsed = parseJson(text.toUtf8());
  if (!parsed || !parsed->is_object()) return {};
  const Json& frame = *parsed;
  if (frame.contains("user_audio_chunk") && frame["user_audio_chunk"].is_string()) {
    // Each chunk is decoded before joining, because base64 padding may end any of them.
    microphone_[connection] += QByteArray::fromBase64(
        QByteArray::fromStdString(frame["user_audio_chunk"].get<std::string>()));
    return {};
  }
  // The null default makes a frame without a "type" compare unequal instead of throwing.
  if (frame.value("type", Json()) == Json("user_message") && frame.contains("text")) {
    QStringList out;
    // Ids restart at 1 for each typed message: two chunks go out as 1 and 2, then the text.
    int id = 1;
    for (const QByteArray& chunk : replyAudio) out << audioEventFrame(chunk, id++);
    QString answer = replyText;
    answer.replace(QStringLiteral("{}"), fromStd(frame["text"].get<std::string>()));
    out << agentResponseFrame(answer);
    return out;
  }
  return {};  // the ping and anything else: no answer
}
