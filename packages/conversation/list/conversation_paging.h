#pragma once
// Where each conversation list is in its pages: the next page's cursor of every list that had a
// first page (none once the last page came), and which first page a next page was asked under. A
// next page asked before a reload belongs to the old list and is dropped, even when the reload's
// cursor reads the same. The conversations controller owns one for its lists.
#include "conversation_domain/entities/chat_entities.h"

#include <QString>
#include <map>
#include <optional>

class ConversationPaging {
public:
  using ListKey = std::optional<ConversationKind>;
  // The service's next cursor as a cursor to ask with: none when it is empty or missing.
  static std::optional<QString> cursorOf(const std::optional<QString>& next);

  // A first page was shown; `next` is the service's cursor after it.
  void firstPageShown(ListKey key, const std::optional<QString>& next);
  bool hadFirstPage(ListKey key) const { return cursors_.contains(key); }
  bool hasMore(ListKey key) const;

  // The next page to ask for: its cursor and the first page it follows; none without one.
  struct NextPage {
    QString cursor;
    quint64 firstPage = 0;
  };
  std::optional<NextPage> nextPage(ListKey key) const;
  // Whether a next page's answer still belongs to the list (no reload came in between).
  bool stillCurrent(ListKey key, const NextPage& asked) const;
  void nextPageShown(ListKey key, const std::optional<QString>& next) {
    cursors_[key] = cursorOf(next);
  }

  // Another organisation: no list has pages.
  void clear();

private:
  std::map<ListKey, std::optional<QString>> cursors_;
  std::map<ListKey, quint64> firstPages_;
};
