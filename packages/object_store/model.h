#pragma once
// The model of a store: entities, properties, indexes and to-many relations, each named by an id
// and a uid, plus the last ids that keep a retired id from being given out again. The model is
// recorded inside the store so that a store is never opened with a model that does not fit it.
#include <QtGlobal>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace objectstore {

using Id = qint64;

struct IdUid {
  quint32 id = 0;
  quint64 uid = 0;
  bool operator==(const IdUid&) const = default;
};

// Property type codes as they are recorded in the model.
enum class PropertyType : quint8 {
  Bool = 1,
  Long = 6,
  String = 9,
  Date = 10,
  Relation = 11,
  LongVector = 27,
};

namespace PropertyFlags {
enum : quint32 {
  Id = 1,
  Indexed = 8,
  IdSelfAssignable = 128,
  IndexPartialSkipZero = 512,
  IndexHash = 2048,
};
}  // namespace PropertyFlags

struct ModelProperty {
  IdUid id;
  std::string name;
  PropertyType type = PropertyType::Long;
  quint32 flags = 0;
  IdUid indexId;               // {0, 0} when the property has no index
  std::string relationTarget;  // Relation properties: the target entity's name
  std::string relationField;   // Relation properties: the to-one field the property backs

  int slot() const { return int(id.id) - 1; }
  bool hasIndex() const { return indexId.id != 0; }
};

struct ModelRelation {
  IdUid id;
  std::string name;
  IdUid targetId;
};

struct ModelEntity {
  IdUid id;
  std::string name;
  quint32 flags = 0;
  IdUid lastPropertyId;
  std::vector<ModelProperty> properties;  // ascending property id
  std::vector<ModelRelation> relations;

  const ModelProperty& idProperty() const;
  const ModelProperty* property(quint32 propertyId) const;
  const ModelProperty* property(const std::string& name) const;
};

struct ModelInfo {
  const std::vector<ModelEntity>* entities = nullptr;  // ascending entity id
  IdUid lastEntityId;
  IdUid lastIndexId;
  IdUid lastRelationId;
};

// Every failure of the store: opening, a model that does not fit, a damaged record, a write
// outside a write transaction.
class StoreError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An argument the store refuses, such as an id that a read-only id field cannot take.
// The store's files are there but cannot be read as a store: not a store at all, cut short, or
// with a recorded model that no longer parses.
class StoreDamagedError : public StoreError {
public:
  using StoreError::StoreError;
};

class ArgumentError : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// A record that fails verification or decoding.
class RecordError : public StoreError {
public:
  using StoreError::StoreError;
};

// An operation that needs a value an optional field does not hold.
class NullValueError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

}  // namespace objectstore
