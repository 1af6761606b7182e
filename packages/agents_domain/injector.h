#pragma once
// The agents domain's registrations (every use case one instance, made on first use), in order:
// GetAgentUseCase, GetDefaultAgentUseCase, SyncAgentsUseCase, StreamProvidersUseCase,
// GetThreadMessagesUseCase, GetThreadOptionsUseCase, StreamRecentChatsUseCase,
// SyncRecentChatsUseCase, SyncProvidersUseCase, StreamAgentsUseCase, CancelRunUseCase,
// OpenVoiceSessionUseCase, ParseApprovalPayloadUseCase, ResumeAgentRunUseCase, ResumeChatUseCase,
// StartAgentRunUseCase, GetCardPauseUseCase.
#include "common/domain_resources/injector.h"

ServiceLocator& initSquadDomain(ServiceLocator& locator);
