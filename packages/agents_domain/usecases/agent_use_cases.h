#pragma once
// The agents use cases: each holds the one repository it calls and passes its parameters on.
#include "agents_domain/repositories/repositories.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

struct GetAgentParams {
  QString agentId;
  TARVO_VALUE(GetAgentParams, agentId)
};

struct SyncAgentsParams {
  bool operator==(const SyncAgentsParams&) const = default;
};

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
  std::optional<QString> action;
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

class GetAgentUseCase : public UseCase<AgentEntity, GetAgentParams> {
public:
  explicit GetAgentUseCase(std::shared_ptr<AgentsRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<AgentEntity>> call(GetAgentParams params) override {
    return repository_->getAgent(params.agentId);
  }

private:
  std::shared_ptr<AgentsRepository> repository_;
};

class GetDefaultAgentUseCase : public UseCaseNoParams<std::optional<DefaultAgentEntity>> {
public:
  explicit GetDefaultAgentUseCase(std::shared_ptr<AgentsRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<std::optional<DefaultAgentEntity>>> call() override {
    return repository_->getDefaultAgent();
  }

private:
  std::shared_ptr<AgentsRepository> repository_;
};

class SyncAgentsUseCase : public UseCaseNoReturn<SyncAgentsParams> {
public:
  explicit SyncAgentsUseCase(std::shared_ptr<AgentsRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<void>> call(SyncAgentsParams) override { return repository_->syncAgents(); }

private:
  std::shared_ptr<AgentsRepository> repository_;
};

class StreamAgentsUseCase : public UseCaseStreamNoEitherNoParams<QList<AgentEntity>> {
public:
  explicit StreamAgentsUseCase(std::shared_ptr<AgentsRepository> repository)
      : repository_(std::move(repository)) {}
  Stream<QList<AgentEntity>> callStream() override { return repository_->streamAgents(); }

private:
  std::shared_ptr<AgentsRepository> repository_;
};

class SyncProvidersUseCase : public UseCaseNoParams<std::monostate> {
public:
  explicit SyncProvidersUseCase(std::shared_ptr<ProvidersRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<std::monostate>> call() override;

private:
  std::shared_ptr<ProvidersRepository> repository_;
};

// Declared over provider lists; nothing reads the stored providers, so it gives nothing.
class StreamProvidersUseCase : public UseCaseStreamNoEitherNoParams<QList<ProviderEntity>> {
public:
  Stream<QList<ProviderEntity>> callStream() override {
    return StreamController<QList<ProviderEntity>>().stream();
  }
};

class StartAgentRunUseCase : public UseCase<AgentRunEntity, StartAgentRunParams> {
public:
  explicit StartAgentRunUseCase(std::shared_ptr<ChatRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<AgentRunEntity>> call(StartAgentRunParams p) override {
    return repository_->startRun(p.agentId, p.fileIds, p.language, p.message, p.threadId,
                                 p.timezone);
  }

private:
  std::shared_ptr<ChatRepository> repository_;
};

class ResumeAgentRunUseCase : public UseCase<AgentRunEntity, ResumeAgentRunParams> {
public:
  explicit ResumeAgentRunUseCase(std::shared_ptr<ChatRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<AgentRunEntity>> call(ResumeAgentRunParams p) override {
    return repository_->resumeRun(p.action, p.approvalId, p.language, p.selected, p.timezone);
  }

private:
  std::shared_ptr<ChatRepository> repository_;
};

class CancelRunUseCase : public UseCase<bool, CancelRunParams> {
public:
  explicit CancelRunUseCase(std::shared_ptr<ChatRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<bool>> call(CancelRunParams p) override {
    return repository_->cancelRun(p.runId);
  }

private:
  std::shared_ptr<ChatRepository> repository_;
};

// Plain and synchronous: parsing needs no service.
class ParseApprovalPayloadUseCase {
public:
  explicit ParseApprovalPayloadUseCase(std::shared_ptr<ChatRepository> repository)
      : repository_(std::move(repository)) {}
  std::optional<ApprovalsEntity> call(const Json& payload) {
    return repository_->parseApproval(payload);
  }

private:
  std::shared_ptr<ChatRepository> repository_;
};

class OpenVoiceSessionUseCase : public UseCase<VoiceSessionEntity, OpenVoiceSessionParams> {
public:
  explicit OpenVoiceSessionUseCase(std::shared_ptr<ChatRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<VoiceSessionEntity>> call(OpenVoiceSessionParams p) override {
    return repository_->openVoiceSession(p.agentId, p.language, p.timezone);
  }

private:
  std::shared_ptr<ChatRepository> repository_;
};

class GetCardPauseUseCase : public UseCase<CardPauseEntity, qint64> {
public:
  explicit GetCardPauseUseCase(std::shared_ptr<CardPauseRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<CardPauseEntity>> call(qint64 opportunityId) override {
    return repository_->getCardPause(opportunityId);
  }

private:
  std::shared_ptr<CardPauseRepository> repository_;
};

// Registered without behaviour: runs resume through ResumeAgentRunUseCase, and agent chats and
// their threads are read through the chat service. Their streams give nothing.
class ResumeChatUseCase : public UseCaseStreamNoEither<ChatResponseEntity, ResumeChatParams> {
public:
  Stream<ChatResponseEntity> callStream(ResumeChatParams) override {
    return StreamController<ChatResponseEntity>().stream();
  }
};
class GetThreadMessagesUseCase {};
class GetThreadOptionsUseCase {};
class StreamRecentChatsUseCase {};
class SyncRecentChatsUseCase {};
