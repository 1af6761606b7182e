#include "conversation/pages/messages/pending_sends.h"

#include "chat_kit/chat_kit.h"
#include "conversation/pages/messages/chat_temp_files.h"

void PendingSends::started(const QString& clientId) {
  failed_.remove(clientId);
  sending_.insert(clientId);
}

void PendingSends::failed(const OutgoingMessage& out) {
  sending_.remove(out.clientId);
  failed_.insert(out.clientId, out);
}

std::optional<ChatRowStatus> PendingSends::statusOf(const QString& clientId) const {
  if (failed_.contains(clientId)) return ChatRowStatus::error;
  if (sending_.contains(clientId)) return ChatRowStatus::sending;
  return std::nullopt;
}

std::optional<OutgoingMessage> PendingSends::failedSend(const QString& clientId) const {
  const auto it = failed_.constFind(clientId);
  if (it == failed_.constEnd()) return std::nullopt;
  return *it;
}

MessageEntity PendingSends::provisionalMessage(const OutgoingMessage& out,
                                               const QString& conversationId, const QString& myId,
                                               std::optional<qint64> threadSeq) {
  return MessageEntity{.id = out.clientId,
                       .conversationId = conversationId,
                       .senderId = myId,
                       .text = out.text,
                       .sentAt = out.now,
                       .subject = out.subject,
                       .kind = MessageKind::text,
                       .mentionedUsers = out.mentionedUsers,
                       .mentionsAll = out.mentionsAll,
                       .threadSeq = threadSeq,
                       .replyTo = out.replyTo};
}

QList<ChatRow> PendingSends::provisionalRows(const OutgoingMessage& out,
                                             const ChatRowContext& context) const {
  auto base = [&](ChatRowKind kind, const QString& id) {
    ChatRow row;
    row.kind = kind;
    row.id = id;
    row.authorId = context.myId;
    row.createdAt = out.now;
    row.status = isFailed(out.clientId) ? ChatRowStatus::error : ChatRowStatus::sending;
    return row;
  };
  QList<ChatRow> rows;
  if (!out.imagePaths.isEmpty()) {
    ChatRow image = base(ChatRowKind::image, out.clientId + QStringLiteral(":0"));
    image.source = out.imagePaths.first();
    image.text = out.text;
    if (out.imagePaths.size() >= 2)
      image.metadata.insert(ChatRowKeys::imageSources, out.imagePaths);
    rows << image;
  }
  for (int i = 0; i < out.documents.size(); ++i) {
    ChatRow file = base(ChatRowKind::file, out.clientId + QStringLiteral(":file:%1").arg(i));
    file.source = out.documents[i].path;
    file.name = out.documents[i].fileName;
    file.size = out.documents[i].size;
    // A recording draws as a voice bubble, with its recorded length, while it is sent.
    if (out.voiceDurationMs) file.mimeType = QStringLiteral("audio/mp4");
    rows << file;
  }
  const bool subjectOnly = out.subject && out.documents.isEmpty();
  if (out.imagePaths.isEmpty() && (!out.text.isEmpty() || subjectOnly)) {
    ChatRow text = base(ChatRowKind::text, out.clientId);
    text.text = out.text;
    // The "<@sso>" tokens of the encoded text show as the names that were picked.
    if (!out.mentionedUsers.isEmpty()) {
      QVariantMap names;
      for (const auto& [id, name] : out.mentionedUsers) names.insert(id, name);
      text.metadata.insert(ChatRowKeys::mentions, names);
    }
    rows << text;
  }
  if (!rows.isEmpty() && (out.subject || out.replyTo)) {
    QVariantMap extra;
    if (out.subject) extra.insert(ChatRowKeys::subject, *out.subject);
    if (out.replyTo)
      extra.insert(ChatRowKeys::replyTo,
                   QVariant::fromValue(ChatRows::quoteOf(*out.replyTo, context)));
    rows.first() = rows.first().withMetadata(extra);
  }
  return rows;
}

void PendingSends::keepLocalFiles(QList<ChatRow>& rows, const OutgoingMessage& out) {
  for (auto& row : rows) {
    if (row.kind == ChatRowKind::file && out.voiceDurationMs && !out.documents.isEmpty())
      row.source = out.documents.first().path;
    if (row.kind == ChatRowKind::image && !out.imagePaths.isEmpty()) {
      row.source = out.imagePaths.first();
      if (out.imagePaths.size() >= 2)
        row.metadata.insert(ChatRowKeys::imageSources, out.imagePaths);
    }
  }
}

QList<UploadAttachmentUseCaseParams> PendingSends::uploadsOf(const OutgoingMessage& out) {
  QList<UploadAttachmentUseCaseParams> uploads;
  for (int i = 0; i < out.imagePaths.size(); ++i) {
    const QString name = i < out.imageNames.size() ? out.imageNames[i] : QString();
    uploads << UploadAttachmentUseCaseParams{
        out.imagePaths[i], false, std::nullopt,
        name.isEmpty() ? ChatTempFiles::uploadNameOf(out.imagePaths[i]) : name};
  }
  for (const auto& d : out.documents) {
    const bool voice = out.voiceDurationMs.has_value();
    std::optional<Duration> length;
    if (voice) length = Duration{*out.voiceDurationMs};
    uploads << UploadAttachmentUseCaseParams{d.path, voice, length,
                                             ChatTempFiles::uploadNameOf(d.path)};
  }
  return uploads;
}
