/*
 * Builds display names, attachment entities and shared item entities from parsed transfer objects,
 * and reads and writes waveform lists. A shared items page converts its items one by one, and each
 * item converts its own attachment. Date texts become local date-times on the way.
 */
#include "conversation_data/models/chat_dtos.h"

#include "common/parser.h"

TARVO_WIRE_IO(MessageSenderApiDto)
TARVO_WIRE_IO(AttachmentLinkApiDto)
TARVO_WIRE_IO(AttachmentApiDto)
TARVO_WIRE_IO(CreateAttachmentApiDto)
TARVO_WIRE_IO(SharedItemApiDto)

// ---- Sender ----

QString personName(const MessageSenderApiDto& user, const QString& orElse) {
  // Ordered by preference and trimmed before the test, so a blank display name does not win: " "
  // with first name "Ann" and no last name gives "Ann".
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

std::optional<QList<qint64>> readWaveform(JsonFields& f, const char* key) {
  const Json* w = f.optArray(key);
  if (!w) return std::nullopt;
  QList<qint64> samples;
  for (const auto& s : *w) {
    const auto v = lenientInteger(s);
    if (!v) throw JsonTypeError("\"waveform\" should hold numbers");
    samples << *v;
  }
  return samples;
}
Json writeWaveform(const std::optional<QList<qint64>>& samples) {
  // No waveform becomes null and an empty one becomes [], so the two stay distinct in JSON;
  // toEntity turns both into an empty list.
  if (!samples) return nullptr;
  Json out = Json::array();
  for (auto s : *samples) out.push_back(s);
  return out;
}

AttachmentEntity AttachmentApiDto::toEntity() const {
  AttachmentEntity e;
  e.id = id;
  e.filename = filename.value_or(QString());
  // The link's address wins over the plain one, which is used when the link is missing or has no
  // address.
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

SharedItemsPageEntity SharedItemsPageApiDto::toEntity() const {
  SharedItemsPageEntity e;
  if (results)
    for (const auto& r : *results) e.items << r.toEntity();
  // An empty cursor counts as no further page, so the entity's cursor stays unset.
  if (nextCursor && !nextCursor->isEmpty()) e.nextCursor = nextCursor;
  return e;
}
