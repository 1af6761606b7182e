/*
 * Turns calls to the agents service into domain entities or Either failures, and hands fetched
 * lists to the local sources. Exceptions from requests, from reading answers and from storing are
 * caught inside the coroutines and mapped to a failure. The agent list goes from the service
 * through boxes into the store, and readers get it from the store's stream, not from the result of
 * the sync call. Chat runs go another way: a static builder makes the body, the service call
 * starts, and one shared step checks the ids in the answer.
 */
#include "agents_data/repositories/repositories_impl.h"

#include "common/logger.h"

using namespace agents_store;

namespace {

// Starts from Json::array() so that an empty list is sent as [] and not as null, which a default
// Json would give.
Json textList(const QStringList& list) {
  Json out = Json::array();
  for (const auto& s : list) out.push_back(toStd(s));
  return out;
}

// The text form of whatever value stands under key: a number gives its decimal text, a missing
// key or null the empty text.
QString textForm(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  // Strings are taken out directly because their JSON text would carry quotes: "r1" gives r1,
  // while the number 42 goes through jsonText and gives 42.
  if (it->is_string()) return fromStd(it->get<std::string>());
  return jsonText(*it);
}

void logFailure(const QString& operation, const std::exception_ptr& error) {
  // The stack trace is not available in C++; the error text stands for both.
  consoleLog(QStringLiteral("error on ") + operation + ' ' + exceptionText(error) + ' ');
}

}  // namespace

