#pragma once
// What a change from the realtime stream or another page does to the loaded lists of
// conversations: a presence or status change, a new message, a conversation read here or read
// elsewhere. Each changes the rows of every list that shows the conversation (a conversation can
// stand in the "all" list and in its kind's) and says what the conversations controller has left
// to do: reload a conversation, move the unread summary.
#include "conversation/list/conversation_list_model.h"
#include "conversation/presence/presence_changes.h"
#include "conversation_domain/entities/chat_entities.h"
#include "conversation_domain/entities/realtime_changes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace ConversationListChanges {

using Lists = QList<ConversationListModel*>;

// Whether a list shows the message as the conversation's newest (its edit or deletion then
// changes the row's preview).
bool showsAsNewest(const Lists& lists, const QString& conversationId, const QString& messageId);

// Every row the change touches is redrawn with it.
template <class Change>
void applyPresence(const Lists& lists, const Change& change) {
  for (ConversationListModel* list : lists)
    for (qsizetype i = 0; i < list->items().size(); ++i)
      if (auto row = PresenceChanges::applied(list->items().at(i), change))
        list->replaceAt(i, *row);
}

// The rows of `message`'s conversation move to the top with it as their newest message. A row that
// already shows it (the same message from a second view) stays.
void moveToTop(const Lists& lists, const MessageEntity& message, const QDateTime& now);

// One conversation's unread count leaving the summary.
struct UnreadCleared {
  std::optional<ConversationKind> kind;
  qint64 unread = 0;
  TARVO_VALUE(UnreadCleared, kind, unread)
};

// Conversations read on another device. A row read to its end shows no unread count; a row
// whose newest message came after the read mark is reloaded, as its count is the service's.
struct ReadElsewhere {
  QSet<QString> reload;          // read, but not to its end
  QSet<QString> caughtUp;        // read to its end
  QSet<QString> listed;          // shown by a list at all
  QList<UnreadCleared> cleared;  // once per conversation
};
ReadElsewhere readElsewhere(const Lists& lists, const QList<ReadAllItem>& entries);

// The conversation read here: its rows show no unread count. The first row that had one, as it
// was, for the summary; none when no row had one.
std::optional<ConversationViewItem> readHere(const Lists& lists, const QString& conversationId);

}  // namespace ConversationListChanges
