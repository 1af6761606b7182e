#include "object_store/query.h"

#include "object_store/store.h"

#include <algorithm>
#include <cstring>

namespace objectstore {

Condition Condition::make(Kind kind, quint32 entityId, const ModelProperty* property) {
  Condition c;
  c.kind_ = kind;
  c.entityId_ = entityId;
  c.property_ = property;
  return c;
}

Condition& Condition::withText(QByteArray text) {
  texts_ = {std::move(text)};
  return *this;
}
Condition& Condition::withTexts(std::vector<QByteArray> texts) {
  texts_ = std::move(texts);
  return *this;
}
Condition& Condition::withNumber(qint64 n) {
  numbers_ = {n};
  return *this;
}
Condition& Condition::withNumbers(std::vector<qint64> n) {
  numbers_ = std::move(n);
  return *this;
}

Condition Condition::operator&(const Condition& other) const {
  if (entityId_ != other.entityId_)
    throw ArgumentError("Conditions of different entities cannot be joined");
  Condition c;
  c.kind_ = Kind::And;
  c.entityId_ = entityId_;
  for (const Condition* part : {this, &other}) {
    if (part->kind_ == Kind::And)
      c.children_.insert(c.children_.end(), part->children_.begin(), part->children_.end());
    else
      c.children_.push_back(*part);
  }
  return c;
}

bool Condition::matches(const RecordView& record) const {
  if (kind_ == Kind::And)
    return std::all_of(children_.begin(), children_.end(),
                       [&](const Condition& c) { return c.matches(record); });
  const int slot = property_->slot();
  const bool present = record.has(slot);
  switch (kind_) {
    case Kind::IsNull:
      return !present;
    case Kind::NotNull:
      return present;
    default:
      break;
  }
  if (!present) return false;
  if (property_->type == PropertyType::String) {
    const auto text = record.textView(slot);
    auto same = [&](const QByteArray& t) {
      return size_t(t.size()) == text.size() &&
             (text.empty() || std::memcmp(t.constData(), text.data(), text.size()) == 0);
    };
    if (kind_ == Kind::Equal || kind_ == Kind::OneOf)
      return std::any_of(texts_.begin(), texts_.end(), same);
    return false;
  }
  const qint64 v =
      property_->type == PropertyType::Bool ? qint64(record.readBool(slot)) : record.readLong(slot);
  switch (kind_) {
    case Kind::Equal:
    case Kind::OneOf:
      return std::find(numbers_.begin(), numbers_.end(), v) != numbers_.end();
    case Kind::Greater:
      return v > numbers_.front();
    case Kind::Less:
      return v < numbers_.front();
    default:
      return false;
  }
}

std::optional<std::vector<Id>> Condition::candidates(Store& store) const {
  if (kind_ == Kind::And) {
    for (const auto& c : children_)
      if (auto ids = c.candidates(store)) return ids;
    return std::nullopt;
  }
  if ((kind_ != Kind::Equal && kind_ != Kind::OneOf) || !property_->hasIndex()) return std::nullopt;
  std::vector<Id> ids;
  if (property_->type == PropertyType::String) {
    for (const auto& t : texts_) {
      auto found = store.indexLookup(*property_, textHash({t.constData(), size_t(t.size())}));
      ids.insert(ids.end(), found.begin(), found.end());
    }
  } else {
    for (qint64 n : numbers_) {
      if (n == 0 && (property_->flags & PropertyFlags::IndexPartialSkipZero))
        return std::nullopt;  // zero is left out of such an index
      auto found = store.indexLookup(*property_, quint64(n));
      ids.insert(ids.end(), found.begin(), found.end());
    }
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace objectstore
