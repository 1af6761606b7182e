#pragma once
// The binding of one entity class to its model entry: the six operations by which the store reads
// an object's id, writes a new id back, finds its relations, and turns it into a record and back.
#include "object_store/model.h"

#include <flatbuffers/flatbuffers.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <typeindex>
#include <vector>

namespace objectstore {

class Store;

// A to-many relation's key: the relation id and the owner object's id.
struct RelationKey {
  quint32 relationId = 0;
  Id ownerId = 0;
  auto operator<=>(const RelationKey&) const = default;
};

// The store's view of an object's to-one relation field.
class ToOneBase {
public:
  virtual ~ToOneBase() = default;
  // Puts the target first when it is not stored yet, so that its id is known.
  virtual void storeTargetIfNew(Store& store) = 0;
  // The target's id, 0 when there is none.
  virtual Id targetId() const = 0;
  virtual void bind(Store* store, Id targetId) = 0;
};

// The store's view of an object's to-many relation field.
class ToManyBase {
public:
  virtual ~ToManyBase() = default;
  virtual bool hasChanges() const = 0;
  // Stores new targets and writes the relation's links under `key`.
  virtual void applyChanges(Store& store, RelationKey key) = 0;
  virtual void bind(Store* store, RelationKey key) = 0;
};

template <class T>
struct EntityBinding {
  const ModelEntity* model = nullptr;
  std::function<std::optional<Id>(const T&)> readId;
  std::function<void(T&, Id)> assignId;
  std::function<std::vector<ToOneBase*>(T&)> toOneLinks;
  std::function<std::map<RelationKey, ToManyBase*>(T&)> toManyLinks;
  std::function<Id(const T&, flatbuffers::FlatBufferBuilder&)> writeRecord;
  // `store` may be null: the object's relations then stay unbound.
  std::function<T(Store*, std::span<const quint8>)> readRecord;
};

// What a store is opened with: the model information and one binding per entity class.
struct ModelDefinition {
  ModelInfo info;
  std::map<std::type_index, std::shared_ptr<const void>> bindings;

  template <class T>
  void add(EntityBinding<T> binding) {
    bindings[std::type_index(typeid(T))] =
        std::make_shared<const EntityBinding<T>>(std::move(binding));
  }
  template <class T>
  const EntityBinding<T>* find() const {
    auto it = bindings.find(std::type_index(typeid(T)));
    return it == bindings.end() ? nullptr : static_cast<const EntityBinding<T>*>(it->second.get());
  }
};

}  // namespace objectstore
