#pragma once
// A channel's post cards and the replies under them: which posts' replies are loaded or being
// loaded (each asked once; after a failure it can be asked again), the replies that arrive live
// for a loaded post, and the inline replies the member sent, whose echo on the live stream is not
// shown a second time. The messages controller owns one per page and runs the requests.
#include "conversation_domain/entities/chat_entities.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class PostReplies {
public:
  // Another conversation opened: nothing loaded, nothing loading.
  void reset();

  // The post's replies are to be asked: false while they load or once they are loaded.
  bool startLoading(qint64 postSeq);
  // The request ended, answered or not.
  void finishLoading(qint64 postSeq) { loading_.remove(postSeq); }
  void store(qint64 postSeq, const QList<MessageEntity>& replies);
  bool isLoaded(qint64 postSeq) const { return replies_.contains(postSeq); }
  bool isEmpty() const { return replies_.isEmpty(); }
  // Per post seq, the loaded replies (what the post cards draw).
  const QHash<qint64, QList<MessageEntity>>& loaded() const { return replies_; }
  // A reply for a loaded post, kept once; a post not loaded keeps only its card's counts.
  void add(qint64 postSeq, const MessageEntity& reply);
  // The seq of the post's newest reply: the newest loaded, else the one its card carries.
  std::optional<qint64> newestSeq(qint64 postSeq, const MessageEntity& post) const;

  // ---- The member's inline replies ----
  void noteSent(const QString& id) { sent_.insert(id); }
  void sendFailed(const QString& clientId) { sent_.remove(clientId); }
  // A live message that is one of them, by id or client id.
  bool isOwnEcho(const MessageEntity& message) const;

private:
  QHash<qint64, QList<MessageEntity>> replies_;
  QSet<qint64> loading_;
  QSet<QString> sent_;
};
