#pragma once
// Small value helpers the chat entities share: a map that keeps the order its keys arrived in and
// a shared optional value, for large fields seldom set and for a value that holds one of its own
// kind (a message's quoted message and newest reply). Both compare by value, so the entities
// holding them keep value equality.
#include "common/value_type.h"

#include <QList>
#include <memory>
#include <optional>
#include <utility>

template <class K, class V>
class OrderedMap {
public:
  OrderedMap() = default;
  OrderedMap(std::initializer_list<std::pair<K, V>> items) {
    for (const auto& [k, v] : items) insert(k, v);
  }

  // A key already present keeps its place and takes the new value.
  void insert(const K& key, V value) {
    for (auto& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    entries_.append({key, std::move(value)});
  }
  const V* find(const K& key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }
  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  const QList<std::pair<K, V>>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const OrderedMap&) const = default;
  QString toString() const {
    QStringList parts;
    for (const auto& [k, v] : entries_) parts << valueText(k) + QStringLiteral(": ") + valueText(v);
    return '{' + parts.join(QStringLiteral(", ")) + '}';
  }

private:
  QList<std::pair<K, V>> entries_;
};

// An optional value held by a shared pointer, for the large fields most values leave empty (a
// message's meeting, notes, forwarded message or poll) and for a message's quoted message and
// newest reply, which a message could not hold by value: an empty one costs one pointer, and copies
// of the holder share the value instead of copying it. It reads like std::optional; it compares
// and prints by value. The value cannot be changed in place: assign a new one.
template <class T>
class Shared {
public:
  Shared() = default;
  Shared(std::nullopt_t) {}  // NOLINT(google-explicit-constructor)
  Shared(T value)            // NOLINT(google-explicit-constructor)
      : ptr_(std::make_shared<const T>(std::move(value))) {}
  Shared(const std::optional<T>& value)  // NOLINT(google-explicit-constructor)
      : ptr_(value ? std::make_shared<const T>(*value) : nullptr) {}
  Shared& operator=(std::nullopt_t) {
    ptr_.reset();
    return *this;
  }

  bool has_value() const { return ptr_ != nullptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  const T& value() const {
    if (!ptr_) throw std::bad_optional_access();
    return *ptr_;
  }
  // A template, so that naming a holder of a type still incomplete (a message's thread) does not
  // make the compiler complete std::optional of it while it looks for a comparison.
  template <class U = T>
  requires std::same_as<U, T>
  operator std::optional<U>() const {  // NOLINT(google-explicit-constructor)
    return ptr_ ? std::optional<T>(*ptr_) : std::nullopt;
  }

  bool operator==(const Shared& o) const {
    return ptr_ == o.ptr_ || (ptr_ && o.ptr_ && *ptr_ == *o.ptr_);
  }
  QString toString() const { return ptr_ ? valueText(*ptr_) : QStringLiteral("null"); }

private:
  std::shared_ptr<const T> ptr_;
};

using NameMap = OrderedMap<QString, QString>;
