#pragma once
// A conversation with an AI agent in a room of its own: the session asks its token source for the
// room's address and token, connects with the member's microphone open, and follows the agent
// participant (its "lk.agent.state", whether it came in time, whether it left), the transcript
// streams ("lk.transcription", the member's and the agent's speech) and the member's typed texts
// ("lk.chat"). Failures never escape `start`: they become the session's error, with what was
// thrown kept as its cause.
#include "live_kit/room.h"

#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <any>
#include <chrono>
#include <expected>
#include <functional>

namespace live_kit {

struct ConnectionDetails {
  QString serverUrl;
  QString participantToken;
  QString roomName;
};

struct SessionError {
  QString message;
  std::any cause;  // what the token source or the connection failed with
};

using TokenSource = std::function<QCoro::Task<std::expected<ConnectionDetails, SessionError>>()>;

enum class AgentState { idle, initializing, listening, thinking, speaking };
// The agent's state named by "lk.agent.state"; none for an absent or unknown value.
std::optional<AgentState> agentStateFrom(const QString& attribute);

enum class AgentFailure {
  didNotConnect,  // not active within the time given
  left,           // it left the room
};

struct TranscriptMessage {
  enum class Kind { memberText, memberSpeech, agentSpeech };
  QString id;
  QDateTime time;
  Kind kind = Kind::agentSpeech;
  QString text;
  bool fromMember() const { return kind != Kind::agentSpeech; }
  bool operator==(const TranscriptMessage&) const = default;
};

class AgentSession : public QObject {
  Q_OBJECT
public:
  struct Options {
    bool preConnectAudio = true;
    std::chrono::milliseconds agentConnectTimeout{20000};
    SignalOptions signal;
  };
  // The session drives `room`, which outlives it.
  AgentSession(Room* room, TokenSource tokenSource, Options options, QObject* parent = nullptr);
  ~AgentSession() override;

  QCoro::Task<void> start();
  // Ends the session; a start under way stops where it is (a join in progress ends at once) and
  // leaves no error behind.
  QCoro::Task<void> end();
  QCoro::Task<void> dispose();
  // The member's typed text, sent on "lk.chat" and kept in the transcript.
  QCoro::Task<BridgeResult<void>> sendText(QString text);
  void restoreMessageHistory(QList<TranscriptMessage> messages);

  Room::State connectionState() const { return state_; }
  const std::optional<SessionError>& error() const { return error_; }
  void dismissError();
  // The first participant of kind agent.
  std::optional<Participant> agentParticipant() const;
  std::optional<AgentState> agentState() const;
  bool agentConnected() const { return agentParticipant().has_value(); }
  std::optional<AgentFailure> agentFailure() const { return agentFailure_; }
  const QList<TranscriptMessage>& messages() const { return messages_; }
  Room* room() const { return room_; }

signals:
  void changed();

private:
  void setState(Room::State state);
  void onData(const livekit::DataPacket& packet);
  void onParticipants();
  void checkAgentActive();
  void upsert(TranscriptMessage message);

  struct OpenStream {
    QString messageId;
    QDateTime time;
    TranscriptMessage::Kind kind;
    QByteArray text;
  };

  Room* room_;
  TokenSource tokenSource_;
  Options options_;
  Room::State state_ = Room::State::disconnected;
  std::optional<SessionError> error_;
  std::optional<AgentFailure> agentFailure_;
  bool agentSeen_ = false;
  bool ending_ = false;  // end() was asked since the last start
  QList<TranscriptMessage> messages_;
  QHash<QString, OpenStream> streams_;  // transcript streams under way, by stream id
  QTimer agentTimer_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace live_kit
