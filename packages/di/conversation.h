#pragma once
// The chat area's registrations: the chat data package (clients, store, sources, services,
// repositories), then the chat domain package (one use case per operation).
#include "common/domain_resources/injector.h"

// Client instance names.
inline constexpr auto kChatDio = "chatDio";
inline constexpr auto kChatCoreDio = "chatCoreDio";
inline constexpr auto kChatUploadDio = "chatUploadDio";
inline constexpr auto kConversationStore = "conversationStore";

// Needs the session, the headers step, the shared refresh and "secure_storage" registered.
QCoro::Task<void> initConversationDi(ServiceLocator& locator);
