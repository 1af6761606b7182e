/*
 * Keeps the unsent messages in two maps by client id, one for those in flight and one for those
 * that failed, and turns a send into what each stage needs: uploads, request, provisional message
 * and rows, and finally the stored rows. Starting or failing a send moves it between the maps, so
 * an id is in one of them at most. The row builders copy the send's data and change neither map.
 */
#include "conversation/pages/messages/pending_sends.h"

#include "chat_kit/chat_kit.h"
#include "conversation/module/support_controller.h"
#include "conversation/pages/messages/chat_temp_files.h"

#include <QUuid>
#include <algorithm>

QString PendingSends::newClientId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

void PendingSends::started(const OutgoingMessage& out) {
  failed_.remove(out.clientId);
  sending_.insert(out.clientId, out);
}

void PendingSends::failed(const OutgoingMessage& out) {
  sending_.remove(out.clientId);
  failed_.insert(out.clientId, out);
}

// A send written outside a thread matches only when no thread is asked for, so thread replies do
// not show in the conversation itself.
QList<OutgoingMessage> PendingSends::unsentIn(const QString& conversationId,
                                              std::optional<qint64> threadSeq) const {
  QList<OutgoingMessage> found;
  for (const auto* sends : {&sending_, &failed_})
    for (const auto& out : *sends)
      if (out.conversationId == conversationId && out.threadSeq == threadSeq) found << out;
  // The hashes give no useful order, so the sends are sorted by the time they were made. For equal
  // times those in flight stay ahead of the failed ones.
  std::stable_sort(
      found.begin(), found.end(),
      [](const OutgoingMessage& a, const OutgoingMessage& b) { return a.now < b.now; });
  return found;
}

std::optional<OutgoingMessage> PendingSends::unsent(const QString& clientId) const {
  if (const auto it = sending_.constFind(clientId); it != sending_.constEnd()) return *it;
  return failedSend(clientId);
}

