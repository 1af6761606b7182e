#pragma once
// The letter-indexed lists of the pickers: entries sorted by their letter tag ("@" before and "#"
// after every other tag, the rest in text order, entries of one tag kept in the order given), and
// the header flag on the first entry of each tag, so each letter's header is drawn once.
#include <QList>
#include <QString>
#include <algorithm>

namespace networking {

inline int tagRank(const QString& tag) {
  if (tag == QLatin1String("@")) return 0;
  if (tag == QLatin1String("#")) return 2;
  return 1;
}

inline bool tagBefore(const QString& a, const QString& b) {
  const int ra = tagRank(a), rb = tagRank(b);
  if (ra != rb) return ra < rb;
  return a < b;
}

// Sorts `entries` by `tagOf(entry)` and sets `setHeader(entry, first-of-its-tag)` on each. With
// `singleHeader` false a list of one entry shows no header.
template <class T, class TagOf, class SetHeader>
void sortByTag(QList<T>& entries, TagOf tagOf, SetHeader setHeader, bool singleHeader = true) {
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const T& a, const T& b) { return tagBefore(tagOf(a), tagOf(b)); });
  const bool mark = singleHeader || entries.size() >= 2;
  QString previous;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QString tag = tagOf(entries[i]);
    setHeader(entries[i], mark && (i == 0 || tag != previous));
    previous = tag;
  }
}

}  // namespace networking
