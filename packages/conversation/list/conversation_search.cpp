/*
 * The trimmed text alone decides whether a search is awaited: "  " awaits none, " ann " awaits
 * "ann".
 */
#include "conversation/list/conversation_search.h"

void ConversationSearch::close() {
  open_ = false;
  query_.clear();
  searching_ = false;
}

bool ConversationSearch::type(const QString& text) {
  query_ = text;
  searching_ = !asked().isEmpty();
  return searching_;
}
