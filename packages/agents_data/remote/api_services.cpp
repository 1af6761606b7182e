#include "agents_data/remote/api_services.h"

#include <QUrl>

SquadApiError::SquadApiError(HttpError e)
    : std::runtime_error((enumText(e.kind) + QStringLiteral(": ") + e.message).toStdString()),
      error(std::move(e)) {}

Failure squadFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const SquadApiError& e) {
    return failureFromHttpError(e.error);
  } catch (...) {
    return failureFromException(std::current_exception());
  }
}

QString squadErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

namespace {
// A path segment made from an identifier: it can never reach another path of the service.
QString segment(const QString& id) {
  return QString::fromLatin1(QUrl::toPercentEncoding(id));
}
}  // namespace

QCoro::Task<Json> SquadApiBase::send(QByteArray method, QString path, Json body,
                                     QList<std::pair<QString, QString>> query, bool needBody) {
  auto options = client_->request(std::move(method), std::move(path));
  options.queryParameters = std::move(query);
  if (!body.is_null()) options.body = std::move(body);
  auto result = co_await client_->fetch(std::move(options));
  if (!result) throw SquadApiError(std::move(result.error()));
  if (needBody && result->data.is_null()) throw SquadReadError("the answer has no body");
  co_return std::move(result->data);
}

QCoro::Task<QList<AgentApiDto>> AgentsApiService::getAgents() {
  const Json answer = co_await send("GET", QStringLiteral("api/agents/"));
  if (!answer.is_array())
    throw SquadReadError("agents: expected an array, found " + jsonTypeName(answer).toStdString());
  QList<AgentApiDto> out;
  for (const auto& item : answer) out << AgentApiDto::fromJson(item);
  co_return out;
}

QCoro::Task<AgentApiDto> AgentsApiService::getAgent(QString id) {
  co_return AgentApiDto::fromJson(co_await send("GET", "api/agents/" + segment(id) + "/"));
}

QCoro::Task<DefaultAgentApiDto> AgentsApiService::getDefaultAgent() {
  co_return DefaultAgentApiDto::fromJson(co_await send("GET", QStringLiteral("api/agents/default/")));
}

QCoro::Task<ResponseProviderApiDto> ProvidersApiService::getProviders() {
  co_return ResponseProviderApiDto::fromJson(co_await send("GET", QStringLiteral("api/providers/")));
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
  QList<std::pair<QString, QString>> query;
  query.append({QString::fromLatin1("opportunity_id"), QString::number(opportunityId)});
  co_return CardPauseApiDto::fromJson(
      co_await send("GET", QString::fromLatin1("api/card-pause/"), nullptr, std::move(query)));
}
