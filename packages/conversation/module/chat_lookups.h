#pragma once
// What the chat's background services ask of screens they cannot see: the conversation list's
// knowledge of a conversation (its muted flag, its title and photo as the list shows them). The
// conversation list fills these when it starts; while empty, the services fall back to the cached
// conversations and the conversation's own fields.
#include "common/domain_resources/injector.h"
#include "conversation_domain/entities/chat_entities.h"

#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

struct ChatListLookups {
  // Muted or not when the list knows the conversation; none otherwise.
  static std::function<std::optional<bool>(const QString& conversationId)>& muted();
  // The list's title of a conversation (as its row shows it).
  static std::function<QString(const ConversationEntity&)>& title();
  // The conversations the list currently shows.
  static std::function<QList<ConversationEntity>()>& listed();
};

// The signed-in member's sso id (the empty text when nobody is signed in).
QString chatMemberId();

// The title the list shows for a conversation: the list's own rule when it is there, else the
// conversation's title, else the names of the other members shown.
QString chatDisplayTitle(const ConversationEntity& conversation);

// Whether a conversation is muted: the list's answer, else the cached conversation's flag, else no.
QCoro::Task<bool> isConversationMuted(ServiceLocator& locator, QString conversationId);
