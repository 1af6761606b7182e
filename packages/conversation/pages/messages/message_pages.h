#pragma once
// How the service's pages of messages join what a page already shows. The first page replaces
// the cached rows but keeps what is newer than it (a send, a live message); the newest page after
// a reconnect keeps the older history only when it reaches it; an older page adds only what is not
// loaded yet. Every result is in seq order (messages without one count as 0, their order kept).
// The messages controller holds the loaded list and runs the requests; these only decide.
#include "conversation_domain/entities/chat_entities.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace MessagePages {

// The list in seq order.
void sortBySeq(QList<MessageEntity>& list);

// The ids, and client ids, of a page's messages.
QSet<QString> idsOf(const QList<MessageEntity>& messages);

struct Merged {
  QList<MessageEntity> messages;
  // The seq of the page's newest message (0 for an empty page): the mark to report.
  qint64 lastSeq = 0;
  // The ids and client ids the page carried: the sends they confirm.
  QSet<QString> pageIds;
  // Whether older pages remain; none when the loaded history decides it still.
  std::optional<bool> hasMore;
};

// The conversation's first page over what is loaded (cached rows, live messages).
Merged firstPage(const QList<MessageEntity>& loaded, const MessagesPageEntity& page);
// The newest page after a reconnect: the loaded history before it is kept when the page reaches
// into it (or there is nothing older), else the page starts the history again.
Merged latestPage(const QList<MessageEntity>& loaded, const MessagesPageEntity& page);

// The seq an older page is asked before: the oldest loaded message's that has one.
std::optional<qint64> olderAnchor(const QList<MessageEntity>& loaded);
// An older page's messages not loaded yet, in seq order.
QList<MessageEntity> olderFresh(const QList<MessageEntity>& loaded, const MessagesPageEntity& page);
// `fresh` before `loaded`, both moved into one block of the exact size: a list grown at its front
// keeps as much room again as it holds, and with a long history paged in that spare room was the
// largest part of the page's memory. The old block, the largest yet, is handed back at once.
void prepend(QList<MessageEntity>& loaded, QList<MessageEntity> fresh);

}  // namespace MessagePages
