#include "agents_data/remote/api_services.h"

#include <QUrl>

namespace {
// A path segment made from an identifier: it can never reach another path of the service.
QString segment(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }
}  // namespace

QCoro::Task<Json> SquadApiBase::send(QByteArray method, QString path, Json body,
                                     QList<std::pair<QString, QString>> query, bool needBody) {
  std::optional<Json> sent;
  if (!body.is_null()) sent = std::move(body);
  Json answer =
      co_await caller_.call(std::move(method), std::move(path), std::move(query), std::move(sent));
  if (needBody && answer.is_null()) throw JsonTypeError("the answer has no body");
  co_return answer;
}

QCoro::Task<QList<AgentApiDto>> AgentsApiService::getAgents() {
  const Json answer = co_await send("GET", QStringLiteral("api/agents/"));
  if (!answer.is_array())
    throw JsonTypeError("agents: expected an array, found " + jsonTypeName(answer).toStdString());
  QList<AgentApiDto> out;
  for (const auto& item : answer) out << AgentApiDto::fromJson(item);
  co_return out;
}

QCoro::Task<AgentApiDto> AgentsApiService::getAgent(QString id) {
  co_return AgentApiDto::fromJson(co_await send("GET", "api/agents/" + segment(id) + "/"));
}

QCoro::Task<DefaultAgentApiDto> AgentsApiService::getDefaultAgent() {
  co_return DefaultAgentApiDto::fromJson(
      co_await send("GET", QStringLiteral("api/agents/default/")));
}

QCoro::Task<ResponseProviderApiDto> ProvidersApiService::getProviders() {
  co_return ResponseProviderApiDto::fromJson(
      co_await send("GET", QStringLiteral("api/providers/")));
}

QCoro::Task<ResponseAiModelApiDto> ProvidersApiService::getProviderModels(QString key) {
  co_return ResponseAiModelApiDto::fromJson(
      co_await send("GET", "api/providers/" + segment(key) + "/models/"));
}

QCoro::Task<Json> ChatApiService::startRun(Json body) {
  co_return co_await send("POST", QStringLiteral("api/chat/"), Json(body), {}, false);
}

QCoro::Task<Json> ChatApiService::resumeRun(Json body) {
  co_return co_await send("POST", QStringLiteral("api/chat/resume/"), Json(body), {}, false);
}

QCoro::Task<void> ChatApiService::cancelRun(QString runId) {
  co_await send("POST", "api/runs/" + segment(runId) + "/cancel/", nullptr, {}, false);
}

QCoro::Task<VoiceSessionApiDto> ChatApiService::openVoiceSession(Json body) {
  co_return VoiceSessionApiDto::fromJson(
      co_await send("POST", QStringLiteral("api/voice/sessions/"), Json(body)));
}

QCoro::Task<CardPauseApiDto> CardPauseApiService::getCardPause(qint64 opportunityId) {
  const QueryList query =
      QueryBuilder().add("opportunity_id", std::optional<qint64>(opportunityId)).build();
  co_return CardPauseApiDto::fromJson(
      co_await send("GET", QString::fromLatin1("api/card-pause/"), nullptr, query));
}
