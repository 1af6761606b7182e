#pragma once
// What a thread view shows of the post and replies it has loaded (the post first, then the
// replies in seq order): its title, where the next older page of replies starts, which replies of
// that page are new, and the mark its newest message gives. The messages controller holds the
// loaded list and runs the requests; these only decide.
#include "conversation_domain/entities/chat_entities.h"

#include <QList>
#include <QString>
#include <optional>

namespace ThreadView {

// The post's subject, else the first line of its preview; empty while nothing is loaded.
QString title(const QList<MessageEntity>& loaded, const QString& myId);
// The seq an older page of replies is asked before: the oldest loaded reply's that has one (the
// post's own seq never counts); none when no loaded reply has one.
std::optional<qint64> olderAnchor(const QList<MessageEntity>& loaded);
// The replies of an older page that are not loaded yet, in the page's order.
QList<MessageEntity> olderFresh(const QList<MessageEntity>& loaded,
                                const QList<MessageEntity>& replies);
// The highest seq of the post and its replies (0 when none has one): the read mark to report.
qint64 newestSeq(const QList<MessageEntity>& thread);

}  // namespace ThreadView
