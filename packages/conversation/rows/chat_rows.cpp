/*
 * Turns one message into the rows a chat list draws: none, one or several. `fromMessage` first
 * settles the special cases, then builds a row for the images, one for each file and one for the
 * text or poll, and finally hangs the message's extras on the first and last of them. Names,
 * photos and read marks come from the shared ChatRowContext. `replyPreview` calls back into
 * `fromMessage`, so a post's replies carry rows of their own.
 */
#include "conversation/rows/chat_rows.h"

#include "conversation/components/meeting_cards.h"
#include "conversation/extensions/message_display.h"
#include "localization/translations.h"

namespace {

QVariantMap mentionsValue(const NameMap& names) {
  QVariantMap out;
  for (const auto& [id, name] : names) out.insert(id, name);
  return out;
}

// The id is a separate argument because one message can give several rows, and each needs its own.
// A message without a sent time is stamped with the current one.
ChatRow baseRow(const MessageEntity& m, ChatRowKind kind, const QString& id,
                std::optional<ChatRowStatus> status) {
  ChatRow row;
  row.kind = kind;
  row.id = id;
  row.authorId = m.senderId;
  row.createdAt = m.sentAt.value_or(QDateTime::currentDateTime());
  row.status = status;
  return row;
}

// Tries the display name, then first and last name, then the email. Trimming the joined name drops
// the space left by a missing half, and a member with none of these gives an empty string.
QString memberName(const ConversationMemberEntity& member) {
  if (!member.displayName.trimmed().isEmpty()) return member.displayName.trimmed();
  const QString full = (member.firstName + QLatin1Char(' ') + member.lastName).trimmed();
  return full.isEmpty() ? member.email : full;
}

// What the system row draws beside its text: a call's time of day, a scheduled meeting's card or
// the meeting to load for its link.
void addSystemEvent(ChatRow& row, const MessageEntity& m) {
  const SystemEventRow::Choice choice = SystemEventRow::choose(m);
  row.metadata.insert(QStringLiteral("system_shape"), SystemEventRow::shapeName(choice.shape));
  if (choice.shape == SystemEventRow::Shape::call && m.sentAt)
    row.metadata.insert(QStringLiteral("call_time"),
                        m.sentAt->toLocalTime().toString(QStringLiteral("HH:mm")));
  // The dereference relies on `choose` giving the invitation shape only to a message that has a
  // meeting.
  if (choice.shape == SystemEventRow::Shape::invitation)
    row.metadata.insert(QStringLiteral("meeting"), QVariant::fromValue(*m.meeting));
  if (choice.shape == SystemEventRow::Shape::scheduled)
    row.metadata.insert(QStringLiteral("meeting_id"), choice.meetingId);
}

}  // namespace

