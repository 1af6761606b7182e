#include "agents_data/remote/agent_dtos.h"

#include "common/parser.h"

using namespace agents_store;

namespace {

// Every reader takes its object whole or throws JsonTypeError at the first wrong field.
JsonFields fieldsOf(const Json& json, const char* type) {
  return JsonFields(json, QString::fromLatin1(type), JsonFields::OnError::Throw);
}

// A nested transfer object, read by its own reader; none when missing or null.
template <class Dto>
std::optional<Dto> nested(JsonFields& fields, const char* key) {
  if (!fields.has(key)) return std::nullopt;
  return Dto::fromJson(fields.value(key));
}

template <class Dto>
QList<Dto> requiredList(JsonFields& fields, const char* key) {
  QList<Dto> out;
  for (const auto& item : fields.array(key)) out << Dto::fromJson(item);
  return out;
}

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
  JsonFields r = fieldsOf(json, "VoiceSettingsApiDto");
  return {r.optBoolean("enabled").value_or(false), r.optBoolean("autoplay").value_or(false),
          r.optBoolean("input_enabled").value_or(false)};
}
Json VoiceSettingsApiDto::toJson() const {
  return {{"enabled", enabled}, {"autoplay", autoplay}, {"input_enabled", inputEnabled}};
}

AgentSettingsApiDto AgentSettingsApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "AgentSettingsApiDto");
  return {nested<VoiceSettingsApiDto>(r, "voice")};
}
Json AgentSettingsApiDto::toJson() const { return {{"voice", object(voice)}}; }

AgentApiDto AgentApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "AgentApiDto");
  AgentApiDto dto;
  dto.agentId = r.optString("id");
  dto.title = r.optString("name");
  dto.description = r.optString("description");
  dto.systemPrompt = r.optString("system_prompt");
  dto.avatarUrl = r.optString("avatar_url");
  dto.model = r.optString("model");
  dto.application = r.optString("application");
  if (auto n = r.optNumber("skill_count")) dto.skillCount = static_cast<qint64>(*n);  // truncated
  dto.settings = nested<AgentSettingsApiDto>(r, "settings");
  dto.kind = r.optString("kind");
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
  JsonFields r = fieldsOf(json, "DefaultAgentApiDto");
  return {nested<AgentApiDto>(r, "agent"), r.optString("source"), r.optString("workspace_agent_id"),
          r.optString("personal_agent_id")};
}
Json DefaultAgentApiDto::toJson() const {
  return {{"agent", object(agent)},
          {"source", text(source)},
          {"workspace_agent_id", text(workspaceAgentId)},
          {"personal_agent_id", text(personalAgentId)}};
}

ProviderApiDto ProviderApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "ProviderApiDto");
  return {r.optString("key"), r.optString("label"), r.optBoolean("requires_key").value_or(false),
          r.optBoolean("default").value_or(false)};
}
Json ProviderApiDto::toJson() const {
  return {{"key", text(providerKey)},
          {"label", text(label)},
          {"requires_key", requiresKey},
          {"default", defaultValue}};
}

AiModelApiDto AiModelApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "AiModelApiDto");
  return {r.optString("id"), r.optString("label")};
}
Json AiModelApiDto::toJson() const { return {{"id", text(modelId)}, {"label", text(label)}}; }

ResponseProviderApiDto ResponseProviderApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "ResponseProviderApiDto");
  return {requiredList<ProviderApiDto>(r, "results")};
}
Json ResponseProviderApiDto::toJson() const {
  Json list = Json::array();
  for (const auto& p : results) list.push_back(p.toJson());
  return {{"results", list}};
}

ResponseAiModelApiDto ResponseAiModelApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "ResponseAiModelApiDto");
  return {requiredList<AiModelApiDto>(r, "results")};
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
  JsonFields r = fieldsOf(json, "ApprovalsOptionsApiDto");
  ApprovalsOptionsApiDto dto;
  dto.question = r.optString("question");
  dto.allowMultiple = r.optBoolean("allow_multiple").value_or(false);
  dto.options = r.optStringList("options");
  return dto;
}
Json ApprovalsOptionsApiDto::toJson() const {
  return {
      {"question", text(question)}, {"allow_multiple", allowMultiple}, {"options", texts(options)}};
}

SelfAssessmentApiDto SelfAssessmentApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "SelfAssessmentApiDto");
  return {r.optNumber("confidence")};
}
Json SelfAssessmentApiDto::toJson() const {
  return {{"confidence", confidence ? Json(*confidence) : Json(nullptr)}};
}

ApprovalRequestValueApiDto ApprovalRequestValueApiDto::fromJson(const Json& json) {
  JsonFields r = fieldsOf(json, "ApprovalRequestValueApiDto");
  ApprovalRequestValueApiDto dto;
  dto.type = r.optString("type");
  dto.preview = nested<ApprovalsOptionsApiDto>(r, "preview");
  dto.actionRequires = r.optString("requires");
  dto.severity = r.optString("severity");
  dto.actionDescription = r.optStringList("what_will_happen");
  dto.selfAssessment = nested<SelfAssessmentApiDto>(r, "self_assessment");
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
  JsonFields r = fieldsOf(json, "ApprovalRequestApiDto");
  ApprovalRequestApiDto dto;
  dto.approvalId = r.optString("approval_id");
  dto.tool = r.optString("tool");
  dto.value = nested<ApprovalRequestValueApiDto>(r, "value");
  dto.threadId = r.optString("thread_id");
  dto.runId = r.optString("run_id");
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
  JsonFields r = fieldsOf(json, "CardPauseApiDto");
  return {r.optBoolean("paused"), r.optString("source"),    r.optString("paused_by_sso_id"),
          r.optString("reason"),  r.optString("paused_at"), r.optBoolean("has_agent")};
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
  JsonFields r = fieldsOf(json, "VoiceSessionApiDto");
  return {r.string("livekit_url"), r.string("token"), r.string("room"), r.string("run_id")};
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
