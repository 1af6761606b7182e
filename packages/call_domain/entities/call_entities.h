#pragma once
// The calls' vocabulary: a call with its people and states, the answer that admits this device to
// a call's media room, an invitation's result, a ringing notice and a meeting's lobby. Pure data:
// nothing here reads or writes anything.
#include "common/domain_resources/core/failure.h"
#include "common/value_type.h"

#include <QDateTime>
#include <optional>

// The chat service's texts for a call's state, how it was started and one person's state. The
// constants are named as their wire texts; `fromValue` is case-sensitive and gives none for an
// unknown text, so an unexpected state leaves its field empty instead of failing the read.
enum class CallStatus { ringing, active, ended, missed, declined };
enum class CallMode { ring, huddle };
enum class CallParticipantState { ringing, busy, joined, left, declined, missed };

QString value(CallStatus status);
QString value(CallMode mode);
QString value(CallParticipantState state);
// "CallStatus.ringing", ...
QString enumText(CallStatus status);
QString enumText(CallMode mode);
QString enumText(CallParticipantState state);

template <class E>
std::optional<E> fromValue(const std::optional<QString>& text);
template <>
std::optional<CallStatus> fromValue<CallStatus>(const std::optional<QString>& text);
template <>
std::optional<CallMode> fromValue<CallMode>(const std::optional<QString>& text);
template <>
std::optional<CallParticipantState> fromValue<CallParticipantState>(
    const std::optional<QString>& text);

struct CallUserEntity {
  QString ssoId;
  QString firstName;
  QString lastName;
  QString displayName;
  std::optional<QString> photoUrl;
  TARVO_STRICT_VALUE(CallUserEntity, ssoId, firstName, lastName, displayName, photoUrl)

  // The display name, else first and last name joined and trimmed.
  QString name() const;
};

struct CallParticipantEntity {
  CallUserEntity user;
  std::optional<CallParticipantState> state;
  std::optional<QDateTime> joinedAt;
  std::optional<QDateTime> leftAt;
  TARVO_STRICT_VALUE(CallParticipantEntity, user, state, joinedAt, leftAt)
};

struct CallEntity {
  QString id;
  QString conversationId;
  std::optional<CallMode> mode;
  std::optional<CallStatus> status;
  std::optional<CallUserEntity> startedBy;
  bool startedWithVideo = false;
  qint64 participantCount = 0;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> answeredAt;
  std::optional<QDateTime> endedAt;
  ReadOnlyList<CallParticipantEntity> participants;
  std::optional<QString> meetingId;
  std::optional<CallParticipantState> myState;
  qint64 mySeconds = 0;
  TARVO_STRICT_VALUE(CallEntity, id, conversationId, mode, status, startedBy, startedWithVideo,
                     participantCount, createdAt, answeredAt, endedAt, participants, meetingId,
                     myState, mySeconds)

  // Ringing or active.
  bool isLive() const;
  // The first row of that person, or none.
  std::optional<CallParticipantEntity> participant(const QString& ssoId) const;
};

struct CallsPageEntity {
  ReadOnlyList<CallEntity> calls;
  std::optional<QString> nextCursor;  // none: the last page; never the empty text
  TARVO_STRICT_VALUE(CallsPageEntity, calls, nextCursor)
};

struct LobbyGuestEntity {
  QString id;
  QString name;
  std::optional<QDateTime> knockedAt;
  TARVO_STRICT_VALUE(LobbyGuestEntity, id, name, knockedAt)
};

struct MeetingLobbyEntity {
  QString meetingId;
  QString callId;
  ReadOnlyList<LobbyGuestEntity> waiting;
  TARVO_STRICT_VALUE(MeetingLobbyEntity, meetingId, callId, waiting)
};

// Access to a call's media room. The token and the key admit this member to the room and decrypt
// its media: they stay in memory and never appear in the text form (nor in any log line).
class CallLiveKitEntity {
public:
  CallLiveKitEntity(QString url, QString token, QString e2eeKey)
      : url(std::move(url)), token(std::move(token)), e2eeKey(std::move(e2eeKey)) {}
  QString url;
  QString token;
  QString e2eeKey;
  // "CallLiveKitEntity(url: <address without its query>)".
  QString toString() const;
};

// The answer to starting or joining a call.
class CallSessionEntity {
public:
  CallSessionEntity(CallEntity call, CallLiveKitEntity livekit)
      : call(std::move(call)), livekit(std::move(livekit)) {}
  CallEntity call;
  CallLiveKitEntity livekit;
  QString toString() const;
};

class CallInviteEntity {
public:
  CallInviteEntity(CallEntity call, QStringList busy)
      : call(std::move(call)), busy(std::move(busy)) {}
  CallEntity call;
  QStringList busy;  // invited people the service reported busy
};

class CallRingingEntity {
public:
  CallEntity call;
  QString conversationId;
  std::optional<QString> conversationKind;  // "dm": a direct conversation
  QString conversationName;
  std::optional<CallUserEntity> caller;

  bool isDirect() const { return conversationKind == QStringLiteral("dm"); }
  // The conversation's name for a named group, else the caller's name ("" without a caller).
  QString title() const;
};

// The service refused because a call is running already; `call` is that call, so the caller can
// join it instead.
class CallAlreadyActiveFailure : public ServerFailure {
public:
  CallAlreadyActiveFailure(CallEntity call, Json errorObject, int statusCode)
      : ServerFailure(std::move(errorObject), statusCode), call(std::move(call)) {}
  CallEntity call;
  bool equals(const FailureBase& other) const override;
};

// The "code" of a server failure's body as text; none for other failures or bodies.
std::optional<QString> callFailureCode(const Failure& failure);

// A media-room address fit for log lines and messages: its query (which carries the access
// token), fragment and user information left out.
QString redactedRoomUrl(const QString& url);
