/*
 * Each list key maps to the cursor to ask with next and to a count of the first pages shown. A
 * next page is handed out with both values, and its answer counts only while both still match.
 */
#include "conversation/list/conversation_paging.h"

std::optional<QString> ConversationPaging::cursorOf(const std::optional<QString>& next) {
  return next && !next->isEmpty() ? next : std::nullopt;
}

void ConversationPaging::firstPageShown(ListKey key, const std::optional<QString>& next) {
  cursors_[key] = cursorOf(next);
  ++firstPages_[key];
}

bool ConversationPaging::hasMore(ListKey key) const {
  const auto it = cursors_.find(key);
  return it != cursors_.end() && it->second.has_value();
}

std::optional<ConversationPaging::NextPage> ConversationPaging::nextPage(ListKey key) const {
  const auto it = cursors_.find(key);
  if (it == cursors_.end() || !it->second) return std::nullopt;
  const auto first = firstPages_.find(key);
  return NextPage{*it->second, first != firstPages_.end() ? first->second : 0};
}

// Asked with cursor "c1" under first page 1, then reloaded to "c1" again: the cursors match, but
// the count is now 2, so the answer is refused.
bool ConversationPaging::stillCurrent(ListKey key, const NextPage& asked) const {
  const auto now = cursors_.find(key);
  if (now == cursors_.end() || now->second != std::optional<QString>(asked.cursor)) return false;
  const auto first = firstPages_.find(key);
  return (first != firstPages_.end() ? first->second : 0) == asked.firstPage;
}

void ConversationPaging::clear() {
  cursors_.clear();
  firstPages_.clear();
}