namespace ChatRows {

// The furthest position anyone else has read. With `othersSeq` 5, my own mark 9 and two others at
// 3 and 7, the answer is 7. When `myId` is empty no member can be recognised as me, so all marks
// count.
qint64 othersReadSeq(const ChatRowContext& context) {
  qint64 seq = context.othersSeq;
  if (!context.conversation) return seq;
  for (const auto& member : context.conversation->membersPreview) {
    // The member's own read mark says nothing about whether the others read a message.
    if (!context.myId.isEmpty() && member.ssoId == context.myId) continue;
    seq = std::max(seq, member.lastReadSeq);
  }
  return seq;
}

std::optional<ChatRowStatus> statusFor(const MessageEntity& message, const ChatRowContext& context,
                                       bool isMine) {
  const bool mine = isMine || (!context.myId.isEmpty() && message.senderId == context.myId);
  if (!mine) return std::nullopt;
  // One other reader is enough for seen, not the whole group. With the others at 7, message 7 is
  // seen and message 8 is delivered; a message without a number yet stays delivered.
  if (message.seq && othersReadSeq(context) >= *message.seq) return ChatRowStatus::seen;
  return ChatRowStatus::delivered;
}

std::optional<QString> senderName(const QString& ssoId, const ChatRowContext& context) {
  // Searched from the end of the list, so the last message carrying a name wins over earlier ones
  // and over the member lists.
  for (auto it = context.messages.crbegin(); it != context.messages.crend(); ++it)
    if (it->senderId == ssoId && !it->senderName.value_or(QString()).isEmpty())
      return *it->senderName;
  for (const auto& member : context.members)
    if (member.ssoId == ssoId) return memberName(member);
  if (context.conversation)
    for (const auto& member : context.conversation->membersPreview)
      if (member.ssoId == ssoId) return memberName(member);
  return std::nullopt;
}

std::optional<QString> senderPhoto(const QString& ssoId, const ChatRowContext& context) {
  for (auto it = context.messages.crbegin(); it != context.messages.crend(); ++it)
    if (it->senderId == ssoId && !it->senderPhotoUrl.value_or(QString()).isEmpty())
      return *it->senderPhotoUrl;
  const auto photo = context.memberPhotos.constFind(ssoId);
  if (photo != context.memberPhotos.constEnd()) return *photo;
  return std::nullopt;
}

// The member's own messages are labelled "you" before any name is tried. The conversation's title
// is the last resort, so a quote has a heading even when its author is unknown.
QString replyAuthorName(const MessageEntity& message, const ChatRowContext& context) {
  if (!context.myId.isEmpty() && message.senderId == context.myId)
    return tr(QStringLiteral("you_key"));
  if (!message.senderName.value_or(QString()).isEmpty()) return *message.senderName;
  // A member can be found and still have an empty name, so both are checked before falling through
  // to the title.
  if (const auto name = senderName(message.senderId, context); name && !name->isEmpty())
    return *name;
  return context.conversationTitle;
}

ReplyQuote quoteOf(const MessageEntity& message, const ChatRowContext& context) {
  return ReplyQuote{replyAuthorName(message, context),
                    MessageDisplay::previewText(message, context.myId), message.seq};
}

PostReplyPreview replyPreview(const MessageEntity& reply, const ChatRowContext& context) {
  PostReplyPreview preview;
  preview.id = reply.id;
  preview.senderName = !reply.senderName.value_or(QString()).isEmpty()
                           ? *reply.senderName
                           : senderName(reply.senderId, context).value_or(QString());
  preview.text = MessageDisplay::previewText(reply, context.myId);
  preview.sentAt = reply.sentAt;
  preview.senderPhotoUrl = !reply.senderPhotoUrl.value_or(QString()).isEmpty()
                               ? reply.senderPhotoUrl
                               : senderPhoto(reply.senderId, context);
  // Passing `asReply` skips the thread filter, which would otherwise drop a reply shown under its
  // post in the main chat. The two functions call each other only as deep as `context.replies` has
  // entries for the replies themselves.
  preview.rows = fromMessage(reply, context, true);
  return preview;
}

QList<ChatRow> fromMessage(const MessageEntity& original, const ChatRowContext& context,
                           bool asReply) {
  // A reply in thread 40 is dropped from the main chat, where the context has no thread, and from
  // any other thread, but kept in thread 40. A message without a thread passes in every context.
  if (!asReply && original.threadSeq && original.threadSeq != context.threadSeq) return {};
  const bool isSystem = original.systemEvent || original.kind == MessageKind::system;
  // A deleted system message vanishes, while a deleted message from a member stays as a system row
  // with its display text. That row gets no event details, even if the message had them.
  if (original.deletedAt && isSystem) return {};
  if (original.systemEvent || original.deletedAt) {
    ChatRow row = baseRow(original, ChatRowKind::system, original.id, std::nullopt);
    row.text = MessageDisplay::displayText(original, context.myId);
    if (!original.deletedAt) addSystemEvent(row, original);
    return {row};
  }
  if (original.kind == MessageKind::notes && original.meetingNotes) {
    ChatRow row = baseRow(original, ChatRowKind::custom, original.id, std::nullopt);
    // Replaces the sender set by `baseRow` with a fixed id, so the notes are not attributed to
    // whoever's message carried them.
    row.authorId = QStringLiteral("meeting_notes");
    row.metadata.insert(ChatRowKeys::meetingNotes, QVariant::fromValue(*original.meetingNotes));
    row.metadata.insert(ChatRowKeys::centeredRow, true);
    return {row};
  }
  // Answers and approvals of agent runs are drawn by the agent chat's own rows.
  if (original.kind == MessageKind::agent || original.kind == MessageKind::approval) return {};

  const auto status = statusFor(original, context);
  QList<ChatRow> out;
  // A working copy: forwarding swaps its text below, while `original` keeps what the sender wrote.
  MessageEntity m = original;
  // The forwarder's own words become a separate row with a ":comment" id, and the copy then takes
  // on the forwarded text and mentions. The edit mark is cleared so that it does not appear on the
  // forwarded text.
  if (original.forwarded) {
    if (!original.text.trimmed().isEmpty()) {
      ChatRow comment =
          baseRow(original, ChatRowKind::text, original.id + QStringLiteral(":comment"), status);
      comment.text = original.text;
      if (!original.mentionedUsers.isEmpty())
        comment.metadata.insert(ChatRowKeys::mentions, mentionsValue(original.mentionedUsers));
      // Added to `out` and not to `content`, so replies, reactions and the other extras go to the
      // forwarded message and not to the comment.
      out.append(comment);
    }
    m.text = original.forwarded->text;
    m.mentionedUsers = original.forwarded->mentionedUsers;
    m.editedAt = std::nullopt;
  }

  QList<AttachmentEntity> images, files;
  // An attachment without a content type does not count as an image and is listed with the files.
  for (const auto& a : m.attachments)
    (a.contentType.value_or(QString()).startsWith(QStringLiteral("image/")) ? images : files)
        .append(a);
  // Text beside images is drawn as their caption and gets no row of its own. Two images with "hi"
  // give one row; a PDF with "hi" gives a file row and a text row.
  const bool caption = !images.isEmpty() && !m.text.isEmpty();

  // Durations are reported under the same "message:file" key that the file's row uses as its id,
  // so they can be matched later.
  for (const auto& file : files)
    if (file.duration && context.recordDuration)
      context.recordDuration(m.id + QLatin1Char(':') + file.id, *file.duration);

  QList<ChatRow> content;
  if (!images.isEmpty()) {
    // All images share one row, named after the first. The full list of sources is added only from
    // two images up, since a single one is already in `source`.
    ChatRow row =
        baseRow(m, ChatRowKind::image, m.id + QLatin1Char(':') + images.first().id, status);
    row.source = images.first().url.value_or(QString());
    if (caption) row.text = m.text;
    QStringList sources;
    for (const auto& image : images) sources << image.url.value_or(QString());
    if (sources.size() >= 2) row.metadata.insert(ChatRowKeys::imageSources, sources);
    if (caption && !m.mentionedUsers.isEmpty())
      row.metadata.insert(ChatRowKeys::mentions, mentionsValue(m.mentionedUsers));
    content.append(row);
  }
  for (const auto& file : files) {
    ChatRow row = baseRow(m, ChatRowKind::file, m.id + QLatin1Char(':') + file.id, status);
    row.source = file.url.value_or(QString());
    row.name = file.filename;
    row.size = file.size;
    row.mimeType = file.contentType.value_or(
        file.kind == QStringLiteral("video") ? QStringLiteral("video/mp4") : QString());
    const bool video = file.kind == QStringLiteral("video") ||
                       file.contentType.value_or(QString()).startsWith(QStringLiteral("video/"));
    if (video && !file.thumbnailUrl.value_or(QString()).isEmpty())
      row.metadata.insert(ChatRowKeys::videoThumbnail, *file.thumbnailUrl);
    content.append(row);
  }
  const QString subject = m.subject.value_or(QString()).trimmed();
  if (m.kind == MessageKind::poll && m.poll) {
    ChatRow row = baseRow(m, ChatRowKind::custom, m.id, status);
    row.metadata.insert(ChatRowKeys::poll, QVariant::fromValue(*m.poll));
    // The second condition covers a message with a subject only: it gets a row with empty text,
    // because the subject needs a row to sit on. With attachments, their first row carries it
    // instead.
    content.append(row);
  } else if ((!m.text.isEmpty() && !caption) || (!subject.isEmpty() && m.attachments.isEmpty())) {
    ChatRow row = baseRow(m, ChatRowKind::text, m.id, status);
    row.text = m.text;
    if (!m.mentionedUsers.isEmpty())
      row.metadata.insert(ChatRowKeys::mentions, mentionsValue(m.mentionedUsers));
    content.append(row);
  }

  // Message-wide extras go on once: subject, replies, quote and pin on the first row, reactions on
  // the last. With an image and two files, the image row has the subject and the second file the
  // reactions; a single row takes both.
  for (int k = 0; k < content.size(); ++k) {
    QVariantMap add;
    const bool first = k == 0;
    const bool last = k == content.size() - 1;
    if (first) {
      if (!subject.isEmpty()) add.insert(ChatRowKeys::subject, subject);
      if (m.replyCount > 0) add.insert(ChatRowKeys::replyCount, m.replyCount);
      if (m.latestReply) {
        const MessageEntity& reply = *m.latestReply;
        // Filled in directly and not through `replyPreview`, so it has no rows and no name looked
        // up from the context.
        PostReplyPreview latest;
        latest.id = reply.id;
        latest.senderName = reply.senderName.value_or(QString());
        latest.text = MessageDisplay::previewText(reply, context.myId);
        latest.sentAt = reply.sentAt;
        latest.senderPhotoUrl = !reply.senderPhotoUrl.value_or(QString()).isEmpty()
                                    ? reply.senderPhotoUrl
                                    : senderPhoto(reply.senderId, context);
        add.insert(ChatRowKeys::latestReply, QVariant::fromValue(latest));
      }
      if (m.seq && context.replies.contains(*m.seq)) {
        QList<PostReplyPreview> previews;
        for (const auto& reply : context.replies.value(*m.seq))
          previews << replyPreview(reply, context);
        add.insert(ChatRowKeys::replies, previewsValue(previews));
      }
      if (m.replyTo)
        add.insert(ChatRowKeys::replyTo, QVariant::fromValue(quoteOf(*m.replyTo, context)));
      if (original.forwarded)
        add.insert(ChatRowKeys::forwarded,
                   QVariant::fromValue(ForwardedFrom{original.forwarded->senderName}));
      if (m.pin) add.insert(ChatRowKeys::pinned, true);
      const std::optional<qint64> replySeq =
          m.lastReplySeq ? m.lastReplySeq : (m.latestReply ? m.latestReply->seq : std::nullopt);
      // Set only outside a thread, for a reply newer than both the position read at opening and
      // the last one seen in its thread. With 10 read at opening and a reply at 12, it is unread
      // while the seen mark is 0 and no longer once that is 12.
      if (replySeq && !context.threadSeq && context.openedReadSeq &&
          *context.openedReadSeq < *replySeq &&
          context.seenReplySeqs.value(m.seq.value_or(-1), 0) < *replySeq)
        add.insert(ChatRowKeys::unreadReply, true);
    }
    // Outside the first-row block, so each row of the thread's post is marked, not just its first.
    if (context.threadSeq && m.seq == context.threadSeq) add.insert(ChatRowKeys::threadPost, true);
    if (last && !m.reactions.isEmpty()) {
      QList<MessageReaction> reactions;
      for (const auto& r : m.reactions) reactions << MessageReaction{r.emoji, r.count, r.me};
      add.insert(ChatRowKeys::reactions, reactionsValue(reactions));
    }
    const ChatRow& row = content[k];
    // Only rows that show the message's text are marked as edited; files, polls and images without
    // a caption are not.
    if (m.editedAt &&
        (row.kind == ChatRowKind::text || (row.kind == ChatRowKind::image && !row.text.isEmpty())))
      add.insert(ChatRowKeys::edited, true);
    if (!add.isEmpty()) content[k] = row.withMetadata(add);
  }
  out.append(content);
  return out;
}

}  // namespace ChatRows
