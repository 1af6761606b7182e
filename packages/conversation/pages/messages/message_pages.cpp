/*
 * Joins pages to the loaded list by id and seq: a message the page carries replaces the loaded
 * one, and the seq tells on which side of the page the others belong. For older history,
 * olderAnchor gives the place to ask from, olderFresh filters the answer and prepend joins it,
 * which relies on the loaded list being in seq order.
 */
#include "conversation/pages/messages/message_pages.h"

#include <algorithm>

namespace MessagePages {

namespace {

qint64 seqOr0(const MessageEntity& m) { return m.seq.value_or(0); }

// The loaded messages that stay after a page: not in it, and without a seq or newer than it.
QList<MessageEntity> newerThan(const QList<MessageEntity>& loaded, const QSet<QString>& pageIds,
                               qint64 lastSeq) {
  QList<MessageEntity> newer;
  // With `lastSeq` 40, a loaded 41 stays while a 39 the page lacks is dropped. `pageIds` holds
  // client ids too, so a loaded row still under its client id gives way to the stored message.
  for (const auto& m : loaded)
    if (!pageIds.contains(m.id) && (!m.seq || *m.seq > lastSeq)) newer << m;
  return newer;
}

}  // namespace

void sortBySeq(QList<MessageEntity>& list) {
  std::stable_sort(list.begin(), list.end(), [](const MessageEntity& a, const MessageEntity& b) {
    return seqOr0(a) < seqOr0(b);
  });
}

QSet<QString> idsOf(const QList<MessageEntity>& messages) {
  QSet<QString> ids;
  for (const auto& m : messages) {
    ids.insert(m.id);
    if (m.clientMsgId) ids.insert(*m.clientMsgId);
  }
  return ids;
}

Merged firstPage(const QList<MessageEntity>& loaded, const MessagesPageEntity& page) {
  Merged out;
  QList<MessageEntity> sorted = page.messages;
  sortBySeq(sorted);
  out.hasMore = page.hasMore;
  out.pageIds = idsOf(sorted);
  out.lastSeq = sorted.isEmpty() ? 0 : seqOr0(sorted.last());
  out.messages = sorted + newerThan(loaded, out.pageIds, out.lastSeq);
  return out;
}

Merged latestPage(const QList<MessageEntity>& loaded, const MessagesPageEntity& page) {
  Merged out;
  QList<MessageEntity> sorted = page.messages;
  sortBySeq(sorted);
  const std::optional<qint64> firstSeq =
      sorted.isEmpty() ? std::nullopt : std::optional<qint64>(seqOr0(sorted.first()));
  out.lastSeq = sorted.isEmpty() ? 0 : seqOr0(sorted.last());
  // A page from seq 50 on overlaps when a loaded message has seq 50 or more. If the newest loaded
  // one is 49 the two count as apart, and the older rows go rather than risk a hole in the
  // history.
  bool overlap = !page.hasMore;
  if (firstSeq)
    for (const auto& m : loaded) overlap |= m.seq && *m.seq >= *firstSeq;
  QList<MessageEntity> older;
  if (overlap && firstSeq)
    for (const auto& m : loaded)
      if (m.seq && *m.seq < *firstSeq) older << m;
  // After an overlap this stays unset: the page's flag tells what lies before the page, not before
  // the older rows kept in front of it.
  if (!overlap) out.hasMore = page.hasMore;
  out.pageIds = idsOf(sorted);
  out.messages = older + sorted + newerThan(loaded, out.pageIds, out.lastSeq);
  return out;
}

std::optional<qint64> olderAnchor(const QList<MessageEntity>& loaded) {
  for (const auto& m : loaded)
    if (m.seq) return m.seq;
  return std::nullopt;
}

QList<MessageEntity> olderFresh(const QList<MessageEntity>& loaded,
                                const MessagesPageEntity& page) {
  QSet<QString> ids;
  for (const auto& m : loaded) ids.insert(m.id);
  QList<MessageEntity> fresh;
  for (const auto& m : page.messages)
    if (!ids.contains(m.id)) fresh << m;
  sortBySeq(fresh);
  return fresh;
}

void prepend(QList<MessageEntity>& loaded, QList<MessageEntity> fresh) {
  QList<MessageEntity> joined;
  joined.reserve(fresh.size() + loaded.size());
  for (auto& m : fresh) joined.append(std::move(m));
  // Iterating by non-const reference detaches a shared list first, so another holder of it keeps
  // its messages intact.
  for (auto& m : loaded) joined.append(std::move(m));
  loaded = std::move(joined);
}

}  // namespace MessagePages
