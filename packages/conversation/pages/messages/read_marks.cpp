/*
 * Gates the member's own read mark and sorts the other members into readers and non-readers. A seq
 * enters through toReport and either goes out or is parked in waiting_. takeWaiting empties that
 * slot without touching reported_, so its value must pass toReport again to count as reported.
 */
#include "conversation/pages/messages/read_marks.h"

#include <algorithm>

void ReadMarks::reset() {
  forgetOwn();
  opened_.reset();
  othersSeq_ = 0;
  memberSeqs_.clear();
  seenReplies_.clear();
}

// With 5 reported, seeing 8 and then 7 behind other windows leaves 8 waiting and 5 reported.
std::optional<qint64> ReadMarks::toReport(std::optional<qint64> seq, bool inFront) {
  if (!seq || reported_ >= *seq) return std::nullopt;
  if (!inFront) {
    waiting_ = std::max(waiting_.value_or(0), *seq);
    return std::nullopt;
  }
  reported_ = *seq;
  return seq;
}

void ReadMarks::forgetOwn() {
  reported_ = 0;
  waiting_.reset();
}

std::optional<qint64> ReadMarks::takeWaiting() { return std::exchange(waiting_, std::nullopt); }

void ReadMarks::reportFailed(qint64 seq) {
  // A failed 8 changes nothing once 10 has been reported, since 10 covers it.
  if (reported_ == seq) reported_ = 0;
}

bool ReadMarks::noteOpened(std::optional<qint64> seq) {
  if (opened_ || !seq) return false;
  opened_ = seq;
  return true;
}

bool ReadMarks::noteOthersMessages(const QList<MessageEntity>& messages, const QString& myId) {
  qint64 highest = othersSeq_;
  for (const auto& m : messages)
    if (!m.systemEvent && m.seq && m.senderId != myId) highest = std::max(highest, *m.seq);
  const bool rose = highest > othersSeq_;
  othersSeq_ = highest;
  return rose;
}

void ReadMarks::noteMemberRead(const QString& ssoId, qint64 seq) {
  othersSeq_ = std::max(othersSeq_, seq);
  // Assigned, not maximised, so this mark can go down, while othersSeq_ never does outside reset.
  memberSeqs_[ssoId] = seq;
  ++revision_;
}

void ReadMarks::noteMembers(const QList<ConversationMemberEntity>& members) {
  for (const auto& member : members)
    if (member.lastReadSeq > memberSeqs_.value(member.ssoId, -1))
      memberSeqs_[member.ssoId] = member.lastReadSeq;
}

ReadMarks::Readers ReadMarks::readersOf(const MessageEntity& message,
                                        const QList<ConversationMemberEntity>& members,
                                        const QString& myId,
                                        QString (*nameOf)(const ConversationMemberEntity&)) const {
  Readers readers;
  if (!message.seq) return readers;
  for (const auto& member : members) {
    if (member.ssoId == myId || member.ssoId == message.senderId || !member.isActive) continue;
    // When either time is missing the member stays in the lists.
    if (member.joinedAt && message.sentAt && *member.joinedAt > *message.sentAt) continue;
    const qint64 seq = memberSeqs_.value(member.ssoId, member.lastReadSeq);
    (seq >= *message.seq ? readers.read : readers.notRead) << member;
  }
  const auto byName = [nameOf](const ConversationMemberEntity& a,
                               const ConversationMemberEntity& b) {
    return nameOf(a).toLower() < nameOf(b).toLower();
  };
  std::stable_sort(readers.read.begin(), readers.read.end(), byName);
  std::stable_sort(readers.notRead.begin(), readers.notRead.end(), byName);
  return readers;
}
