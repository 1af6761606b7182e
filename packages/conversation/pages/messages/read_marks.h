#pragma once
// What one open conversation knows of read marks, and when the member's own mark goes out. The
// member's mark is reported once per higher seq; while the app is behind other windows it waits
// and goes out when the app is back in front, and a report that failed is made again with the
// next mark. Every other member's mark decides who read a message and when the member's own rows
// turn from delivered to seen. The messages controller owns one per page and forgets it all when
// another conversation opens.
#include "conversation_domain/entities/chat_entities.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class ReadMarks {
public:
  void reset();

  // ---- The member's own mark ----
  // The seq to report now for a message seen up to `seq`: none when it is no higher than the
  // one reported, or while the app is not in front (it waits then, the highest kept).
  std::optional<qint64> toReport(std::optional<qint64> seq, bool inFront);
  // The mark that waited, once, when the app came back to the front.
  std::optional<qint64> takeWaiting();
  // The report of `seq` failed: the next mark reports it again.
  void reportFailed(qint64 seq);
  // A new chat in the same page: nothing reported, nothing waiting.
  void forgetOwn();
  qint64 reported() const { return reported_; }
  std::optional<qint64> waiting() const { return waiting_; }
  // The member's mark when the conversation opened (the first one the service gave); true when
  // this one is it.
  bool noteOpened(std::optional<qint64> seq);
  std::optional<qint64> opened() const { return opened_; }

  // ---- The other members' marks ----
  // The newest seq of the others' messages (system rows aside); true when it rose.
  bool noteOthersMessages(const QList<MessageEntity>& messages, const QString& myId);
  // A member's mark from the live stream: it holds as told, and counts as a new mark.
  void noteMemberRead(const QString& ssoId, qint64 seq);
  // The marks a member list carries: kept where higher than what is known.
  void noteMembers(const QList<ConversationMemberEntity>& members);
  void forgetMembers() { memberSeqs_.clear(); }
  // The newest seq read by another member, or that another member wrote.
  qint64 othersSeq() const { return othersSeq_; }
  // How many marks came from the live stream (the readers sheet redraws on each).
  int revision() const { return revision_; }

  struct Readers {
    QList<ConversationMemberEntity> read;
    QList<ConversationMemberEntity> notRead;
  };
  // The members other than the member and the sender, active and there when it was sent, by
  // whether their mark reached the message; each list by `nameOf`.
  Readers readersOf(const MessageEntity& message, const QList<ConversationMemberEntity>& members,
                    const QString& myId, QString (*nameOf)(const ConversationMemberEntity&)) const;

  // ---- Thread replies ----
  // A post's replies count as seen up to `replySeq` (its card loses the unread-reply mark).
  void noteReplySeen(qint64 postSeq, qint64 replySeq) { seenReplies_.insert(postSeq, replySeq); }
  const QHash<qint64, qint64>& seenReplies() const { return seenReplies_; }

private:
  qint64 reported_ = 0;
  std::optional<qint64> waiting_;
  std::optional<qint64> opened_;
  qint64 othersSeq_ = 0;
  QHash<QString, qint64> memberSeqs_;
  int revision_ = 0;
  QHash<qint64, qint64> seenReplies_;
};
