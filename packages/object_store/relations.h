#pragma once
// To-one and to-many relation fields. Both are bound to the store when their object is read, and
// load their targets from it when first asked; copies of a relation field share its state, so a
// relation behaves like a reference to the store's links rather than like a value.
#include "object_store/binding.h"
#include "object_store/store.h"

#include <memory>
#include <optional>
#include <vector>

namespace objectstore {

template <class U>
class ToOne : public ToOneBase {
public:
  ToOne() : state_(std::make_shared<State>()) {}

  // The target, loaded from the bound store on first access; none when there is no target.
  std::optional<U> target() const;
  void setTarget(std::optional<U> target) {
    state_->target = std::move(target);
    state_->loaded = true;
    state_->targetId = 0;
  }
  void setTargetId(Id id) {
    state_->targetId = id;
    state_->loaded = false;
    state_->target.reset();
  }
  Id targetId() const override;
  bool hasTarget() const { return targetId() != 0 || (state_->loaded && state_->target); }

  void storeTargetIfNew(Store& store) override;
  void bind(Store* store, Id targetId) override {
    state_->store = store ? store->weak_from_this() : std::weak_ptr<Store>();
    setTargetId(targetId);
  }

private:
  struct State {
    std::weak_ptr<Store> store;
    Id targetId = 0;
    bool loaded = false;
    std::optional<U> target;
  };
  std::shared_ptr<State> state_;
};

template <class U>
class ToMany : public ToManyBase {
public:
  ToMany() : state_(std::make_shared<State>()) {}

  // The targets, loaded from the bound store on first access.
  const std::vector<U>& items() const;
  std::size_t size() const { return items().size(); }
  bool isEmpty() const { return items().empty(); }
  void add(U target) {
    load();
    state_->items.push_back(std::move(target));
    state_->changed = true;
  }
  void addAll(const std::vector<U>& targets) {
    for (const auto& t : targets) add(t);
  }
  void removeAt(std::size_t index) {
    load();
    state_->items.erase(state_->items.begin() + std::ptrdiff_t(index));
    state_->changed = true;
  }
  void clear() {
    load();
    state_->items.clear();
    state_->changed = true;
  }
  std::optional<RelationKey> boundKey() const { return state_->key; }

  bool hasChanges() const override { return state_->changed; }
  void applyChanges(Store& store, RelationKey key) override;
  void bind(Store* store, RelationKey key) override {
    state_->store = store ? store->weak_from_this() : std::weak_ptr<Store>();
    state_->key = key;
    state_->loaded = false;
    state_->changed = false;
    state_->items.clear();
  }

private:
  void load() const;
  struct State {
    std::weak_ptr<Store> store;
    std::optional<RelationKey> key;
    bool loaded = false;
    bool changed = false;
    std::vector<U> items;
  };
  std::shared_ptr<State> state_;
};

}  // namespace objectstore
