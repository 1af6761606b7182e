#include "conversation_data/models/chat_dtos.h"
#include "conversation_data/models/page_reading.h"

#include "common/logger.h"
#include "common/parser.h"

#include <QRegularExpression>
#include <algorithm>

using namespace chatjson;  // the writers and the page reader

// ---- Sender ----

MessageSenderApiDto MessageSenderApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("sender"), JsonFields::OnError::Throw);
  MessageSenderApiDto d;
  d.ssoId = f.optString("sso_id");
  d.email = f.optString("email");
  d.firstName = f.optString("first_name");
  d.lastName = f.optString("last_name");
  d.displayName = f.optString("display_name");
  d.isActive = f.optBoolean("is_active");
  auto p = j.find("photo");
  if (p != j.end()) d.photoUrl = photoUrlFromJson(*p);
  return d;
}

Json MessageSenderApiDto::toJson() const {
  return Json{{"sso_id", text(ssoId)},
              {"email", text(email)},
              {"first_name", text(firstName)},
              {"last_name", text(lastName)},
              {"display_name", text(displayName)},
              {"is_active", boolean(isActive)},
              {"photo", text(photoUrl)}};
}

QString personName(const MessageSenderApiDto& user, const QString& orElse) {
  const QString candidates[] = {
      user.displayName.value_or(QString()).trimmed(),
      (user.firstName.value_or(QString()) + ' ' + user.lastName.value_or(QString())).trimmed(),
      user.email.value_or(QString()).trimmed()};
  for (const auto& c : candidates)
    if (!c.isEmpty()) return c;
  return orElse;
}

NameMap mentionNames(const std::optional<SendersById>& users) {
  NameMap out;
  if (users)
    for (const auto& [id, user] : *users) out.insert(id, personName(user, id));
  return out;
}

// ---- Attachments ----

AttachmentLinkApiDto AttachmentLinkApiDto::fromJson(const Json& j) {
  JsonFields f(j, {}, JsonFields::OnError::Throw);
  return {f.optString("url"), f.optString("expires_at")};
}
Json AttachmentLinkApiDto::toJson() const {
  return Json{{"url", text(url)}, {"expires_at", text(expiresAt)}};
}

AttachmentApiDto AttachmentApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("attachment"), JsonFields::OnError::Throw);
  AttachmentApiDto d;
  d.id = f.string("id");
  d.filename = f.optString("filename");
  d.url = f.optString("url");
  if (auto l = f.optObject("link")) d.link = AttachmentLinkApiDto::fromJson(*l);
  d.contentType = f.optString("content_type");
  d.size = f.optTruncatedInteger("size");
  d.status = f.optString("status");
  d.createdAt = f.optString("created_at");
  d.kind = f.optString("kind");
  if (auto t = f.optObject("thumbnail")) d.thumbnail = AttachmentLinkApiDto::fromJson(*t);
  d.width = f.optTruncatedInteger("width");
  d.height = f.optTruncatedInteger("height");
  d.durationMs = f.optTruncatedInteger("duration_ms");
  if (const Json* w = f.optArray("waveform")) {
    QList<qint64> samples;
    for (const auto& s : *w) {
      const auto v = lenientInteger(s);
      if (!v) throw JsonTypeError("\"waveform\" should hold numbers");
      samples << *v;
    }
    d.waveform = samples;
  }
  return d;
}

Json AttachmentApiDto::toJson() const {
  Json wave = nullptr;
  if (waveform) {
    wave = Json::array();
    for (auto s : *waveform) wave.push_back(s);
  }
  return Json{{"id", toStd(id)},
              {"filename", text(filename)},
              {"url", text(url)},
              {"link", object(link)},
              {"content_type", text(contentType)},
              {"size", integer(size)},
              {"status", text(status)},
              {"created_at", text(createdAt)},
              {"kind", text(kind)},
              {"thumbnail", object(thumbnail)},
              {"width", integer(width)},
              {"height", integer(height)},
              {"duration_ms", integer(durationMs)},
              {"waveform", wave}};
}

AttachmentEntity AttachmentApiDto::toEntity() const {
  AttachmentEntity e;
  e.id = id;
  e.filename = filename.value_or(QString());
  e.url = (link && link->url) ? link->url : url;
  e.urlExpiresAt = link ? toLocalDateTime(link->expiresAt) : std::nullopt;
  e.contentType = contentType;
  e.size = size;
  e.status = status;
  e.createdAt = toLocalDateTime(createdAt);
  e.kind = kind;
  e.thumbnailUrl = thumbnail ? thumbnail->url : std::nullopt;
  e.width = width;
  e.height = height;
  if (durationMs) e.duration = Duration{*durationMs};
  e.waveform = waveform.value_or(QList<qint64>());
  return e;
}

CreateAttachmentApiDto CreateAttachmentApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("answer"), JsonFields::OnError::Throw);
  return {f.string("attachment_id"), f.string("upload_url"), f.optString("object_key"),
          f.optTruncatedInteger("expires_in")};
}
Json CreateAttachmentApiDto::toJson() const {
  return Json{{"attachment_id", toStd(attachmentId)},
              {"upload_url", toStd(uploadUrl)},
              {"object_key", text(objectKey)},
              {"expires_in", integer(expiresIn)}};
}

SharedItemApiDto SharedItemApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("shared item"), JsonFields::OnError::Throw);
  SharedItemApiDto d;
  d.messageId = f.string("message_id");
  d.seq = f.optTruncatedInteger("seq");
  if (auto s = f.optObject("sender")) d.sender = MessageSenderApiDto::fromJson(*s);
  d.createdAt = f.optString("created_at");
  if (auto a = f.optObject("attachment")) d.attachment = AttachmentApiDto::fromJson(*a);
  d.url = f.optString("url");
  return d;
}
Json SharedItemApiDto::toJson() const {
  return Json{{"message_id", toStd(messageId)},   {"seq", integer(seq)},
              {"sender", object(sender)},         {"created_at", text(createdAt)},
              {"attachment", object(attachment)}, {"url", text(url)}};
}
SharedItemEntity SharedItemApiDto::toEntity() const {
  SharedItemEntity e;
  e.messageId = messageId;
  e.seq = seq;
  e.senderId = sender ? sender->ssoId.value_or(QString()) : QString();
  e.senderName = sender ? sender->displayName : std::nullopt;
  e.sentAt = toLocalDateTime(createdAt);
  if (attachment) e.attachment = attachment->toEntity();
  e.url = url;
  return e;
}

SharedItemsPageApiDto SharedItemsPageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("shared items page"), JsonFields::OnError::Throw);
  return {lenientPage<SharedItemApiDto>(f, "results", "shared item"), f.optString("next_cursor")};
}
Json SharedItemsPageApiDto::toJson() const {
  return Json{{"results", objectList(results)}, {"next_cursor", text(nextCursor)}};
}
SharedItemsPageEntity SharedItemsPageApiDto::toEntity() const {
  SharedItemsPageEntity e;
  if (results)
    for (const auto& r : *results) e.items << r.toEntity();
  if (nextCursor && !nextCursor->isEmpty()) e.nextCursor = nextCursor;
  return e;
}