void PendingSends::clear() {
  sending_.clear();
  failed_.clear();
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

std::optional<OutgoingMessage> PendingSends::outgoingOf(const ComposerContents& composer) {
  OutgoingMessage out;
  out.text = composer.encoded.text.trimmed();
  out.mentionedUsers = composer.encoded.mentionedUsers;
  out.mentionsAll = composer.encoded.mentionsAll;
  const QString trimmedSubject = composer.subject.value_or(QString()).trimmed();
  if (!trimmedSubject.isEmpty()) out.subject = trimmedSubject;
  for (const auto& picture : composer.pictures) {
    if (picture.path.isEmpty()) continue;
    // Path and name are added together, and a picture without a file adds neither, so both lists
    // keep the same positions for uploadsOf.
    out.imagePaths << picture.path;
    out.imageNames << picture.uploadName;
  }
  out.documents = composer.documents;
  // A subject alone is enough to send; a quoted message alone is not.
  if (out.text.isEmpty() && !out.subject && out.imagePaths.isEmpty() && out.documents.isEmpty())
    return std::nullopt;
  out.replyTo = composer.replyTo;
  return out;
}

SendMessageUseCaseParams PendingSends::requestOf(const OutgoingMessage& out,
                                                 const QString& conversationId,
                                                 std::optional<qint64> threadSeq,
                                                 const QStringList& attachmentIds,
                                                 bool supportChat) {
  SendMessageUseCaseParams params;
  params.conversationId = conversationId;
  params.body = out.text;
  params.clientMsgId = out.clientId;
  params.attachmentIds = attachmentIds;
  params.subject = out.subject;
  params.threadSeq = threadSeq;
  if (out.replyTo) params.replyToSeq = out.replyTo->seq;
  if (supportChat) params.pageContext = SupportController::pageContextJson();
  return params;
}

MessageEntity PendingSends::provisionalMessage(const OutgoingMessage& out,
                                               const QString& conversationId, const QString& myId,
                                               std::optional<qint64> threadSeq) {
  // The client id serves as the message id, and no seq is set, since only a stored message has
  // one. Designated initializers must follow the order in which the fields are declared.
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

// For client id "c1", two pictures, one document and the text "hi" give the rows "c1:0", which
// holds both pictures and the text, and "c1:file:0". Without the pictures they are "c1:file:0" and
// then "c1" with the text.
QList<ChatRow> PendingSends::provisionalRows(const OutgoingMessage& out,
                                             const ChatRowContext& context) const {
  auto base = [&](ChatRowKind kind, const QString& id) {
    ChatRow row;
    row.kind = kind;
    row.id = id;
    row.authorId = context.myId;
    row.createdAt = out.now;
    // The status is read from the failed map at each build, so a redraw of a failed send still
    // shows the error.
    row.status = isFailed(out.clientId) ? ChatRowStatus::error : ChatRowStatus::sending;
    return row;
  };
  // The "<@sso>" tokens of the encoded text show as the names that were picked.
  QVariantMap mentions;
  for (const auto& [id, name] : out.mentionedUsers) mentions.insert(id, name);
  QList<ChatRow> rows;
  if (!out.imagePaths.isEmpty()) {
    ChatRow image = base(ChatRowKind::image, out.clientId + QStringLiteral(":0"));
    image.source = out.imagePaths.first();
    image.text = out.text;
    // A single picture is fully described by the row's source; the list is added from two on.
    if (out.imagePaths.size() >= 2)
      image.metadata.insert(ChatRowKeys::imageSources, out.imagePaths);
    if (!out.text.isEmpty() && !mentions.isEmpty())
      image.metadata.insert(ChatRowKeys::mentions, mentions);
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
  // A subject without text, pictures or documents still needs a row to sit on, so an empty text
  // row is made for it. With documents, the first document's row carries it.
  const bool subjectOnly = out.subject && out.documents.isEmpty();
  if (out.imagePaths.isEmpty() && (!out.text.isEmpty() || subjectOnly)) {
    ChatRow text = base(ChatRowKind::text, out.clientId);
    text.text = out.text;
    if (!mentions.isEmpty()) text.metadata.insert(ChatRowKeys::mentions, mentions);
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

// Only a voice message's file row is pointed at the local file; the rows of ordinary documents
// keep the source they came with.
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

bool PendingSends::playsRecording(const ChatRow& row, const OutgoingMessage& out) {
  return row.kind == ChatRowKind::file && out.voiceDurationMs && !out.documents.isEmpty();
}

QList<UploadAttachmentUseCaseParams> PendingSends::uploadsOf(const OutgoingMessage& out) {
  QList<UploadAttachmentUseCaseParams> uploads;
  for (int i = 0; i < out.imagePaths.size(); ++i) {
    // The names may be fewer than the paths, or empty; the upload name is then taken from the
    // path.
    const QString name = i < out.imageNames.size() ? out.imageNames[i] : QString();
    uploads << UploadAttachmentUseCaseParams{
        out.imagePaths[i], false, std::nullopt,
        name.isEmpty() ? ChatTempFiles::uploadNameOf(out.imagePaths[i]) : name};
  }
  for (const auto& d : out.documents) {
    // The recorded length marks the send as voice, and it applies to every document in it.
    const bool voice = out.voiceDurationMs.has_value();
    std::optional<Duration> length;
    if (voice) length = Duration{*out.voiceDurationMs};
    uploads << UploadAttachmentUseCaseParams{d.path, voice, length,
                                             ChatTempFiles::uploadNameOf(d.path)};
  }
  return uploads;
}

bool PendingSends::alreadyShown(const QList<MessageEntity>& messages, const MessageEntity& stored,
                                const QString& clientId) {
  // The client id is excluded because the provisional message may itself be in the list under that
  // id; it must not count as a second copy.
  return std::any_of(messages.begin(), messages.end(),
                     [&](const MessageEntity& m) { return m.id == stored.id && m.id != clientId; });
}

QList<ChatRow> PendingSends::storedRows(const MessageEntity& stored, const OutgoingMessage& out,
                                        const ChatRowContext& context) {
  QList<ChatRow> rows = ChatRows::fromMessage(stored, context);
  // Worked out once from the stored message and given to all its rows, so they cannot differ.
  const auto status = ChatRows::statusFor(stored, context, true);
  keepLocalFiles(rows, out);
  for (auto& row : rows) row.status = status;
  return rows;
}

// Provisional rows [a, b] and stored rows [x] swap a for x and let b go. Provisional [a] and
// stored [x, y, z] swap a for x and add y and z, in that order.
PendingSends::Replacement PendingSends::replacementOf(const QStringList& provisionalRowIds,
                                                      const QList<ChatRow>& storedRows) {
  Replacement out;
  for (qsizetype i = 0; i < provisionalRowIds.size(); ++i)
    out.inPlace << RowSwap{provisionalRowIds[i],
                           i < storedRows.size() ? std::optional(storedRows[i]) : std::nullopt};
  for (qsizetype i = provisionalRowIds.size(); i < storedRows.size(); ++i)
    out.added << storedRows[i];
  return out;
}
