#pragma once
// The REST operations of the agents service, one class per group, each on the one HTTP client it
// is given. A status outside 2xx or a transport failure throws ApiRequestError with the client's
// error; an answer without a body or of another shape throws JsonTypeError.
#include "agents_data/remote/agent_dtos.h"
#include "common/domain_resources/api_call.h"

#include <memory>

class SquadApiBase {
public:
  // Redirects are followed as the client's options say, to any origin.
  explicit SquadApiBase(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client), ServiceCaller::Redirects::any) {}
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

protected:
  // The answer's decoded body; throws as described above.
  QCoro::Task<Json> send(QByteArray method, QString path, Json body = nullptr,
                         QList<std::pair<QString, QString>> query = {}, bool needBody = true);

private:
  ServiceCaller caller_;
};

// Declares no operation; holds the client without the application token.
class CommonAgentsApiService : public SquadApiBase {
public:
  using SquadApiBase::SquadApiBase;
};

class AgentsApiService : public SquadApiBase {
public:
  using SquadApiBase::SquadApiBase;
  QCoro::Task<QList<AgentApiDto>> getAgents();
  QCoro::Task<AgentApiDto> getAgent(QString id);
  QCoro::Task<DefaultAgentApiDto> getDefaultAgent();
};

class ProvidersApiService : public SquadApiBase {
public:
  using SquadApiBase::SquadApiBase;
  QCoro::Task<ResponseProviderApiDto> getProviders();
  QCoro::Task<ResponseAiModelApiDto> getProviderModels(QString key);
};

class ChatApiService : public SquadApiBase {
public:
  using SquadApiBase::SquadApiBase;
  QCoro::Task<Json> startRun(Json body);
  QCoro::Task<Json> resumeRun(Json body);
  QCoro::Task<void> cancelRun(QString runId);
  QCoro::Task<VoiceSessionApiDto> openVoiceSession(Json body);
};

class CardPauseApiService : public SquadApiBase {
public:
  using SquadApiBase::SquadApiBase;
  QCoro::Task<CardPauseApiDto> getCardPause(qint64 opportunityId);
};

// Declared only: agent threads are read through the chat service.
class ThreadsApiService : public SquadApiBase {
public:
  using SquadApiBase::SquadApiBase;
};
