/*
 * Keeps replies per post seq: startLoading claims a post, store saves the answer, finishLoading
 * releases the claim, and add merges live replies only once store has run for that post. The sent
 * ids stand apart from this and outlast reset.
 */
#include "conversation/pages/messages/post_replies.h"

#include <algorithm>

void PostReplies::reset() {
  replies_.clear();
  loading_.clear();
}

bool PostReplies::startLoading(qint64 postSeq) {
  if (replies_.contains(postSeq) || loading_.contains(postSeq)) return false;
  loading_.insert(postSeq);
  return true;
}

void PostReplies::store(qint64 postSeq, const QList<MessageEntity>& replies) {
  replies_.insert(postSeq, replies);
}

void PostReplies::add(qint64 postSeq, const MessageEntity& reply) {
  const auto at = replies_.find(postSeq);
  if (at == replies_.end()) return;
  auto& replies = *at;
  const bool known = std::any_of(replies.begin(), replies.end(),
                                 [&](const MessageEntity& r) { return r.id == reply.id; });
  if (!known) replies << reply;
}

// The last loaded reply counts as the newest, so the stored lists must stay in ascending seq
// order. If that reply has no seq, the card's value is used.
std::optional<qint64> PostReplies::newestSeq(qint64 postSeq, const MessageEntity& post) const {
  const auto& loaded = replies_.value(postSeq);
  std::optional<qint64> newest = !loaded.isEmpty() ? loaded.constLast().seq : std::nullopt;
  if (!newest && post.latestReply) newest = post.latestReply->seq;
  return newest;
}

bool PostReplies::isOwnEcho(const MessageEntity& message) const {
  return sent_.contains(message.id) ||
         (message.clientMsgId && sent_.contains(*message.clientMsgId));
}
