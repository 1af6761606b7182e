/*
 * Maps each kind of conversation to the text name used between the router and the create sheet,
 * and to its label key and icon. One table serves both directions, so a name written by
 * `createConversationTypeName` reads back as the same kind.
 */
#include "conversation/router/create_conversation_type.h"

#include "conversation_domain/agents/agent_directory.h"

#include <array>
#include <utility>

namespace {
// A kind missing from this table gets an empty name and cannot be read back, so a new one needs an
// entry here and a larger array size.
constexpr std::array<std::pair<CreateConversationType, const char*>, 4> kCreateTypeNames{{
    {CreateConversationType::chat, "chat"},
    {CreateConversationType::groupChat, "groupChat"},
    {CreateConversationType::channel, "channel"},
    {CreateConversationType::agentChat, "agentChat"},
}};
}  // namespace

QString createConversationTypeName(CreateConversationType type) {
  for (const auto& [value, name] : kCreateTypeNames)
    if (value == type) return QString::fromLatin1(name);
  return {};
}

std::optional<CreateConversationType> createConversationTypeFromName(const QString& name) {
  for (const auto& [value, text] : kCreateTypeNames)
    if (name == QLatin1String(text)) return value;
  return std::nullopt;
}

QList<CreateConversationType> availableCreateConversationTypes() {
  QList<CreateConversationType> types{CreateConversationType::chat,
                                      CreateConversationType::groupChat,
                                      CreateConversationType::channel};
  // Appended last, so the other three keep their places whether or not agents are offered.
  if (AgentDirectory::instance().offersAgentChats()) types << CreateConversationType::agentChat;
  return types;
}

CreateConversationLook createConversationTypeLook(CreateConversationType type) {
  // With no default case, compilers can warn about a kind that was left out.
  switch (type) {
    case CreateConversationType::chat:
      return {QStringLiteral("chat"), QStringLiteral("navConversations")};
    case CreateConversationType::groupChat:
      return {QStringLiteral("group_chat"), QStringLiteral("tileCrm")};
    case CreateConversationType::channel:
      return {QStringLiteral("channel"), QStringLiteral("channelMegaphone")};
    case CreateConversationType::agentChat:
      return {QStringLiteral("ai_agent_chat"), QStringLiteral("robot")};
  }
  return {};
}
