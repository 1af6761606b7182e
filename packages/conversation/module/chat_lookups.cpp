/*
 * Answers questions about a conversation from what the conversation list knows first and from
 * stored data second. Each lookup is a function-local static handed out by reference, so whoever
 * fills it assigns through the accessor, and the readers here test it for emptiness on every call.
 * A lookup filled or cleared later therefore takes effect with the next question.
 */
#include "conversation/module/chat_lookups.h"

#include "conversation/pages/messages/messages_controller.h"
#include "conversation_domain/usecases/conversation_usecases.h"

std::function<std::optional<bool>(const QString&)>& ChatListLookups::muted() {
  static std::function<std::optional<bool>(const QString&)> lookup;
  return lookup;
}

std::function<QString(const ConversationEntity&)>& ChatListLookups::title() {
  static std::function<QString(const ConversationEntity&)> lookup;
  return lookup;
}

std::function<QList<ConversationEntity>()>& ChatListLookups::listed() {
  static std::function<QList<ConversationEntity>()> lookup;
  return lookup;
}

QString chatMemberId() { return MessagesController::currentUserId(); }

QString chatDisplayTitle(const ConversationEntity& conversation) {
  if (const auto& listTitle = ChatListLookups::title()) return listTitle(conversation);
  if (!conversation.title.trimmed().isEmpty()) return conversation.title;
  const QString me = chatMemberId();
  QStringList names;
  for (const auto& member : conversation.membersPreview) {
    if (member.ssoId == me) continue;
    // With me "m" and members m, b (display name "Ann") and c (first name "Bo", no last name), the
    // result is "Ann, Bo"; the trim removes the space left by the missing last name.
    const QString name = !member.displayName.isEmpty()
                             ? member.displayName
                             : (member.firstName + QLatin1Char(' ') + member.lastName).trimmed();
    if (!name.isEmpty()) names << name;
  }
  return names.join(QStringLiteral(", "));
}

QCoro::Task<bool> isConversationMuted(ServiceLocator& locator, QString conversationId) {
  // An empty answer means the list does not know the conversation and leads on to the cache; a
  // known false ends the search here.
  if (const auto& listMuted = ChatListLookups::muted())
    if (const auto known = listMuted(conversationId)) co_return *known;
  if (!locator.isRegistered<GetCachedConversationsUseCase>()) co_return false;
  const auto cached = locator.get<GetCachedConversationsUseCase>();
  const GetCachedConversationsUseCaseParams all;
  const QList<ConversationEntity> list = co_await cached->call(all);
  for (const auto& conversation : list)
    if (conversation.id == conversationId) co_return conversation.isMuted;
  co_return false;
}
