#include "conversation/router/create_conversation_type.h"

#include <array>
#include <utility>

namespace {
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
