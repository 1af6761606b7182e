/*
 * Declares the repositories that connect the domain interfaces to the service clients and, for
 * agents and providers, to the local sources. Methods that return a task report errors in the
 * Either they yield. They take their arguments by value because a coroutine goes on after the
 * caller's temporaries are gone; the body builders are plain functions and can take references. A
 * repository has to stay alive until its tasks finish, as the sync methods use the local source
 * after an await.
 */
#pragma once
// The agents data layer's repositories over the agents service and the agents store.
#include "agents_data/local/local_sources.h"
#include "agents_data/remote/api_services.h"
#include "agents_domain/repositories/repositories.h"

// getAgent and getDefaultAgent read from the service and store nothing. streamAgents reads only
// from the local source, so agents new at the service show up there after syncAgents.
class AgentsRepositoryImpl : public AgentsRepository {
public:
  AgentsRepositoryImpl(std::shared_ptr<AgentsApiService> api,
                       std::shared_ptr<AgentsLocalSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<Either<AgentEntity>> getAgent(QString id) override;
  QCoro::Task<Either<std::optional<DefaultAgentEntity>>> getDefaultAgent() override;
  QCoro::Task<Either<void>> syncAgents() override;
  Stream<QList<AgentEntity>> streamAgents() override;

private:
  std::shared_ptr<AgentsApiService> api_;
  std::shared_ptr<AgentsLocalSource> local_;
};

// Must be owned by a shared_ptr: syncProviders calls shared_from_this() for the model fetches it
// leaves running, and without such an owner that call throws std::bad_weak_ptr.
class ProvidersRepositoryImpl : public ProvidersRepository,
                                public std::enable_shared_from_this<ProvidersRepositoryImpl> {
public:
  ProvidersRepositoryImpl(std::shared_ptr<ProvidersApiService> api,
                          std::shared_ptr<ProvidersLocalSource> local)
      : api_(std::move(api)), local_(std::move(local)) {}
  QCoro::Task<Either<void>> syncProviders() override;
  QCoro::Task<Either<void>> syncModels(QString providerKey) override;

private:
  std::shared_ptr<ProvidersApiService> api_;
  std::shared_ptr<ProvidersLocalSource> local_;
};

class ChatRepositoryImpl : public ChatRepository {
public:
  explicit ChatRepositoryImpl(std::shared_ptr<ChatApiService> api) : api_(std::move(api)) {}
  QCoro::Task<Either<AgentRunEntity>> startRun(QString agentId, QStringList fileIds,
                                               QString language, QString message,
                                               std::optional<QString> threadId,
                                               QString timezone) override;
  QCoro::Task<Either<AgentRunEntity>> resumeRun(std::optional<QString> action, QString approvalId,
                                                QString language, QStringList selected,
                                                QString timezone) override;
  QCoro::Task<Either<bool>> cancelRun(QString runId) override;
  // Makes no request: it reads a payload already received and gives nullopt when that is not a
  // readable approval.
  std::optional<ApprovalsEntity> parseApproval(const Json& payload) override;
  QCoro::Task<Either<VoiceSessionEntity>> openVoiceSession(QString agentId, QString language,
                                                           QString timezone) override;

  // The bodies as sent, in the service's key order.
  static Json startRunBody(const QString& agentId, const QStringList& fileIds,
                           const QString& language, const QString& message,
                           const std::optional<QString>& threadId, const QString& timezone);
  static Json resumeRunBody(const std::optional<QString>& action, const QString& approvalId,
                            const QString& language, const QStringList& selected,
                            const QString& timezone);

private:
  // Uses up the task it is given, so a request can be passed in only once.
  QCoro::Task<Either<AgentRunEntity>> run(QCoro::Task<Json> request);
  std::shared_ptr<ChatApiService> api_;
};

class CardPauseRepositoryImpl : public CardPauseRepository {
public:
  explicit CardPauseRepositoryImpl(std::shared_ptr<CardPauseApiService> api)
      : api_(std::move(api)) {}
  QCoro::Task<Either<CardPauseEntity>> getCardPause(qint64 opportunityId) override;

private:
  std::shared_ptr<CardPauseApiService> api_;
};

class ThreadsRepositoryImpl : public ThreadRepository {};
