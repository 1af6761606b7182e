/*
 * Runs one conversation with an agent in a LiveKit room. start() fetches the join details, joins
 * the room and gives the agent a limited time to become active; room signals then drive the
 * connection state, the agent failure and the transcript. Incoming transcription streams and texts
 * sent from here end up in one message list, keyed by message id. Observers learn of changes
 * through changed(). The coroutines hold a QPointer to the session, because it can be destroyed
 * while they wait.
 */
#include "live_kit/agent_session.h"

#include "common/logger.h"

#include <QUuid>

namespace live_kit {

namespace {
const QString kTranscriptionTopic = QStringLiteral("lk.transcription");
const QString kChatTopic = QStringLiteral("lk.chat");
const QString kSegmentId = QStringLiteral("lk.segment_id");

// An empty state compares unequal to all three, so a missing agent counts as inactive, as do idle
// and initializing.
bool isActive(std::optional<AgentState> state) {
  return state == AgentState::listening || state == AgentState::thinking ||
         state == AgentState::speaking;
}
}  // namespace

// The lookup is exact and case-sensitive; an unknown or empty word gives none, which isActive then
// treats as inactive.
std::optional<AgentState> agentStateFrom(const QString& attribute) {
  static const QHash<QString, AgentState> states{{"idle", AgentState::idle},
                                                 {"initializing", AgentState::initializing},
                                                 {"listening", AgentState::listening},
                                                 {"thinking", AgentState::thinking},
                                                 {"speaking", AgentState::speaking}};
  const auto it = states.constFind(attribute);
  if (it == states.constEnd()) return std::nullopt;
  return *it;
}

AgentSession::AgentSession(Room* room, TokenSource tokenSource, Options options, QObject* parent)
    : QObject(parent),
      room_(room),
      tokenSource_(std::move(tokenSource)),
      options_(std::move(options)) {
  room_->dataChannels = true;
  agentTimer_.setSingleShot(true);
  connect(&agentTimer_, &QTimer::timeout, this, [this] { checkAgentActive(); });
  // The room's connections are collected so that dispose() and the destructor can cut them; the
  // timer is a member and needs no such entry.
  connections_ << connect(room_, &Room::dataReceived, this,
                          [this](const livekit::DataPacket& p) { onData(p); });
  connections_ << connect(room_, &Room::participantsChanged, this, [this] { onParticipants(); });
  connections_ << connect(room_, &Room::activeSpeakersChanged, this, [this] { emit changed(); });
  connections_ << connect(room_, &Room::reconnecting, this,
                          [this] { setState(Room::State::reconnecting); });
  connections_ << connect(room_, &Room::reconnected, this,
                          [this] { setState(Room::State::connected); });
  connections_ << connect(room_, &Room::disconnected, this, [this] {
    agentTimer_.stop();
    setState(Room::State::disconnected);
  });
}

AgentSession::~AgentSession() {
  // QObject would cut these connections too, but only in its base destructor, after this class's
  // members are gone. Cutting them here keeps a late room signal from reaching destroyed members.
  for (const auto& c : std::as_const(connections_)) disconnect(c);
}

void AgentSession::setState(Room::State state) {
  if (state_ == state) return;
  state_ = state;
  emit changed();
}

QCoro::Task<void> AgentSession::start() {
  QPointer<AgentSession> self(this);
  error_.reset();
  agentFailure_.reset();
  agentSeen_ = false;
  ending_ = false;
  setState(Room::State::connecting);
  auto details = co_await tokenSource_();
  if (!self) co_return;
  // end() may have run while the token was being fetched; the session then must not join.
  if (ending_) co_return;
  if (!details) {
    error_ = SessionError{QStringLiteral("Connection failed: ") + details.error().message,
                          details.error().cause};
    setState(Room::State::disconnected);
    // setState emits only when the state changes, so this emit makes sure the new error is
    // announced even if the state was already disconnected.
    emit changed();
    co_return;
  }
  const bool joined =
      co_await room_->connect(details->serverUrl, details->participantToken, options_.signal);
  if (!self) co_return;
  // A join that fails after end() was called is the expected result of ending, so no error is
  // recorded.
  if (!joined && ending_) co_return;
  if (!joined) {
    const QString why = room_->lastError() ? withoutTokens(room_->lastError()->message)
                                           : QStringLiteral("the join failed");
    error_ = SessionError{QStringLiteral("Connection failed: ") + why, room_->lastError()};
    setState(Room::State::disconnected);
    emit changed();
    co_return;
  }
  setState(Room::State::connected);
  // The wait for the agent begins after the join, so time spent on the token and the connection
  // does not count. The timer starts before onParticipants(), which stops it again if an active
  // agent is already in the room.
  agentTimer_.start(options_.agentConnectTimeout);
  onParticipants();
  if (options_.preConnectAudio) {
    const auto mic = co_await room_->setMicrophoneEnabled(true);
    if (!self) co_return;
    // A microphone that does not open is only logged; the session stays connected and texts can
    // still be sent.
    if (!mic) consoleLog(QStringLiteral("LiveKit: the microphone did not open: ") + mic.error());
    emit changed();
  }
}

QCoro::Task<void> AgentSession::end() {
  ending_ = true;
  agentTimer_.stop();
  if (room_->state() != Room::State::disconnected) {
    QPointer<AgentSession> self(this);
    // Silencing is awaited before the disconnect, and the session may be destroyed meanwhile,
    // hence the check that follows.
    co_await room_->silence();
    if (!self) co_return;
    room_->disconnect();
  }
  // Half-received streams are dropped, but the messages stay, so the transcript can still be read
  // after the end.
  streams_.clear();
  setState(Room::State::disconnected);
}

QCoro::Task<void> AgentSession::dispose() {
  QPointer<AgentSession> self(this);
  co_await end();
  if (!self) co_return;
  // The connections are cut only after end() has finished, so the room's signals still arrive
  // while it shuts down.
  for (const auto& c : std::as_const(connections_)) disconnect(c);
  connections_.clear();
}

void AgentSession::dismissError() {
  if (!error_) return;
  error_.reset();
  emit changed();
}

void AgentSession::restoreMessageHistory(QList<TranscriptMessage> messages) {
  messages_ = std::move(messages);
  // Chunks that still arrive for an earlier stream find no entry and are ignored, so they cannot
  // add to the restored history.
  streams_.clear();
  emit changed();
}

std::optional<Participant> AgentSession::agentParticipant() const {
  for (const auto& p : room_->remoteParticipants())
    if (p.isAgent()) return p;
  return std::nullopt;
}

std::optional<AgentState> AgentSession::agentState() const {
  const auto agent = agentParticipant();
  if (!agent) return std::nullopt;
  // None can mean that no agent is in the room or that its attribute is not one of the known
  // words; onParticipants() tells the two apart through agentParticipant().
  return agentStateFrom(agent->attributes.value(QStringLiteral("lk.agent.state")));
}

void AgentSession::onParticipants() {
  const auto agent = agentParticipant();
  if (agent) {
    agentSeen_ = true;
    // An agent that is present but still initializing leaves the timer running. One that becomes
    // active late withdraws an earlier didNotConnect failure.
    if (isActive(agentState())) {
      agentTimer_.stop();
      if (agentFailure_ == AgentFailure::didNotConnect) agentFailure_.reset();
    }
  } else if (agentSeen_ && state_ == Room::State::connected &&
             room_->state() == Room::State::connected) {
    // Leaving counts only for an agent seen since start() and while both the session and the room
    // are connected, so a participant list that empties during a reconnect is not reported as a
    // departure.
    agentFailure_ = AgentFailure::left;
  }
  emit changed();
}

void AgentSession::checkAgentActive() {
  // An agent that joined but is still idle or initializing when the timer fires is reported as not
  // connected, too.
  if (state_ != Room::State::connected || isActive(agentState())) return;
  agentFailure_ = AgentFailure::didNotConnect;
  emit changed();
}

void AgentSession::upsert(TranscriptMessage message) {
  for (auto& m : messages_)
    if (m.id == message.id) {
      // Only the text is replaced; the message keeps its first time, its kind and its place in the
      // list.
      m.text = message.text;
      emit changed();
      return;
    }
  messages_.append(std::move(message));
  emit changed();
}

void AgentSession::onData(const livekit::DataPacket& packet) {
  const bool fromMember =
      QString::fromStdString(packet.participant_identity()) == room_->localParticipant().identity;
  switch (packet.value_case()) {
    case livekit::DataPacket::kStreamHeader: {
      const auto& header = packet.stream_header();
      // Streams on other topics get no entry, so their chunks and trailers fall through without
      // effect.
      if (QString::fromStdString(header.topic()) != kTranscriptionTopic) return;
      const QString streamId = QString::fromStdString(header.stream_id());
      // Later streams of one spoken segment replace its text.
      const auto segment = header.attributes().find(kSegmentId.toStdString());
      // The segment id serves as the message id, with the stream id as fallback. If streams A and
      // B both carry segment S, A's chunks create message S and B's first chunk overwrites its
      // text, since B starts from an empty buffer.
      OpenStream stream{
          segment != header.attributes().end() ? QString::fromStdString(segment->second) : streamId,
          QDateTime::fromMSecsSinceEpoch(header.timestamp()),
          fromMember ? TranscriptMessage::Kind::memberSpeech : TranscriptMessage::Kind::agentSpeech,
          {}};
      streams_.insert(streamId, stream);
      return;
    }
    case livekit::DataPacket::kStreamChunk: {
      const auto it = streams_.find(QString::fromStdString(packet.stream_chunk().stream_id()));
      if (it == streams_.end()) return;
      // Bytes are gathered and decoded as a whole each time, because a chunk may end inside a
      // UTF-8 character: "é" is two bytes and could be split between two chunks.
      it->text += QByteArray::fromStdString(packet.stream_chunk().content());
      upsert({it->messageId, it->time, it->kind, QString::fromUtf8(it->text)});
      return;
    }
    case livekit::DataPacket::kStreamTrailer:
      // Only the buffer goes; the message already holds the text from the last chunk.
      streams_.remove(QString::fromStdString(packet.stream_trailer().stream_id()));
      return;
    default:
      return;
  }
}

QCoro::Task<BridgeResult<void>> AgentSession::sendText(QString text) {
  QPointer<AgentSession> self(this);
  const QString streamId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QByteArray content = text.toUtf8();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  livekit::DataPacket header;
  auto* h = header.mutable_stream_header();
  h->set_stream_id(streamId.toStdString());
  h->set_timestamp(now.toMSecsSinceEpoch());
  h->set_topic(kChatTopic.toStdString());
  h->set_mime_type("text/plain");
  // The length counts UTF-8 bytes, not characters, so "é" adds 2.
  h->set_total_length(quint64(content.size()));
  h->mutable_text_header()->set_operation_type(livekit::DataStream::CREATE);
  livekit::DataPacket chunk;
  chunk.mutable_stream_chunk()->set_stream_id(streamId.toStdString());
  chunk.mutable_stream_chunk()->set_content(content.toStdString());
  livekit::DataPacket trailer;
  trailer.mutable_stream_trailer()->set_stream_id(streamId.toStdString());
  // The three packets share the stream id and go out in order, each awaited before the next. The
  // first failure ends the sending and is returned to the caller.
  for (auto* packet : {&header, &chunk, &trailer}) {
    const auto sent = co_await room_->publishData(*packet);
    if (!self) co_return std::unexpected(QStringLiteral("the session is gone"));
    if (!sent) co_return sent;
  }
  // The text joins the transcript only once all three packets were sent, so a failed send leaves
  // no message behind.
  upsert({streamId, now, TranscriptMessage::Kind::memberText, text});
  co_return BridgeResult<void>{};
}

}  // namespace live_kit

#include "moc_agent_session.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
