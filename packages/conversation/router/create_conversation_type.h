#pragma once
// The kinds of conversation a member can start, in the order the create sheet lists them: a direct
// chat with one colleague, a group, a channel, and a chat with an AI agent.
#include <QList>
#include <QString>
#include <optional>

enum class CreateConversationType { chat, groupChat, channel, agentChat };

QString createConversationTypeName(CreateConversationType type);
std::optional<CreateConversationType> createConversationTypeFromName(const QString& name);

// The kinds a member can create now, in order: the agent chat only while the agent directory is
// connected (both its list and its chat hooks set).
QList<CreateConversationType> availableCreateConversationTypes();

// The label key and icon of a kind, as the create sheet and the desktop menu draw it.
struct CreateConversationLook {
  QString labelKey;
  QString icon;
};
CreateConversationLook createConversationTypeLook(CreateConversationType type);
