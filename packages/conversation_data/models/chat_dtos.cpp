#include "conversation_data/models/chat_dtos.h"

#include "common/logger.h"
#include "common/parser.h"

#include <QRegularExpression>
#include <algorithm>

using namespace chatjson;

namespace {

std::optional<QDateTime> localTime(const std::optional<QString>& text) {
  return toLocalDateTime(text);
}

// Reads each object of a page; an item that does not read is logged and left out.
template <class T>
std::optional<QList<T>> lenientPage(const Json& o, const char* key, const char* what) {
  const Json* array = optArray(o, key);
  if (!array) return std::nullopt;
  QList<T> out;
  out.reserve(qsizetype(array->size()));
  for (const auto& item : *array) {
    try {
      out.append(T::fromJson(requireObject(item, key)));
    } catch (const JsonTypeError& e) {
      consoleLog(QStringLiteral("skipped a %1 that does not read: %2")
                     .arg(QLatin1String(what), QString::fromUtf8(e.what())));
    }
  }
  return out;
}

}  // namespace

// ---- Sender ----

MessageSenderApiDto MessageSenderApiDto::fromJson(const Json& j) {
  requireObject(j, "sender");
  MessageSenderApiDto d;
  d.ssoId = optText(j, "sso_id");
  d.email = optText(j, "email");
  d.firstName = optText(j, "first_name");
  d.lastName = optText(j, "last_name");
  d.displayName = optText(j, "display_name");
  d.isActive = optBool(j, "is_active");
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
  return {optText(j, "url"), optText(j, "expires_at")};
}
Json AttachmentLinkApiDto::toJson() const {
  return Json{{"url", text(url)}, {"expires_at", text(expiresAt)}};
}

AttachmentApiDto AttachmentApiDto::fromJson(const Json& j) {
  requireObject(j, "attachment");
  AttachmentApiDto d;
  d.id = requiredText(j, "id");
  d.filename = optText(j, "filename");
  d.url = optText(j, "url");
  if (auto l = optObject(j, "link")) d.link = AttachmentLinkApiDto::fromJson(*l);
  d.contentType = optText(j, "content_type");
  d.size = optInt(j, "size");
  d.status = optText(j, "status");
  d.createdAt = optText(j, "created_at");
  d.kind = optText(j, "kind");
  if (auto t = optObject(j, "thumbnail")) d.thumbnail = AttachmentLinkApiDto::fromJson(*t);
  d.width = optInt(j, "width");
  d.height = optInt(j, "height");
  d.durationMs = optInt(j, "duration_ms");
  if (const Json* w = optArray(j, "waveform")) {
    QList<qint64> samples;
    for (const auto& s : *w) {
      Json holder{{"waveform", s}};
      auto v = optInt(holder, "waveform");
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
  e.urlExpiresAt = link ? localTime(link->expiresAt) : std::nullopt;
  e.contentType = contentType;
  e.size = size;
  e.status = status;
  e.createdAt = localTime(createdAt);
  e.kind = kind;
  e.thumbnailUrl = thumbnail ? thumbnail->url : std::nullopt;
  e.width = width;
  e.height = height;
  if (durationMs) e.duration = Duration{*durationMs};
  e.waveform = waveform.value_or(QList<qint64>());
  return e;
}

CreateAttachmentApiDto CreateAttachmentApiDto::fromJson(const Json& j) {
  requireObject(j, "answer");
  return {requiredText(j, "attachment_id"), requiredText(j, "upload_url"), optText(j, "object_key"),
          optInt(j, "expires_in")};
}
Json CreateAttachmentApiDto::toJson() const {
  return Json{{"attachment_id", toStd(attachmentId)},
              {"upload_url", toStd(uploadUrl)},
              {"object_key", text(objectKey)},
              {"expires_in", integer(expiresIn)}};
}

SharedItemApiDto SharedItemApiDto::fromJson(const Json& j) {
  requireObject(j, "shared item");
  SharedItemApiDto d;
  d.messageId = requiredText(j, "message_id");
  d.seq = optInt(j, "seq");
  if (auto s = optObject(j, "sender")) d.sender = MessageSenderApiDto::fromJson(*s);
  d.createdAt = optText(j, "created_at");
  if (auto a = optObject(j, "attachment")) d.attachment = AttachmentApiDto::fromJson(*a);
  d.url = optText(j, "url");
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
  e.sentAt = localTime(createdAt);
  if (attachment) e.attachment = attachment->toEntity();
  e.url = url;
  return e;
}

SharedItemsPageApiDto SharedItemsPageApiDto::fromJson(const Json& j) {
  requireObject(j, "shared items page");
  return {lenientPage<SharedItemApiDto>(j, "results", "shared item"), optText(j, "next_cursor")};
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
