/*
 * Turns row kinds and statuses into strings, compares rows by value and reads typed values back
 * out of a row's metadata. The metadata is a loose map, so the readers here check the stored type
 * first and answer empty when a key is absent or holds something else. `reactionsValue` and
 * `previewsValue` pack gadget lists into the QVariantList form that `reactions` and `previewsOf`
 * unpack.
 */
#include "chat_kit/rows/chat_row.h"

QString chatRowKindName(ChatRowKind kind) {
  switch (kind) {
    case ChatRowKind::text:
      return QStringLiteral("text");
    case ChatRowKind::image:
      return QStringLiteral("image");
    case ChatRowKind::file:
      return QStringLiteral("file");
    case ChatRowKind::custom:
      return QStringLiteral("custom");
    case ChatRowKind::system:
      return QStringLiteral("system");
  }
  // Reached only by a value outside the enum. With no default label above, a compiler that warns
  // about unhandled enum values can point here when a kind is added.
  return {};
}

// No status and a value outside the enum both give an empty string.
QString chatRowStatusName(std::optional<ChatRowStatus> status) {
  if (!status) return {};
  switch (*status) {
    case ChatRowStatus::sending:
      return QStringLiteral("sending");
    case ChatRowStatus::sent:
      return QStringLiteral("sent");
    case ChatRowStatus::delivered:
      return QStringLiteral("delivered");
    case ChatRowStatus::seen:
      return QStringLiteral("seen");
    case ChatRowStatus::error:
      return QStringLiteral("error");
  }
  return {};
}

QVariantList PostReplyPreview::rowList() const {
  QVariantList out;
  out.reserve(rows.size());
  for (const ChatRow& r : rows) out.append(QVariant::fromValue(r));
  return out;
}

// Goes as deep as the data: the rows of a preview compare their metadata, which may hold previews
// again.
bool PostReplyPreview::operator==(const PostReplyPreview& o) const {
  return id == o.id && senderName == o.senderName && text == o.text && sentAt == o.sentAt &&
         senderPhotoUrl == o.senderPhotoUrl && rows == o.rows;
}

bool ChatRow::operator==(const ChatRow& o) const {
  return kind == o.kind && id == o.id && authorId == o.authorId && createdAt == o.createdAt &&
         status == o.status && text == o.text && source == o.source && name == o.name &&
         size == o.size && mimeType == o.mimeType && metadata == o.metadata;
}

// Keys in `add` win and the others stay: pinned and edited both true, with pinned false laid over,
// gives pinned false and edited true. No key can be removed this way.
ChatRow ChatRow::withMetadata(const QVariantMap& add) const {
  ChatRow copy = *this;
  for (auto it = add.begin(); it != add.end(); ++it) copy.metadata.insert(it.key(), it.value());
  return copy;
}

QVariantMap ChatRow::mentions() const {
  const QVariant v = metadata.value(ChatRowKeys::mentions);
  if (v.typeId() != QMetaType::QVariantMap) return {};
  QVariantMap out = v.toMap();
  // One value that is not a string empties the whole result, even when the other names are good.
  for (auto it = out.begin(); it != out.end(); ++it)
    if (it.value().typeId() != QMetaType::QString) return {};
  return out;
}

QList<MessageReaction> ChatRow::reactions() const {
  const QVariant v = metadata.value(ChatRowKeys::reactions);
  if (v.typeId() != QMetaType::QVariantList) return {};
  QList<MessageReaction> out;
  for (const QVariant& item : v.toList()) {
    // The type must match exactly; canConvert alone would also take a type with a registered
    // converter. One foreign item drops the whole list.
    if (!item.canConvert<MessageReaction>() ||
        item.metaType() != QMetaType::fromType<MessageReaction>())
      return {};
    out.append(item.value<MessageReaction>());
  }
  return out;
}

std::optional<ReplyQuote> ChatRow::replyTo() const {
  const QVariant v = metadata.value(ChatRowKeys::replyTo);
  // An absent key gives an invalid variant, which fails this test too. So does a plain map with
  // the same fields.
  if (v.metaType() != QMetaType::fromType<ReplyQuote>()) return std::nullopt;
  return v.value<ReplyQuote>();
}

std::optional<ForwardedFrom> ChatRow::forwarded() const {
  const QVariant v = metadata.value(ChatRowKeys::forwarded);
  if (v.metaType() != QMetaType::fromType<ForwardedFrom>()) return std::nullopt;
  return v.value<ForwardedFrom>();
}

QStringList ChatRow::imageSources() const {
  const QVariant v = metadata.value(ChatRowKeys::imageSources);
  // A QStringList has its own type id, so the QVariantList test below would turn it away.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList();
  if (v.typeId() != QMetaType::QVariantList) return {};
  QStringList out;
  for (const QVariant& item : v.toList()) {
    if (item.typeId() != QMetaType::QString) return {};
    out.append(item.toString());
  }
  return out;
}

QVariant reactionsValue(const QList<MessageReaction>& reactions) {
  QVariantList out;
  for (const MessageReaction& r : reactions) out.append(QVariant::fromValue(r));
  return out;
}

QVariant previewsValue(const QList<PostReplyPreview>& previews) {
  QVariantList out;
  for (const PostReplyPreview& p : previews) out.append(QVariant::fromValue(p));
  return out;
}

QList<PostReplyPreview> previewsOf(const QVariant& value) {
  QList<PostReplyPreview> out;
  // Foreign items are skipped and the rest kept, unlike in `reactions`: two previews and a string
  // give two previews.
  for (const QVariant& item : value.toList())
    if (item.metaType() == QMetaType::fromType<PostReplyPreview>())
      out.append(item.value<PostReplyPreview>());
  return out;
}

#include "moc_chat_row.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
