#pragma once
// The reads of a list or a page, one at a time for each key: a read asked while the last one of
// its key is on its way does not go out beside it (its older answer could land last and put the
// old rows back), it goes out once that one ends, once however often it was asked meanwhile.
// Forgotten at a reset (the member, the organisation or the conversation changed): a read begun
// before it ends unheard.
#include <QList>
#include <algorithm>
#include <utility>

template <typename Key>
class ReadsInTurn {
public:
  // A read of `key` is on its way.
  void started(const Key& key) {
    if (!reading(key)) reading_.append({key, false});
  }
  // A read of `key` is asked for while one may be on its way: true when one is, and the key is
  // then read again once that one ends; false when it is to go out now.
  [[nodiscard]] bool follows(const Key& key) {
    const auto it = find(key);
    if (it == reading_.end()) return false;
    it->second = true;
    return true;
  }
  // A read of `key` that goes out only when none is on its way: true when it goes out now (it is
  // then on its way until `end`), false when it follows the one on its way.
  [[nodiscard]] bool begin(const Key& key) {
    if (follows(key)) return false;
    reading_.append({key, false});
    return true;
  }
  // The read of `key` ended: true when it was asked for meanwhile, and is to go out now.
  [[nodiscard]] bool end(const Key& key) {
    const auto it = find(key);
    if (it == reading_.end()) return false;
    const bool again = it->second;
    reading_.erase(it);
    return again;
  }
  bool reading(const Key& key) const {
    return std::any_of(reading_.begin(), reading_.end(),
                       [&key](const auto& read) { return read.first == key; });
  }
  void reset() { reading_.clear(); }

private:
  auto find(const Key& key) {
    return std::find_if(reading_.begin(), reading_.end(),
                        [&key](const auto& read) { return read.first == key; });
  }
  // The keys being read, each with whether it was asked for again meanwhile.
  QList<std::pair<Key, bool>> reading_;
};
