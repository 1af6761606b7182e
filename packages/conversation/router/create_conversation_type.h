#pragma once
// The kinds of conversation a member can start, in the order the create sheet lists them: a direct
// chat with one colleague, a group, a channel, and a chat with an AI agent.
#include <QString>
#include <optional>

enum class CreateConversationType { chat, groupChat, channel, agentChat };

QString createConversationTypeName(CreateConversationType type);
std::optional<CreateConversationType> createConversationTypeFromName(const QString& name);
