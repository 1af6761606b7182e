#include "mail_data/mail_dtos.h"

namespace {
QString requiredText(JsonFields& f, const char* key) {
  if (!f.has(key)) throw JsonTypeError(QStringLiteral("%1: required").arg(key).toStdString());
  return f.string(key);
}
QString textOr(JsonFields& f, const char* key, const QString& fallback) {
  return f.optString(key).value_or(fallback);
}
}  // namespace

MailTokenDto MailTokenDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "the mail token answer"), QStringLiteral("mail token"),
               JsonFields::OnError::Throw);
  MailTokenDto dto;
  dto.accessToken = requiredText(f, "access_token");
  if (auto seconds = f.optNumber("expires_in")) {
    dto.expiresIn = std::chrono::seconds(qint64(*seconds));  // a fraction is cut off
  }
  dto.sessionUrl = requiredText(f, "jmap_session_url");
  return dto;
}

OwnMailboxDto OwnMailboxDto::fromJson(const Json& json) {
  JsonFields f(json, QStringLiteral("own mailbox"), JsonFields::OnError::Throw);
  OwnMailboxDto dto;
  dto.address = textOr(f, "address", {});
  dto.displayName = textOr(f, "display_name", {});
  dto.status = textOr(f, "status", QStringLiteral("active"));
  return dto;
}

MailDirectoryEntryDto MailDirectoryEntryDto::fromJson(const Json& json) {
  JsonFields f(json, QStringLiteral("directory entry"), JsonFields::OnError::Throw);
  MailDirectoryEntryDto dto;
  dto.name = textOr(f, "name", {});
  dto.address = textOr(f, "address", {});
  return dto;
}
