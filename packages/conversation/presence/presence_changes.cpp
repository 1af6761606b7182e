/*
 * Applies one event to a copy of a conversation or list row and leaves the original untouched.
 * Each overload first checks whom the event is about, then compares versions if that kind of event
 * has them. Nothing is stored here: the caller puts the returned copy in place, and keeps what it
 * has on nullopt.
 */
#include "conversation/presence/presence_changes.h"

namespace {

bool isDirectChatWith(const ConversationEntity& conversation, const QString& ssoId) {
  // Only the first preview entry is taken as the peer. The empty check must come before first(),
  // which needs an element.
  return conversation.kind == ConversationKind::dm && !conversation.membersPreview.isEmpty() &&
         conversation.membersPreview.first().ssoId == ssoId;
}

// An equal version applies; only an older one is dropped. In a call counts as present.
template <class Shown>
std::optional<Shown> withInCall(const Shown& old, const PresenceInCallChange& change) {
  // With version 5 shown, 4 is dropped and 5 applies. An event without a version is not compared
  // and applies.
  if (change.version && *change.version < old.presenceVersion.value_or(0)) return std::nullopt;
  Shown next = old;
  next.isInCall = change.inCall;
  // The end of a call clears only isInCall; online state and level stay as they were.
  if (change.inCall) {
    next.isOnline = true;
    next.presenceLevel = PresenceLevel::active;
  }
  if (change.version) next.presenceVersion = change.version;
  return next;
}

}  // namespace

namespace PresenceChanges {

std::optional<ConversationEntity> applied(const ConversationEntity& conversation,
                                          const PresenceChange& change) {
  if (!isDirectChatWith(conversation, change.ssoId) ||
      change.version <= conversation.presenceVersion.value_or(0))
    return std::nullopt;
  ConversationEntity next = conversation;
  next.isOnline = change.online;
  next.presenceLevel = change.level;
  next.presenceVersion = change.version;
  // Going offline ends the call state whatever the event says; online without a word on calls
  // keeps the earlier value.
  next.isInCall = change.online && change.inCall.value_or(next.isInCall.value_or(false));
  // An event that carries no last-seen time must not wipe the known one.
  if (change.hasLastSeen) next.lastSeenAt = change.lastSeenAt;
  return next;
}

std::optional<ConversationEntity> applied(const ConversationEntity& conversation,
                                          const PresenceInCallChange& change) {
  if (!isDirectChatWith(conversation, change.ssoId)) return std::nullopt;
  return withInCall(conversation, change);
}

std::optional<ConversationEntity> applied(const ConversationEntity& conversation,
                                          const UserStatusChange& change) {
  ConversationEntity next = conversation;
  bool found = false;
  // Runs for groups as well, and without a version check.
  for (auto& member : next.membersPreview)
    if (member.ssoId == change.ssoId) {
      member.status = change.status;
      found = true;
    }
  if (!found) return std::nullopt;
  return next;
}

std::optional<ConversationViewItem> applied(const ConversationViewItem& old,
                                            const PresenceChange& change) {
  if (old.dmPeerId != change.ssoId || old.presenceVersion.value_or(0) >= change.version)
    return std::nullopt;
  ConversationViewItem row = old;
  row.isOnline = change.online;
  row.presenceLevel = change.level;
  row.isInCall = change.online && change.inCall.value_or(old.isInCall);
  row.presenceVersion = change.version;
  return row;
}

std::optional<ConversationViewItem> applied(const ConversationViewItem& old,
                                            const PresenceInCallChange& change) {
  if (old.dmPeerId != change.ssoId) return std::nullopt;
  return withInCall(old, change);
}

std::optional<ConversationViewItem> applied(const ConversationViewItem& old,
                                            const UserStatusChange& change) {
  if (old.dmPeerId != change.ssoId) return std::nullopt;
  ConversationViewItem row = old;
  row.status = change.status;
  return row;
}

}  // namespace PresenceChanges
