#include "agents_data/remote/agent_dtos.h"

#include "common/parser.h"

using namespace agents_store;

namespace {

// Typed reads of one JSON object that throw on the first wrong type.
class Reader {
public:
  Reader(const Json& json, const char* type) : json_(json), type_(type), fields_(json, type) {
    if (!json.is_object())
      throw SquadReadError(std::string(type) + ": expected an object, found " +
                           jsonTypeName(json).toStdString());
  }
  std::optional<QString> text(const char* key) { return check(fields_.optString(key)); }
  std::optional<bool> boolean(const char* key) { return check(fields_.optBoolean(key)); }
  std::optional<double> number(const char* key) { return check(fields_.optNumber(key)); }
  // The value under key when present and not null.
  const Json* value(const char* key) {
    auto it = json_.find(key);
    return it == json_.end() || it->is_null() ? nullptr : &*it;
  }
  template <class Dto>
  std::optional<Dto> object(const char* key) {
    const Json* v = value(key);
    if (!v) return std::nullopt;
    return Dto::fromJson(*v);
  }
  std::optional<QStringList> texts(const char* key) {
    const Json* v = value(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) fail(key, "not an array");
    QStringList out;
    for (const auto& item : *v) {
      if (!item.is_string()) fail(key, "an array holding " + jsonTypeName(item).toStdString());
      out << fromStd(item.get<std::string>());
    }
    return out;
  }
  template <class Dto>
  QList<Dto> requiredList(const char* key) {
    const Json* v = value(key);
    if (!v || !v->is_array()) fail(key, "missing or not an array");
    QList<Dto> out;
    for (const auto& item : *v) out << Dto::fromJson(item);
    return out;
  }
  QString requiredText(const char* key) {
    const Json* v = value(key);
    if (!v || !v->is_string()) fail(key, "missing or not a string");
    return fromStd(v->get<std::string>());
  }

private:
  template <class T>
  T check(T value) {
    if (!fields_.ok()) throw SquadReadError(fields_.error().toStdString());
    return value;
  }
  [[noreturn]] void fail(const char* key, const std::string& what) {
    throw SquadReadError(type_ + ": field \"" + key + "\" is " + what);
  }
  const Json& json_;
  std::string type_;
  JsonFields fields_;
};

Json text(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
Json boolean(const std::optional<bool>& v) { return v ? Json(*v) : Json(nullptr); }
Json texts(const std::optional<QStringList>& v) {
  if (!v) return nullptr;
  Json out = Json::array();
  for (const auto& s : *v) out.push_back(toStd(s));
  return out;
}
template <class Dto>
Json object(const std::optional<Dto>& v) {
  return v ? v->toJson() : Json(nullptr);
}

}  // namespace

VoiceSettingsApiDto VoiceSettingsApiDto::fromJson(const Json& json) {
  Reader r(json, "VoiceSettingsApiDto");
  return {r.boolean("enabled").value_or(false), r.boolean("autoplay").value_or(false),
          r.boolean("input_enabled").value_or(false)};
}
Json VoiceSettingsApiDto::toJson() const {
  return {{"enabled", enabled}, {"autoplay", autoplay}, {"input_enabled", inputEnabled}};
}

AgentSettingsApiDto AgentSettingsApiDto::fromJson(const Json& json) {
  Reader r(json, "AgentSettingsApiDto");
  return {r.object<VoiceSettingsApiDto>("voice")};
}
Json AgentSettingsApiDto::toJson() const { return {{"voice", object(voice)}}; }

AgentApiDto AgentApiDto::fromJson(const Json& json) {
  Reader r(json, "AgentApiDto");
  AgentApiDto dto;
  dto.agentId = r.text("id");
  dto.title = r.text("name");
  dto.description = r.text("description");
  dto.systemPrompt = r.text("system_prompt");
  dto.avatarUrl = r.text("avatar_url");
  dto.model = r.text("model");
  dto.application = r.text("application");
  if (auto n = r.number("skill_count")) dto.skillCount = static_cast<qint64>(*n);  // truncated
  dto.settings = r.object<AgentSettingsApiDto>("settings");
  dto.kind = r.text("kind");
  return dto;
}
Json AgentApiDto::toJson() const {
  return {{"id", text(agentId)},
          {"name", text(title)},
          {"description", text(description)},
          {"system_prompt", text(systemPrompt)},
          {"avatar_url", text(avatarUrl)},
          {"model", text(model)},
          {"application", text(application)},
          {"skill_count", skillCount ? Json(*skillCount) : Json(nullptr)},
          {"settings", object(settings)},
          {"kind", text(kind)}};
}

DefaultAgentApiDto DefaultAgentApiDto::fromJson(const Json& json) {
  Reader r(json, "DefaultAgentApiDto");
  return {r.object<AgentApiDto>("agent"), r.text("source"), r.text("workspace_agent_id"),
          r.text("personal_agent_id")};
}
Json DefaultAgentApiDto::toJson() const {
  return {{"agent", object(agent)},
          {"source", text(source)},
          {"workspace_agent_id", text(workspaceAgentId)},
          {"personal_agent_id", text(personalAgentId)}};
}

ProviderApiDto ProviderApiDto::fromJson(const Json& json) {
  Reader r(json, "ProviderApiDto");
  return {r.text("key"), r.text("label"), r.boolean("requires_key").value_or(false),
          r.boolean("default").value_or(false)};
}
Json ProviderApiDto::toJson() const {
  return {{"key", text(providerKey)},
          {"label", text(label)},
          {"requires_key", requiresKey},
          {"default", defaultValue}};
}

AiModelApiDto AiModelApiDto::fromJson(const Json& json) {
  Reader r(json, "AiModelApiDto");
  return {r.text("id"), r.text("label")};
}
Json AiModelApiDto::toJson() const { return {{"id", text(modelId)}, {"label", text(label)}}; }

ResponseProviderApiDto ResponseProviderApiDto::fromJson(const Json& json) {
  Reader r(json, "ResponseProviderApiDto");
  return {r.requiredList<ProviderApiDto>("results")};
}
Json ResponseProviderApiDto::toJson() const {
  Json list = Json::array();
  for (const auto& p : results) list.push_back(p.toJson());
  return {{"results", list}};
}

ResponseAiModelApiDto ResponseAiModelApiDto::fromJson(const Json& json) {
  Reader r(json, "ResponseAiModelApiDto");
  return {r.requiredList<AiModelApiDto>("results")};
}
Json ResponseAiModelApiDto::toJson() const {
  Json list = Json::array();
  for (const auto& m : results) list.push_back(m.toJson());
  return {{"results", list}};
}
std::vector<AiModelBox> ResponseAiModelApiDto::toBoxList() const {
  std::vector<AiModelBox> out;
  for (const auto& m : results) out.push_back(toBox(m));
  return out;
}

ApprovalsOptionsApiDto ApprovalsOptionsApiDto::fromJson(const Json& json) {
  Reader r(json, "ApprovalsOptionsApiDto");
  ApprovalsOptionsApiDto dto;
  dto.question = r.text("question");
  dto.allowMultiple = r.boolean("allow_multiple").value_or(false);
  dto.options = r.texts("options");
  return dto;
}
Json ApprovalsOptionsApiDto::toJson() const {
  return {
      {"question", text(question)}, {"allow_multiple", allowMultiple}, {"options", texts(options)}};
}

SelfAssessmentApiDto SelfAssessmentApiDto::fromJson(const Json& json) {
  Reader r(json, "SelfAssessmentApiDto");
  return {r.number("confidence")};
}
Json SelfAssessmentApiDto::toJson() const {
  return {{"confidence", confidence ? Json(*confidence) : Json(nullptr)}};
}

ApprovalRequestValueApiDto ApprovalRequestValueApiDto::fromJson(const Json& json) {
  Reader r(json, "ApprovalRequestValueApiDto");
  ApprovalRequestValueApiDto dto;
  dto.type = r.text("type");
  dto.preview = r.object<ApprovalsOptionsApiDto>("preview");
  dto.actionRequires = r.text("requires");
  dto.severity = r.text("severity");
  dto.actionDescription = r.texts("what_will_happen");
  dto.selfAssessment = r.object<SelfAssessmentApiDto>("self_assessment");
  return dto;
}
Json ApprovalRequestValueApiDto::toJson() const {
  return {{"type", text(type)},
          {"preview", object(preview)},
          {"requires", text(actionRequires)},
          {"severity", text(severity)},
          {"what_will_happen", texts(actionDescription)},
          {"self_assessment", object(selfAssessment)}};
}

ApprovalRequestApiDto ApprovalRequestApiDto::fromJson(const Json& json) {
  Reader r(json, "ApprovalRequestApiDto");
  ApprovalRequestApiDto dto;
  dto.approvalId = r.text("approval_id");
  dto.tool = r.text("tool");
  dto.value = r.object<ApprovalRequestValueApiDto>("value");
  dto.threadId = r.text("thread_id");
  dto.runId = r.text("run_id");
  return dto;
}
Json ApprovalRequestApiDto::toJson() const {
  return {{"approval_id", text(approvalId)},
          {"tool", text(tool)},
          {"value", object(value)},
          {"thread_id", text(threadId)},
          {"run_id", text(runId)}};
}

CardPauseApiDto CardPauseApiDto::fromJson(const Json& json) {
  Reader r(json, "CardPauseApiDto");
  return {r.boolean("paused"), r.text("source"),    r.text("paused_by_sso_id"),
          r.text("reason"),    r.text("paused_at"), r.boolean("has_agent")};
}
Json CardPauseApiDto::toJson() const {
  return {{"paused", boolean(paused)},
          {"source", text(source)},
          {"paused_by_sso_id", text(pausedBySsoId)},
          {"reason", text(reason)},
          {"paused_at", text(pausedAt)},
          {"has_agent", boolean(hasAgent)}};
}
CardPauseEntity CardPauseApiDto::toEntity() const {
  return {paused.value_or(false),     source.value_or(QString()), pausedBySsoId.value_or(QString()),
          reason.value_or(QString()), toLocalDateTime(pausedAt),  hasAgent.value_or(false)};
}

VoiceSessionApiDto VoiceSessionApiDto::fromJson(const Json& json) {
  Reader r(json, "VoiceSessionApiDto");
  return {r.requiredText("livekit_url"), r.requiredText("token"), r.requiredText("room"),
          r.requiredText("run_id")};
}
Json VoiceSessionApiDto::toJson() const {
  return {{"livekit_url", toStd(livekitUrl)},
          {"token", toStd(token)},
          {"room", toStd(room)},
          {"run_id", toStd(runId)}};
}
VoiceSessionEntity VoiceSessionApiDto::toEntity() const { return {livekitUrl, token, room, runId}; }

AgentBox toBox(const AgentApiDto& dto) {
  AgentBox box;
  box.dbId = 0;
  box.agentId = dto.agentId;
  box.title = dto.title;
  box.description = dto.description;
  box.systemPrompt = dto.systemPrompt;
  box.avatarUrl = dto.avatarUrl;
  box.model = dto.model;
  box.application = dto.application;
  box.skillCount = dto.skillCount;
  box.voiceEnabled = dto.settings && dto.settings->voice ? dto.settings->voice->enabled : false;
  box.kind = dto.kind;
  return box;
}

AgentEntity toEntity(const AgentBox& box) {
  return {box.agentId.value_or(QString()),
          box.title.value_or(QString()),
          box.description,
          box.systemPrompt,
          box.avatarUrl,
          box.model.value_or(QString()),
          box.application,
          box.skillCount.value_or(0),
          box.voiceEnabled.value_or(false),
          box.kind};
}

std::optional<DefaultAgentEntity> toEntity(const DefaultAgentApiDto& dto) {
  if (!dto.agent) return std::nullopt;
  return DefaultAgentEntity{toEntity(toBox(*dto.agent)), dto.source, dto.workspaceAgentId,
                            dto.personalAgentId};
}

ProviderBox toBox(const ProviderApiDto& dto) {
  ProviderBox box;
  box.dbId = 0;
  box.providerKey = dto.providerKey;
  box.label = dto.label;
  box.defaultValue = dto.defaultValue;
  return box;
}

AiModelBox toBox(const AiModelApiDto& dto) { return {0, dto.modelId, dto.label}; }
