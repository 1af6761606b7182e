#include "account_data/remote/device_manager_dtos.h"
#include "account_data/remote/dto_json.h"

#include <stdexcept>

using namespace accountjson;

AccountSessionApiDto AccountSessionApiDto::fromJson(const Json& json) {
  requireObject(json, "session");
  JsonFields f(json, QStringLiteral("session"));
  AccountSessionApiDto d;
  d.id = f.optString("id");
  d.deviceName = f.optString("device_name");
  d.userAgent = f.optString("user_agent");
  d.ipAddress = f.optString("ip_address");
  d.city = f.optString("city");
  d.countryCode = f.optString("country_code");
  d.createdAt = f.optString("created_at");
  d.lastUsedAt = f.optString("last_used_at");
  d.expiresAt = f.optString("expires_at");
  d.isCurrent = f.optBoolean("is_current");
  d.trustedDeviceId = f.optString("trusted_device_id");
  d.kind = f.optString("kind");
  d.authMethod = f.optString("auth_method");
  check(f);
  if (const Json& org = f.value("organization"); !org.is_null())
    d.organization = OrganizationApiDto::fromJson(org);
  if (const Json& app = f.value("application"); !app.is_null())
    d.application = ApplicationApiDto::fromJson(app);
  return d;
}

Json AccountSessionApiDto::toJson() const {
  return Json{{"id", text(id)},
              {"device_name", text(deviceName)},
              {"user_agent", text(userAgent)},
              {"ip_address", text(ipAddress)},
              {"city", text(city)},
              {"country_code", text(countryCode)},
              {"created_at", text(createdAt)},
              {"last_used_at", text(lastUsedAt)},
              {"expires_at", text(expiresAt)},
              {"is_current", isCurrent ? Json(*isCurrent) : Json(nullptr)},
              {"trusted_device_id", text(trustedDeviceId)},
              {"organization", organization ? organization->toJson() : Json(nullptr)},
              {"kind", text(kind)},
              {"application", application ? application->toJson() : Json(nullptr)},
              {"auth_method", text(authMethod)}};
}

account_store::AccountSessionBox AccountSessionApiDto::toBox() const {
  account_store::AccountSessionBox box;
  box.sessionId = id;
  box.deviceName = deviceName;
  box.userAgent = userAgent;
  box.ipAddress = ipAddress;
  box.createdAt = createdAt;
  box.lastUsedAt = lastUsedAt;
  box.isCurrent = isCurrent.value_or(false);
  box.kind = kind;
  box.authMethod = authMethod;
  return box;
}

ResponseAccountSessionDto ResponseAccountSessionDto::fromJson(const Json& json) {
  requireObject(json, "sessions");
  ResponseAccountSessionDto dto;
  const auto it = json.find("results");
  if (it == json.end() || it->is_null()) return dto;
  if (!it->is_array())
    throw std::runtime_error("sessions: results is " + jsonTypeName(*it).toStdString() +
                             ", not an array");
  QList<AccountSessionApiDto> list;
  for (const auto& item : *it) list.append(AccountSessionApiDto::fromJson(item));
  dto.results = list;
  return dto;
}

ScanQrAuthResponseApiDto ScanQrAuthResponseApiDto::fromJson(const Json& json) {
  requireObject(json, "qr scan");
  JsonFields f(json, QStringLiteral("qr scan"));
  ScanQrAuthResponseApiDto d;
  d.status = f.optString("status");
  d.organizationName = f.optString("organization_name");
  d.expiresAt = f.optString("expires_at");
  check(f);
  if (const Json& dev = f.value("web_device"); !dev.is_null()) {
    requireObject(dev, "web_device");
    JsonFields w(dev, QStringLiteral("web_device"));
    d.webDevice =
        WebDeviceApiDto{w.optString("device_name"), w.optString("ip_address"), w.optString("city"),
                        w.optString("country_code"), w.optString("user_agent_summary")};
    check(w);
  }
  return d;
}

ScanQrAuthResultEntity ScanQrAuthResponseApiDto::toEntity() const {
  std::optional<WebDeviceEntity> device;
  if (webDevice)
    device = WebDeviceEntity{webDevice->deviceName, webDevice->ipAddress, webDevice->city,
                             webDevice->countryCode, webDevice->userAgentSummary};
  return ScanQrAuthResultEntity{status, device, organizationName, expiresAt};
}

AccountSessionEntity sessionBoxToEntity(const account_store::AccountSessionBox& b) {
  return AccountSessionEntity{b.sessionId,  b.deviceName, b.userAgent, b.ipAddress, b.createdAt,
                              b.lastUsedAt, b.isCurrent,  b.kind,      b.authMethod};
}

TemplateApiDto TemplateApiDto::fromJson(const Json& json) {
  requireObject(json, "template");
  JsonFields f(json, QStringLiteral("template"));
  TemplateApiDto d{f.optTruncatedInteger("id"), f.optString("title"), f.optString("type"),
                   f.optString("subject"), f.optString("body")};
  check(f);
  return d;
}

Json TemplateApiDto::toJson() const {
  return Json{{"id", idTemplate ? Json(*idTemplate) : Json(nullptr)},
              {"title", text(titleKey)},
              {"type", text(templateType)},
              {"subject", text(subject)},
              {"body", text(body)}};
}
