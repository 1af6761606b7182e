/*
 * Keeps one room's state in step with its signalling connection. `connect` joins and fills the
 * participant lists; afterwards `onResponse` applies each server message to them or passes it to
 * the media path. Media answers are stored in members first and then signalled, so waiting code
 * reads them from there. A lost connection goes through `onSignalLost` to one `rejoin`, and a
 * failed join, a failed rejoin, a final loss and `disconnect` all end in `setDisconnected`.
 */
#include "live_kit/room.h"

#include <algorithm>

#include "common/detached_task.h"
#include "common/logger.h"
#include "media_bridge/desktop_capturer_native.h"

namespace live_kit {

namespace {
// Builds a fresh value: its tracks have no `stream`, and its audio level and speaking flag are at
// their defaults. Callers that replace a participant therefore need `attachStreams` afterwards.
Participant participantFrom(const livekit::ParticipantInfo& info) {
  Participant p;
  p.sid = QString::fromStdString(info.sid());
  p.identity = QString::fromStdString(info.identity());
  p.name = QString::fromStdString(info.name());
  p.kind = info.kind();
  for (const auto& [key, value] : info.attributes())
    p.attributes.insert(QString::fromStdString(key), QString::fromStdString(value));
  for (const auto& t : info.tracks())
    p.tracks.append(RemoteTrack{QString::fromStdString(t.sid()), t.type(), t.source(), t.muted(),
                                t.encryption()});
  return p;
}
}  // namespace

// "anna~phone" gives "anna", "anna" gives "anna", and "~phone" gives an empty string.
QString ssoIdOf(const QString& identity) { return identity.section(QLatin1Char('~'), 0, 0); }

Room::Room(QObject* parent) : QObject(parent) {
  QObject::connect(&signal_, &SignalClient::response, this, &Room::onResponse);
  QObject::connect(&signal_, &SignalClient::disconnected, this, &Room::onSignalLost);
  // A share the desktop ended (the portal's own stop) is taken down as if the member stopped it.
  QObject::connect(&DesktopCapturerNative::instance(), &DesktopCapturerNative::captureEnded, this,
                   [this](const QString& trackId) {
                     // The capturer is shared by the whole process, so the ended track may belong
                     // to something other than this room.
                     const bool ours = std::any_of(
                         localTracks_.cbegin(), localTracks_.cend(), [&](const LocalTrack& t) {
                           return t.source == livekit::SCREEN_SHARE && t.track.id == trackId;
                         });
                     if (ours)
                       detachLogged(setScreenShareEnabled(false), "stopping an ended screen share");
                   });
}

// `setDisconnected` is not run here, so no `disconnected` signal comes from destruction; `connect`
// and `rejoin` notice it through their QPointer.
Room::~Room() { signal_.discard(); }

QCoro::Task<bool> Room::connect(QString url, QString token, SignalOptions options) {
  url_ = url;
  token_ = token;
  options_ = options;
  lastError_.reset();
  leaving_.reset();
  state_ = State::connecting;
  QPointer<Room> self(this);
  const auto joined = co_await signal_.join(url, token, options);
  if (!self) co_return false;
  if (!joined) {
    lastError_ = joined.error();
    consoleLog(QStringLiteral("LiveKit: connection error ") + joined.error().message);
    // A join this side ended by leaving ends with that leave's reason, one the server refused
    // with the server's.
    const auto refusedWith = joined.error().reason;
    // With no leave under way, a join that failed with UNKNOWN_REASON ends the room with
    // JOIN_FAILURE.
    setDisconnected(leaving_.value_or(
        refusedWith != livekit::UNKNOWN_REASON ? refusedWith : livekit::JOIN_FAILURE));
    co_return false;
  }
  // `participantsChanged` is emitted from here while `state()` still says connecting.
  applyJoin(*joined);
  state_ = State::connected;
  co_return true;
}

void Room::disconnect(livekit::DisconnectReason reason) {
  if (state_ == State::disconnected) return;
  // Set before anything is torn down, so that a join still pending finds this reason when it
  // fails. The goodbye goes out before `setDisconnected` closes the signalling connection.
  leaving_ = reason;
  signal_.leave(reason);
  setDisconnected(reason);
}

QList<Participant> Room::remoteParticipants() const { return remotes_; }

std::optional<Participant> Room::remoteParticipant(const QString& identity) const {
  for (const auto& p : remotes_)
    if (p.identity == identity) return p;
  return std::nullopt;
}

// The join answer is the complete list, so the remotes are replaced, not merged, and those already
// present get no `participantConnected`.
void Room::applyJoin(const livekit::JoinResponse& join) {
  local_ = participantFrom(join.participant());
  remotes_.clear();
  for (const auto& other : join.other_participants()) remotes_.append(participantFrom(other));
  attachStreams();
  emit participantsChanged();
}

// Participants are matched by sid, not identity. The local one is checked first, so it never lands
// among the remotes.
void Room::applyParticipant(const livekit::ParticipantInfo& info) {
  const QString sid = QString::fromStdString(info.sid());
  if (sid == local_.sid) {
    local_ = participantFrom(info);
    emit participantsChanged();
    return;
  }
  for (qsizetype i = 0; i < remotes_.size(); ++i) {
    if (remotes_[i].sid != sid) continue;
    if (info.state() == livekit::ParticipantInfo::DISCONNECTED) {
      // Copied because the entry is gone after `removeAt`. The signal follows the removal, so a
      // handler no longer finds the participant in the room.
      const QString identity = remotes_[i].identity;
      remotes_.removeAt(i);
      emit participantDisconnected(identity);
    } else {
      remotes_[i] = participantFrom(info);
    }
    emit participantsChanged();
    return;
  }
  // A departure of someone not listed must not add them.
  if (info.state() == livekit::ParticipantInfo::DISCONNECTED) return;
  remotes_.append(participantFrom(info));
  emit participantConnected(remotes_.last().identity);
  emit participantsChanged();
}

void Room::onResponse(const livekit::SignalResponse& response) {
  switch (response.message_case()) {
    case livekit::SignalResponse::kUpdate:
      for (const auto& info : response.update().participants()) applyParticipant(info);
      // Once for the whole batch, since each applied update replaced its participant's tracks with
      // ones lacking a stream.
      attachStreams();
      return;
    case livekit::SignalResponse::kOffer: {
      const RTCSessionDescription offer{QString::fromStdString(response.offer().sdp()),
                                        QString::fromStdString(response.offer().type())};
      detachLogged(answerSubscriber(offer), "the subscriber's answer");
      return;
    }
    case livekit::SignalResponse::kAnswer:
      // Stored before the signal, so whoever it wakes finds the answer in place.
      publisherAnswer_ = RTCSessionDescription{QString::fromStdString(response.answer().sdp()),
                                               QString::fromStdString(response.answer().type())};
      emit publisherAnswerReceived();
      return;
    case livekit::SignalResponse::kTrickle:
      onTrickle(response.trickle());
      return;
    case livekit::SignalResponse::kTrackPublished: {
      const QString cid = QString::fromStdString(response.track_published().cid());
      published_.insert(cid, response.track_published().track());
      emit trackPublishedReceived(cid);
      return;
    }
    case livekit::SignalResponse::kSpeakersChanged: {
      // Keyed by sid. A participant the update does not name keeps the level and speaking flag
      // they had.
      QHash<QString, std::pair<float, bool>> levels;
      for (const auto& s : response.speakers_changed().speakers())
        levels.insert(QString::fromStdString(s.sid()), {s.level(), s.active()});
      QStringList active;
      auto apply = [&](Participant& p) {
        const auto it = levels.constFind(p.sid);
        if (it == levels.constEnd()) return;
        p.audioLevel = it->first;
        p.speaking = it->second;
        if (p.speaking) active << p.identity;
      };
      apply(local_);
      for (auto& p : remotes_) apply(p);
      emit participantsChanged();
      emit activeSpeakersChanged(active);
      return;
    }
    case livekit::SignalResponse::kSubscribedQualityUpdate:
      onSubscribedQuality(response.subscribed_quality_update());
      return;
    default:
      return;
  }
}

void Room::onSignalLost(livekit::DisconnectReason reason, bool canReconnect) {
  // While a join or rejoin is under way, its own result reports the failure; handling the loss
  // here as well would start a second rejoin.
  if (state_ != State::connected) return;
  // A duplicate identity is final even when `canReconnect` is true: joining again would push out
  // the other connection using that identity.
  if (!canReconnect || reason == livekit::DUPLICATE_IDENTITY) {
    consoleLog(QStringLiteral("LiveKit: sent away by the server (reason %1)").arg(int(reason)));
    setDisconnected(reason);
    return;
  }
  detachLogged(rejoin(), "the room's rejoin");
}

QCoro::Task<void> Room::rejoin() {
  state_ = State::reconnecting;
  emit reconnecting();
  consoleLog(QStringLiteral("LiveKit: the connection was lost, joining again"));
  // The new session knows nothing of the old one's track settings.
  shown_.clear();
  QPointer<Room> self(this);
  const auto joined = co_await signal_.join(url_, token_, options_);
  if (!self) co_return;
  if (!joined) {
    lastError_ = joined.error();
    consoleLog(QStringLiteral("LiveKit: connection error ") + joined.error().message);
    // There is no second attempt; the join's own error stays readable in `lastError`.
    setDisconnected(livekit::SIGNAL_CLOSE);
    co_return;
  }
  // Everyone who left while this side was away is gone from the new answer.
  const QList<Participant> before = remotes_;
  applyJoin(*joined);
  // Compared by identity, because someone who also rejoined may have a new sid. With A and B
  // before and B and C in the answer, only A is reported as gone.
  for (const auto& p : before)
    if (!remoteParticipant(p.identity)) emit participantDisconnected(p.identity);
  state_ = State::connected;
  emit reconnected();
}

void Room::setDisconnected(livekit::DisconnectReason reason) {
  // Read before the state changes. When `disconnect` ends a pending join, `connect` comes through
  // here a second time, and this keeps `disconnected` from being emitted twice.
  const bool wasUp = state_ != State::disconnected;
  state_ = State::disconnected;
  disconnectReason_ = reason;
  token_.clear();
  signal_.close();
  closeTransports();
  // Whatever waits for the server's word on the media path hears now that none will come.
  emit publisherAnswerReceived();
  // The empty cid names no track; it only wakes those waiting.
  emit trackPublishedReceived(QString());
  // Emitted last, so handlers see the final state and reason with the connections already closed.
  if (wasUp) emit disconnected(reason);
}

}  // namespace live_kit

#include "moc_room.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
