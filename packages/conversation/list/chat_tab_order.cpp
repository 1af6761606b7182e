/*
 * Holds the default tab order and repairs other orders against a reference. fromSaved filters
 * first, then lets withMissing fill the gaps.
 */
#include "conversation/list/chat_tab_order.h"

namespace ChatTabOrder {

const QStringList& defaults() {
  static const QStringList order{QStringLiteral("dm"), QStringLiteral("meetings"),
                                 QStringLiteral("agents"), QStringLiteral("channel"),
                                 QStringLiteral("group")};
  return order;
}

// Saved {group, dm} against the default becomes {group, dm, meetings, agents, channel}.
QStringList withMissing(const QStringList& order, const QStringList& reference) {
  QStringList result = order;
  for (qsizetype i = 0; i < reference.size(); ++i) {
    const QString& id = reference.at(i);
    if (result.contains(id)) continue;
    qsizetype at = 0;
    // Earlier reference ids are in the result by now, so only a missing first id goes to the
    // front.
    for (qsizetype j = i - 1; j >= 0; --j) {
      const qsizetype found = result.indexOf(reference.at(j));
      if (found >= 0) {
        at = found + 1;
        break;
      }
    }
    result.insert(at, id);
  }
  return result;
}

QStringList fromSaved(const QStringList& saved) {
  QStringList kept;
  for (const QString& id : saved)
    if (defaults().contains(id) && !kept.contains(id)) kept << id;
  if (kept.isEmpty()) return defaults();
  return withMissing(kept, defaults());
}

}  // namespace ChatTabOrder
