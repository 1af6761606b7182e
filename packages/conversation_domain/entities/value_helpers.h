#pragma once
// Small value helpers the chat entities share: a map that keeps the order its keys arrived in,
// and a boxed value for the message that refers to messages (its quoted message, its newest
// reply). Both compare by value, so the entities holding them keep value equality.
#include "common/value_type.h"

#include <QList>
#include <memory>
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

// An immutable value held by pointer, compared and printed by value.
template <class T>
class Boxed {
public:
  Boxed(T value) : ptr_(std::make_shared<const T>(std::move(value))) {}
  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  bool operator==(const Boxed& o) const { return *ptr_ == *o.ptr_; }
  QString toString() const { return valueText(*ptr_); }

private:
  std::shared_ptr<const T> ptr_;
};

using NameMap = OrderedMap<QString, QString>;
