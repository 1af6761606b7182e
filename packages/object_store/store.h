#pragma once
// A store: one LMDB environment in its own directory, holding one table of records per entity,
// one table per index, the links of the to-many relations, the id sequences and the model the
// store was made with. Reads and writes run in transactions; a write transaction that ends with
// an exception commits nothing. Watchers of an entity hear of every commit that touched it.
#include "common/stream.h"
#include "object_store/binding.h"
#include "object_store/record.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace objectstore {

template <class T>
class Box;

enum class TxMode { Read, Write };

class Store : public std::enable_shared_from_this<Store> {
public:
  // Opens (creating when needed) the store in `directory` with `model`. Fails with StoreError
  // when the directory cannot be made or opened, when the model does not fit the store's recorded
  // model, when the process already has a store open in that directory, or (ArgumentError) when
  // the application-group identifier is empty or longer than 19 characters.
  // A damaged store fails with StoreDamagedError.
  static std::shared_ptr<Store> open(ModelDefinition model, const QString& directory,
                                     const QString& applicationGroup);
  // As open, but a damaged store is never the end: its folder is moved aside (kept beside it as
  // "<directory>.damaged-<UTC time>", never deleted), a log line says so, and a fresh store is
  // opened in its place. Every other failure is open's.
  static std::shared_ptr<Store> openReplacingDamaged(const ModelDefinition& model,
                                                     const QString& directory,
                                                     const QString& applicationGroup);
  // Whether `applicationGroup` is an identifier a store accepts: 1 to 19 characters (20 with a
  // closing "/").
  static bool isUsableApplicationGroup(const QString& applicationGroup);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const ModelDefinition& model() const { return model_; }
  const QString& directory() const { return directory_; }
  const ModelEntity& entity(quint32 entityId) const;
  const ModelEntity* entityByName(const std::string& name) const;

  template <class T>
  Box<T> box();

  // Runs `fn` inside a transaction of this store and returns its result. A transaction already
  // running on this thread is joined; a write inside a read transaction is refused.
  template <class F>
  auto runInTransaction(TxMode mode, F&& fn) -> std::invoke_result_t<F> {
    TxScope scope(*this, mode);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
      fn();
      scope.commit();
    } else {
      auto result = fn();
      scope.commit();
      return result;
    }
  }

  // Calls `onChange` on the thread of the event loop after every commit that touched the entity.
  [[nodiscard]] Subscription observe(quint32 entityId, std::function<void()> onChange);

  // ---- Raw operations for boxes, queries and relations; all need a running transaction. ----
  std::optional<std::span<const quint8>> rawGet(quint32 entityId, Id id);
  // Writes a record; keeps the indexes and the touched-entity list right.
  void rawPut(const ModelEntity& entity, Id id, std::span<const quint8> record);
  bool rawRemove(const ModelEntity& entity, Id id);
  quint64 rawCount(quint32 entityId);
  // Visits every record in ascending id until `visit` returns false.
  void rawForEach(quint32 entityId, const std::function<bool(Id, std::span<const quint8>)>& visit);
  std::vector<Id> rawAllIds(quint32 entityId);
  // Ids stored under one key of a property's index, ascending.
  std::vector<Id> indexLookup(const ModelProperty& property, quint64 key);
  Id nextId(quint32 entityId);
  Id lastId(quint32 entityId);
  void raiseLastId(quint32 entityId, Id id);
  std::vector<Id> rawLinks(RelationKey key);
  void rawSetLinks(RelationKey key, const std::vector<Id>& targets);
  void rawRemoveLinks(RelationKey key);
  bool inWriteTransaction() const;
  flatbuffers::FlatBufferBuilder& builder();

  struct TxState;
  struct Impl;

private:
  class TxScope {
  public:
    TxScope(Store& store, TxMode mode);
    ~TxScope();
    void commit();

  private:
    Store& store_;
    TxState* state_ = nullptr;
    bool owner_ = false;
    bool done_ = false;
  };

  Store(ModelDefinition model, QString directory);
  TxState& tx(bool write = false);
  void notify(const std::vector<quint32>& entityIds);

  ModelDefinition model_;
  QString directory_;
  std::unique_ptr<Impl> impl_;
};

// The directory in which the stores of this application lie (the platform's application
// data directory), and a store directory under it.
QString documentsDirectory();
QString storeDirectory(const QString& name);

// The model exactly as a store records it in its files, and checks it against on every open.
std::string recordedModel(const ModelInfo& info);

}  // namespace objectstore
