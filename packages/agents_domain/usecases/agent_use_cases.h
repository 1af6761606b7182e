/*
 * Hands each agents operation to a repository and returns the resulting task or stream unchanged,
 * so failures reach the caller just as the repository reports them. SyncProvidersUseCase differs
 * by converting the success type, and the classes without a repository give empty streams or have
 * no members at all. No class here checks its input or keeps state between calls.
 */
#pragma once
// The agents use cases: each holds the one repository it calls and passes its parameters on.
#include "agents_domain/repositories/repositories.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

struct GetAgentParams {
  QString agentId;
  TARVO_VALUE(GetAgentParams, agentId)
};

// With no fields to compare, any two are equal.
struct SyncAgentsParams {
  bool operator==(const SyncAgentsParams&) const = default;
};

// Callers fill this by position, so the field order is part of its use: swapping language and
// timezone would still compile and send each in the other's place.
struct StartAgentRunParams {
  QString agentId;
  std::optional<QString> threadId;  // none for a new chat
  QString message;
  QString language;
  QString timezone;
  QStringList fileIds;
  TARVO_VALUE(StartAgentRunParams, agentId, threadId, message, language, timezone, fileIds)
};

struct ResumeAgentRunParams {
  QString approvalId;
  // none is sent to the service as "answer"
  std::optional<QString> action;
  // empty sends no overrides
  QStringList selected;
  QString language;
  QString timezone;
  TARVO_VALUE(ResumeAgentRunParams, approvalId, action, selected, language, timezone)
};

struct CancelRunParams {
  QString runId;
  TARVO_VALUE(CancelRunParams, runId)
};

struct OpenVoiceSessionParams {
  QString agentId;
  QString language;
  QString timezone;
  TARVO_VALUE(OpenVoiceSessionParams, agentId, language, timezone)
};

struct ResumeChatParams {
  QString approvalId;
  TARVO_VALUE(ResumeChatParams, approvalId)
};

// The repository base is private, so outside code cannot reach repository_ through the use case.
// The using line takes over its constructor, which receives the repository. The other use cases
// that hold a repository are built the same way.
class GetAgentUseCase : public UseCase<AgentEntity, GetAgentParams>,
                        RepositoryUseCase<AgentsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<AgentEntity>> call(GetAgentParams params) override {
    // Not a coroutine: the repository's task is returned directly. params is gone by the time that
    // task is awaited, which works because the repository takes its arguments by value.
    return repository_->getAgent(params.agentId);
  }
};

class GetDefaultAgentUseCase : public UseCaseNoParams<std::optional<DefaultAgentEntity>>,
                               RepositoryUseCase<AgentsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<std::optional<DefaultAgentEntity>>> call() override {
    return repository_->getDefaultAgent();
  }
};

class SyncAgentsUseCase : public UseCaseNoReturn<SyncAgentsParams>,
                          RepositoryUseCase<AgentsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<void>> call(SyncAgentsParams) override { return repository_->syncAgents(); }
};

class StreamAgentsUseCase : public UseCaseStreamNoEitherNoParams<QList<AgentEntity>>,
                            RepositoryUseCase<AgentsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<QList<AgentEntity>> callStream() override { return repository_->streamAgents(); }
};

class SyncProvidersUseCase : public UseCaseNoParams<std::monostate>,
                             RepositoryUseCase<ProvidersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Needs a coroutine of its own because the repository gives Either<void>, a different type, so
  // its task cannot simply be returned.
  QCoro::Task<Either<std::monostate>> call() override;
};

// Declared over provider lists; nothing reads the stored providers, so it gives nothing.
class StreamProvidersUseCase : public UseCaseStreamNoEitherNoParams<QList<ProviderEntity>> {
public:
  Stream<QList<ProviderEntity>> callStream() override {
    // The controller is a temporary that ends with this statement, so nobody is left holding it to
    // add a value.
    return StreamController<QList<ProviderEntity>>().stream();
  }
};

class StartAgentRunUseCase : public UseCase<AgentRunEntity, StartAgentRunParams>,
                             RepositoryUseCase<ChatRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<AgentRunEntity>> call(StartAgentRunParams p) override {
    // The order is the repository's, not the struct's. Language and message are both QString, so
    // the compiler would not notice them swapped.
    return repository_->startRun(p.agentId, p.fileIds, p.language, p.message, p.threadId,
                                 p.timezone);
  }
};

class ResumeAgentRunUseCase : public UseCase<AgentRunEntity, ResumeAgentRunParams>,
                              RepositoryUseCase<ChatRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<AgentRunEntity>> call(ResumeAgentRunParams p) override {
    // The action comes first here, although approvalId leads the struct.
    return repository_->resumeRun(p.action, p.approvalId, p.language, p.selected, p.timezone);
  }
};

class CancelRunUseCase : public UseCase<bool, CancelRunParams>, RepositoryUseCase<ChatRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<bool>> call(CancelRunParams p) override {
    return repository_->cancelRun(p.runId);
  }
};

// Plain and synchronous: parsing needs no service.
class ParseApprovalPayloadUseCase : RepositoryUseCase<ChatRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Overrides nothing: this class has no UseCase base and returns its result at once. An empty
  // result covers both a payload that is no approval and a broken one.
  std::optional<ApprovalsEntity> call(const Json& payload) {
    return repository_->parseApproval(payload);
  }
};

class OpenVoiceSessionUseCase : public UseCase<VoiceSessionEntity, OpenVoiceSessionParams>,
                                RepositoryUseCase<ChatRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<VoiceSessionEntity>> call(OpenVoiceSessionParams p) override {
    return repository_->openVoiceSession(p.agentId, p.language, p.timezone);
  }
};

class GetCardPauseUseCase : public UseCase<CardPauseEntity, qint64>,
                            RepositoryUseCase<CardPauseRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // The card's id is the whole parameter, so there is no params struct.
  QCoro::Task<Either<CardPauseEntity>> call(qint64 opportunityId) override {
    return repository_->getCardPause(opportunityId);
  }
};

// Registered without behaviour: runs resume through ResumeAgentRunUseCase, and agent chats and
// their threads are read through the chat service. Their streams give nothing.
class ResumeChatUseCase : public UseCaseStreamNoEither<ChatResponseEntity, ResumeChatParams> {
public:
  // The params are not read, so the stream is empty for any approval id.
  Stream<ChatResponseEntity> callStream(ResumeChatParams) override {
    return StreamController<ChatResponseEntity>().stream();
  }
};
// These four have no base and no members; they serve as types for initSquadDomain to register.
class GetThreadMessagesUseCase {};
class GetThreadOptionsUseCase {};
class StreamRecentChatsUseCase {};
class SyncRecentChatsUseCase {};
