/*
 * Stateless decisions over a list whose first element must be the post. olderAnchor picks the seq
 * to page from, and olderFresh filters the page that comes back by message id, so an overlap adds
 * no loaded reply twice.
 */
#include "conversation/pages/messages/thread_view.h"

#include "conversation/extensions/message_display.h"

#include <QSet>
#include <algorithm>

namespace ThreadView {

QString title(const QList<MessageEntity>& loaded, const QString& myId) {
  if (loaded.isEmpty()) return {};
  const MessageEntity& post = loaded.first();
  QString subject = post.subject.value_or(QString()).trimmed();
  if (!subject.isEmpty()) return subject;
  return MessageDisplay::previewText(post, myId).trimmed().section(QLatin1Char('\n'), 0, 0);
}

std::optional<qint64> olderAnchor(const QList<MessageEntity>& loaded) {
  // Starts at 1 to skip the post: seqs 3 (post), none, 14, 15 give 14.
  for (qsizetype i = 1; i < loaded.size(); ++i)
    if (loaded[i].seq) return loaded[i].seq;
  return std::nullopt;
}

QList<MessageEntity> olderFresh(const QList<MessageEntity>& loaded,
                                const QList<MessageEntity>& replies) {
  QSet<QString> ids;
  for (const auto& m : loaded) ids.insert(m.id);
  QList<MessageEntity> fresh;
  for (const auto& reply : replies)
    if (!ids.contains(reply.id)) fresh << reply;
  return fresh;
}

qint64 newestSeq(const QList<MessageEntity>& thread) {
  qint64 highest = 0;
  for (const auto& m : thread) highest = std::max(highest, m.seq.value_or(0));
  return highest;
}

}  // namespace ThreadView
