#pragma once
// One media room as this client sees it: the signalling connection, the local participant and
// the remote participants with their identity, name, kind, attributes and tracks, and who is
// speaking. A lost connection (socket closed or pongs missed) is answered with one full rejoin;
// when that fails too, or the server sends the participant away, the room is disconnected with
// the reason. `disconnect` says goodbye with a reason; a room sent away says none.
#include "live_kit/signal_client.h"

#include <QList>
#include <QMap>
#include <QObject>

namespace live_kit {

struct RemoteTrack {
  QString sid;
  livekit::TrackType type = livekit::AUDIO;
  livekit::TrackSource source = livekit::UNKNOWN;
  bool muted = false;
  livekit::Encryption::Type encryption = livekit::Encryption::NONE;
};

struct Participant {
  QString sid;
  QString identity;
  QString name;
  livekit::ParticipantInfo::Kind kind = livekit::ParticipantInfo::STANDARD;
  QMap<QString, QString> attributes;
  QList<RemoteTrack> tracks;
  float audioLevel = 0;
  bool speaking = false;

  bool isAgent() const { return kind == livekit::ParticipantInfo::AGENT; }
};

// The identity's member part: the text before the first "~" (the whole identity without one).
QString ssoIdOf(const QString& identity);

class Room : public QObject {
  Q_OBJECT
public:
  enum class State { disconnected, connecting, connected, reconnecting };
  explicit Room(QObject* parent = nullptr);
  ~Room() override;

  // Joins the room; false (and the error in lastError) when it did not.
  QCoro::Task<bool> connect(QString url, QString token, SignalOptions options = {});
  // Leaves with the reason (CLIENT_INITIATED by default) and disconnects.
  void disconnect(livekit::DisconnectReason reason = livekit::CLIENT_INITIATED);

  State state() const { return state_; }
  const Participant& localParticipant() const { return local_; }
  // Remote participants in the order they arrived.
  QList<Participant> remoteParticipants() const;
  std::optional<Participant> remoteParticipant(const QString& identity) const;
  const std::optional<SignalError>& lastError() const { return lastError_; }
  livekit::DisconnectReason disconnectReason() const { return disconnectReason_; }
  SignalClient& signal() { return signal_; }

signals:
  void participantsChanged();
  void participantConnected(const QString& identity);
  void participantDisconnected(const QString& identity);
  void activeSpeakersChanged(const QStringList& identities);
  void reconnecting();
  void reconnected();
  // The room is gone: sent away, a failed rejoin, or disconnect().
  void disconnected(livekit::DisconnectReason reason);

private:
  void applyJoin(const livekit::JoinResponse& join);
  void applyParticipant(const livekit::ParticipantInfo& info);
  void onResponse(const livekit::SignalResponse& response);
  void onSignalLost(livekit::DisconnectReason reason, bool canReconnect);
  QCoro::Task<void> rejoin();
  void setDisconnected(livekit::DisconnectReason reason);

  SignalClient signal_;
  State state_ = State::disconnected;
  QString url_;
  QString token_;  // kept in memory for the one rejoin; never logged
  SignalOptions options_;
  Participant local_;
  QList<Participant> remotes_;
  std::optional<SignalError> lastError_;
  livekit::DisconnectReason disconnectReason_ = livekit::UNKNOWN_REASON;
};

}  // namespace live_kit