QCoro::Task<Either<AgentEntity>> AgentsRepositoryImpl::getAgent(QString id) {
  try {
    const auto dto = co_await api_->getAgent(id);
    // A single agent takes the same toBox and toEntity steps as the synced list, so both get the
    // same defaults.
    co_return toEntity(toBox(dto));
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<std::optional<DefaultAgentEntity>>> AgentsRepositoryImpl::getDefaultAgent() {
  try {
    const auto dto = co_await api_->getDefaultAgent();
    co_return toEntity(dto);
  } catch (const ApiRequestError& e) {
    // Only 404 becomes a successful empty result; a 500 keeps its status and body in the failure.
    // Callers therefore check twice: the Either for a failure, then the optional for an agent.
    if (e.status() == 404)
      co_return std::optional<DefaultAgentEntity>();  // the member has no default agent
    co_return left(failureFromHttpError(e.error));
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> AgentsRepositoryImpl::syncAgents() {
  try {
    // A test of the agents repository matches this log text word for word, so a change here has to
    // be made there too.
    consoleLog(QStringLiteral("syncAgents with token null"));
    const auto agents = co_await api_->getAgents();
    consoleLog(QStringLiteral("syncAgents %1").arg(agents.size()));
    std::vector<AgentBox> boxes;
    // Every box is built before the store is touched, so a failed request or an unreadable answer
    // leaves the stored agents as they were.
    for (const auto& agent : agents) boxes.push_back(toBox(agent));
    local_->syncAgents(std::move(boxes));
    co_return Either<void>();
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// Makes no request. Each list the store emits is converted as a whole, in the order the store
// gives.
Stream<QList<AgentEntity>> AgentsRepositoryImpl::streamAgents() {
  return local_->streamAgents().map([](const std::vector<AgentBox>& boxes) {
    QList<AgentEntity> out;
    for (const auto& box : boxes) out << toEntity(box);
    return out;
  });
}

QCoro::Task<Either<void>> ProvidersRepositoryImpl::syncProviders() {
  try {
    const auto answer = co_await api_->getProviders();
    std::vector<ProviderBox> boxes;
    for (const auto& provider : answer.results) boxes.push_back(toBox(provider));
    local_->syncProviders(std::move(boxes));
    // Each provider's models are fetched side by side; nobody waits for them.
    for (const auto& provider : answer.results) {
      // syncModels needs a key, so a provider without one is stored but its models are not
      // fetched.
      if (!provider.providerKey) continue;
      // The lambda captures nothing and takes its values as parameters, because a coroutine copies
      // its parameters into its own frame while captures would die with the temporary lambda. The
      // shared pointer self keeps the repository alive until the models are stored. A failed model
      // fetch is logged in syncModels and does not change the result of syncProviders.
      [](std::shared_ptr<ProvidersRepositoryImpl> self, QString key) -> QCoro::Task<void> {
        co_await self->syncModels(key);
      }(shared_from_this(), *provider.providerKey);
    }
    co_return Either<void>();
  } catch (...) {
    logFailure(QStringLiteral("syncProviders"), std::current_exception());
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> ProvidersRepositoryImpl::syncModels(QString providerKey) {
  try {
    const auto answer = co_await api_->getProviderModels(providerKey);
    local_->syncModels(answer.toBoxList(), providerKey);
    co_return Either<void>();
  } catch (...) {
    logFailure(QStringLiteral("syncModels"), std::current_exception());
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

Json ChatRepositoryImpl::startRunBody(const QString& agentId, const QStringList& fileIds,
                                      const QString& language, const QString& message,
                                      const std::optional<QString>& threadId,
                                      const QString& timezone) {
  Json body = Json::object();
  body["agent_id"] = toStd(agentId);
  // Without a thread the key is left out altogether, not sent as null.
  if (threadId) body["thread_id"] = toStd(*threadId);
  body["message"] = toStd(message);
  body["language"] = toStd(language);
  body["timezone"] = toStd(timezone);
  body["file_ids"] = textList(fileIds);
  body["stream"] = false;
  return body;
}

Json ChatRepositoryImpl::resumeRunBody(const std::optional<QString>& action,
                                       const QString& approvalId, const QString& language,
                                       const QStringList& selected, const QString& timezone) {
  Json body = Json::object();
  body["approval_id"] = toStd(approvalId);
  // An absent action is sent as "answer"; one that is present but empty is sent as it is.
  body["action"] = toStd(action.value_or(QStringLiteral("answer")));
  // With a and b selected this gives {"selected":["a","b"],"other":""}; with nothing selected the
  // overrides key is absent.
  if (!selected.isEmpty()) body["overrides"] = {{"selected", textList(selected)}, {"other", ""}};
  body["language"] = toStd(language);
  body["timezone"] = toStd(timezone);
  body["stream"] = false;
  return body;
}

// Shared end of startRun and resumeRun. The request comes in as a task that is already under way,
// since QCoro coroutines start when called, and its exceptions come out at the co_await inside the
// try block.
QCoro::Task<Either<AgentRunEntity>> ChatRepositoryImpl::run(QCoro::Task<Json> request) {
  try {
    const Json answer = co_await std::move(request);
    QString runId, threadId;
    if (answer.is_object()) {
      runId = textForm(answer, "run_id");
      threadId = textForm(answer, "thread_id");
    }
    // Both ids are required. {"run_id":"r1"} alone is refused, and so is an answer that is not an
    // object, which leaves both texts empty. The failure carries the answer itself.
    if (runId.isEmpty() || threadId.isEmpty())
      co_return left(
          UnexpectedAnswerFailure(QStringLiteral("a run with its run_id and thread_id"), answer));
    co_return AgentRunEntity{runId, threadId};
  } catch (...) {
    logFailure(QStringLiteral("agent run"), std::current_exception());
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<AgentRunEntity>> ChatRepositoryImpl::startRun(QString agentId,
                                                                 QStringList fileIds,
                                                                 QString language, QString message,
                                                                 std::optional<QString> threadId,
                                                                 QString timezone) {
  co_return co_await run(
      api_->startRun(startRunBody(agentId, fileIds, language, message, threadId, timezone)));
}

QCoro::Task<Either<AgentRunEntity>> ChatRepositoryImpl::resumeRun(std::optional<QString> action,
                                                                  QString approvalId,
                                                                  QString language,
                                                                  QStringList selected,
                                                                  QString timezone) {
  co_return co_await run(
      api_->resumeRun(resumeRunBody(action, approvalId, language, selected, timezone)));
}

QCoro::Task<Either<bool>> ChatRepositoryImpl::cancelRun(QString runId) {
  try {
    co_await api_->cancelRun(runId);
    // Success is always true; a cancel that did not go through comes back as a failure, not as
    // false.
    co_return true;
  } catch (...) {
    logFailure(QStringLiteral("cancelRun"), std::current_exception());
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

std::optional<ApprovalsEntity> ChatRepositoryImpl::parseApproval(const Json& payload) {
  // The test for approval_id comes first, so a payload without one is turned away silently; only a
  // payload that has the id but cannot be read leaves a log line.
  if (!payload.is_object() || textForm(payload, "approval_id").isEmpty()) return std::nullopt;
  ApprovalRequestApiDto dto;
  try {
    dto = ApprovalRequestApiDto::fromJson(payload);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("approval payload parse failed ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
  const auto& value = dto.value;
  // The type inside value wins over the outer tool name, which is used when value or its type is
  // missing.
  const std::optional<QString> kind = value && value->type ? value->type : dto.tool;
  ApprovalsEntity entity;
  if (kind) {
    // A kind that matches none of these leaves toolName at the entity's default, and the approval
    // is still returned.
    for (auto type : {ApprovalToolType::askUserQuestion, ApprovalToolType::askUser,
                      ApprovalToolType::noteCreate, ApprovalToolType::actionRequired}) {
      if (wireValue(type) == *kind) {
        entity.toolName = type;
        break;
      }
    }
  }
  if (value && value->severity) {
    for (auto severity :
         {ApprovalSeverityType::low, ApprovalSeverityType::medium, ApprovalSeverityType::high})
      if (wireValue(severity) == *value->severity) entity.severity = severity;
  }
  if (value && value->preview) {
    entity.question = value->preview->question;
    entity.allowMultiple = value->preview->allowMultiple;
    entity.options = value->preview->options;
  }
  if (value) {
    entity.actionRequires = value->actionRequires;
    entity.actionDescription = value->actionDescription;
    // An assessment without a confidence counts as 0, while a missing assessment leaves the
    // entity's default.
    if (value->selfAssessment) entity.confidence = value->selfAssessment->confidence.value_or(0);
  }
  entity.approvalId = dto.approvalId;
  entity.threadId = dto.threadId;
  return entity;
}

QCoro::Task<Either<VoiceSessionEntity>> ChatRepositoryImpl::openVoiceSession(QString agentId,
                                                                             QString language,
                                                                             QString timezone) {
  try {
    Json body = Json::object();
    body["agent_id"] = toStd(agentId);
    body["language"] = toStd(language);
    body["timezone"] = toStd(timezone);
    const auto dto = co_await api_->openVoiceSession(std::move(body));
    co_return dto.toEntity();
  } catch (...) {
    logFailure(QStringLiteral("openVoiceSession"), std::current_exception());
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<CardPauseEntity>> CardPauseRepositoryImpl::getCardPause(qint64 opportunityId) {
  try {
    const auto dto = co_await api_->getCardPause(opportunityId);
    co_return dto.toEntity();
  } catch (...) {
    logFailure(QStringLiteral("getCardPause"), std::current_exception());
    co_return left(failureFromApiCall(std::current_exception()));
  }
}
