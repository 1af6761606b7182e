#pragma once
// Calls as the chat service reports them: the call history's pages and the realtime call events.
#include "common/json.h"
#include "common/value_type.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QDateTime>
#include <optional>

enum class CallStatus { ringing, active, ended, declined, missed, canceled };
QString enumText(CallStatus status);
// None for a missing or unknown text: only ringing and active calls are live.
std::optional<CallStatus> callStatusFromValue(const std::optional<QString>& text);

enum class CallParticipantState { ringing, joined, left, declined, busy };
QString enumText(CallParticipantState state);
std::optional<CallParticipantState> callParticipantStateFromValue(
    const std::optional<QString>& text);

struct CallUserEntity {
  QString ssoId;
  QString firstName;
  QString lastName;
  QString displayName;
  std::optional<QString> photoUrl;
  TARVO_VALUE(CallUserEntity, ssoId, firstName, lastName, displayName, photoUrl)

  // The display name when not empty, else first and last name, trimmed.
  QString name() const;
};

struct CallParticipantEntity {
  CallUserEntity user;
  CallParticipantState state = CallParticipantState::ringing;
  std::optional<QDateTime> joinedAt;
  std::optional<QDateTime> leftAt;
  TARVO_VALUE(CallParticipantEntity, user, state, joinedAt, leftAt)
};

struct CallEntity {
  QString id;
  QString conversationId;
  QString mode;
  std::optional<CallStatus> status;
  std::optional<CallUserEntity> startedBy;
  bool startedWithVideo = false;
  qint64 participantCount = 0;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> answeredAt;
  std::optional<QDateTime> endedAt;
  QList<CallParticipantEntity> participants;
  std::optional<QString> meetingId;
  std::optional<CallParticipantState> myState;
  qint64 mySeconds = 0;
  TARVO_VALUE(CallEntity, id, conversationId, mode, status, startedBy, startedWithVideo,
              participantCount, createdAt, answeredAt, endedAt, participants, meetingId, myState,
              mySeconds)

  bool isLive() const { return status == CallStatus::ringing || status == CallStatus::active; }
  // The first participant whose user has that sso id.
  std::optional<CallParticipantEntity> participant(const QString& ssoId) const;
};

struct CallsPageEntity {
  QList<CallEntity> calls;
  std::optional<QString> nextCursor;
  TARVO_VALUE(CallsPageEntity, calls, nextCursor)
};

// A "call.ringing" event: the call, its conversation and who calls.
struct CallRingingEntity {
  CallEntity call;
  QString conversationId;
  std::optional<ConversationKind> conversationKind;
  QString conversationName;
  std::optional<CallUserEntity> caller;
  TARVO_VALUE(CallRingingEntity, call, conversationId, conversationKind, conversationName, caller)
};

// Readers of the service's call objects; a participant without a user is dropped.
std::optional<CallEntity> callFromJson(const Json& object);
std::optional<CallUserEntity> callUserFromJson(const Json& object);
// The "cursor" query value of a "next" address; none when absent or empty.
std::optional<QString> cursorOfNext(const std::optional<QString>& next);
// The decoded realtime event's ringing record, when it is one.
std::optional<CallRingingEntity> parseCallRinging(const Json& event);
// The call of a "call.updated" event, when it is one.
std::optional<CallEntity> parseCallUpdated(const Json& event);
