/*
 * Turns objects into stored records and back, and runs queries over those records, through the
 * EntityBinding of their class. Box and Query share ownership of the store and do their reads and
 * writes inside its transactions; the asynchronous forms copy the box or query into a job and run
 * the same synchronous method there. A put goes through putInTx, which also stores new relation
 * targets by calling the target box's putInTx in the same transaction. The relation fields hold
 * the store weakly and load their targets on first use.
 */
#pragma once
// Boxes and queries: typed access to the objects of one entity in a store.
#include "object_store/query.h"
#include "object_store/relations.h"
#include "object_store/store.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace objectstore {

// Runs `fn` on a worker thread of the store and resumes the caller on its own thread with the
// result (or the exception).
template <class R>
QCoro::Task<R> runOnWorker(std::function<R()> fn) {
  // QPromise can't be copied, so a shared pointer lets the job be copied and keeps the promise
  // alive until the job has run, even if the waiting coroutine is gone.
  auto promise = std::make_shared<QPromise<R>>();
  QFuture<R> future = promise->future();
  promise->start();
  // The pool is the process-wide one: other long jobs in it delay store work, and several store
  // jobs may run at the same time.
  QThreadPool::globalInstance()->start([promise, fn = std::move(fn)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
      } else {
        promise->addResult(fn());
      }
    } catch (...) {
      promise->setException(std::current_exception());
    }
    // Needed after a result and after an exception alike; without it the awaiting caller would not
    // resume.
    promise->finish();
  });
  if constexpr (std::is_void_v<R>) {
    co_await future;  // rethrows a stored exception
  } else {
    co_return co_await future;
  }
}

// Opens a store of the given model on a worker thread, a damaged one replaced by a fresh one (see
// Store::openReplacingDamaged): what every schema's openStore does.
inline QCoro::Task<std::shared_ptr<Store>> openStoreOnWorker(std::function<ModelDefinition()> model,
                                                             QString directory,
                                                             QString applicationGroup) {
  // The model is built inside the job too, so `model` runs on the worker thread and must not rely
  // on the caller's.
  return runOnWorker<std::shared_ptr<Store>>([model = std::move(model),
                                              directory = std::move(directory),
                                              applicationGroup = std::move(applicationGroup)] {
    return Store::openReplacingDamaged(model(), directory, applicationGroup);
  });
}

enum class Order { Ascending, Descending };

template <class T>
class Query {
public:
  Query(std::shared_ptr<Store> store, const EntityBinding<T>* binding,
        std::optional<Condition> condition)
      : store_(std::move(store)), binding_(binding), condition_(std::move(condition)) {
    // A condition of another entity would read its property's slot in records laid out by a
    // different model entry, so it is refused before any record is read.
    if (condition_ && condition_->entityId() != binding_->model->id.id)
      throw ArgumentError("The condition is not one of entity " + binding_->model->name);
  }

  // Orders the results by an integer property (absent values count as 0); ties by id.
  Query& order(const QueryIntegerProperty<T>& property, Order order = Order::Ascending) {
    // Only the address is kept: the model property must outlive this query and every copy made by
    // findAsync() or watch().
    orderBy_ = &property.property();
    order_ = order;
    return *this;
  }

  std::vector<Id> findIds() const {
    return store_->runInTransaction(TxMode::Read, [&] {
      std::vector<Id> ids;
      visit([&](Id id, const RecordView&) { ids.push_back(id); });
      return ids;
    });
  }
  std::vector<T> find() const {
    return store_->runInTransaction(TxMode::Read, [&] {
      std::vector<T> out;
      visit([&](Id id, const RecordView&) { out.push_back(readById(id)); });
      return out;
    });
  }
  std::optional<T> findFirst() const {
    return store_->runInTransaction(TxMode::Read, [&]() -> std::optional<T> {
      // Finds all matching ids, as the order may put the last one visited first, but builds only
      // one object.
      const auto ids = findIds();
      if (ids.empty()) return std::nullopt;
      return readById(ids.front());
    });
  }
  std::size_t count() const { return findIds().size(); }
  // Removes every match; gives how many.
  std::size_t remove() const {
    return store_->runInTransaction(TxMode::Write, [&] {
      // The ids are gathered before the first removal, so that no record is removed while the scan
      // is still walking over them.
      auto ids = findIds();
      for (Id id : ids) store_->rawRemove(*binding_->model, id);
      return ids.size();
    });
  }
  QCoro::Task<std::vector<T>> findAsync() const {
    // The job owns a copy, and through it a share of the store, so the query may be a temporary
    // that ends before the job does.
    Query copy = *this;
    return runOnWorker<std::vector<T>>([copy] { return copy.find(); });
  }

  // Calls `onResult` with the query's result once at once (on a later turn of the event loop)
  // and again after every commit that touched the entity.
  [[nodiscard]] Subscription watch(std::function<void(const std::vector<T>&)> onResult) const {
    Query copy = *this;
    auto run = [copy, onResult] { onResult(copy.find()); };
    // Observed before the first run is queued: a commit falling between the two is still reported.
    auto sub = store_->observe(binding_->model->id.id, run);
    auto alive = std::make_shared<bool>(true);
    if (!QCoreApplication::instance()) throw StoreError("Watching a query needs an event loop");
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, run] {
          // Cancelling before the event loop gets here drops the first result; later results are
          // stopped by cancelling the inner subscription.
          if (*alive) run();
        },
        Qt::QueuedConnection);
    auto shared = std::make_shared<Subscription>(std::move(sub));
    return Subscription([alive, shared] {
      *alive = false;
      shared->cancel();
    });
  }

private:
  T readById(Id id) const {
    auto bytes = store_->rawGet(binding_->model->id.id, id);
    if (!bytes) throw StoreError("Record vanished during a query");
    return binding_->readRecord(store_.get(), *bytes);
  }

  // Calls onMatch for every record that meets the condition. It opens no transaction itself, so
  // callers must hold one for the whole visit. Without an order, matches are passed on as they are
  // met; with one, their keys and ids are collected first and passed on after sorting.
  template <class F>
  void visit(F&& onMatch) const {
    const auto& entity = *binding_->model;
    std::vector<std::pair<qint64, Id>> ordered;
    auto consider = [&](Id id, std::span<const quint8> bytes) {
      const auto view = RecordView::open(entity, bytes);
      if (condition_ && !condition_->matches(view)) return;
      if (orderBy_)
        ordered.emplace_back(view.readLong(orderBy_->slot()), id);
      else
        onMatch(id, view);
    };
    // No value means the condition can't narrow the search and every record is scanned; an empty
    // list means there is nothing to look at. Candidates still go through the condition in
    // consider(), and an id without a record is skipped.
    std::optional<std::vector<Id>> candidates;
    if (condition_) candidates = condition_->candidates(*store_);
    if (candidates) {
      for (Id id : *candidates)
        if (auto bytes = store_->rawGet(entity.id.id, id)) consider(id, *bytes);
    } else {
      store_->rawForEach(entity.id.id, [&](Id id, std::span<const quint8> bytes) {
        consider(id, bytes);
        return true;
      });
    }
    if (orderBy_) {
      // The stable sort keeps equal keys in the order they were visited, in both directions: keys
      // 5, 7, 5 for ids 1, 2, 3 come out descending as 2, 1, 3.
      std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
        return order_ == Order::Ascending ? a.first < b.first : a.first > b.first;
      });
      for (const auto& [key, id] : ordered) {
        // Only key and id were kept, so the record is read again; it is still there because the
        // caller's transaction is still open.
        auto bytes = store_->rawGet(entity.id.id, id);
        onMatch(id, RecordView::open(entity, *bytes));
      }
    }
  }

  std::shared_ptr<Store> store_;
  const EntityBinding<T>* binding_;
  std::optional<Condition> condition_;
  const ModelProperty* orderBy_ = nullptr;
  Order order_ = Order::Ascending;
};

template <class T>
class Box {
public:
  Box(std::shared_ptr<Store> store, const EntityBinding<T>* binding)
      : store_(std::move(store)), binding_(binding) {}

  const ModelEntity& entity() const { return *binding_->model; }

  // Stores the object and gives its id; an object put with id 0 (or none) carries its new id.
  Id put(T& object) {
    return store_->runInTransaction(TxMode::Write, [&] { return putInTx(object); });
  }
  std::vector<Id> putMany(std::vector<T>& objects) {
    // One transaction spans the batch, so an object that can't be stored fails the put of all of
    // them.
    return store_->runInTransaction(TxMode::Write, [&] {
      std::vector<Id> ids;
      ids.reserve(objects.size());
      for (auto& o : objects) ids.push_back(putInTx(o));
      return ids;
    });
  }
  std::optional<T> get(Id id) {
    return store_->runInTransaction(TxMode::Read, [&]() -> std::optional<T> {
      auto bytes = store_->rawGet(entity().id.id, id);
      if (!bytes) return std::nullopt;
      return binding_->readRecord(store_.get(), *bytes);
    });
  }
  std::vector<std::optional<T>> getMany(const std::vector<Id>& ids) {
    return store_->runInTransaction(TxMode::Read, [&] {
      // The result lines up with `ids` by index: for {1, 9} with only 1 stored it is the object,
      // then std::nullopt.
      std::vector<std::optional<T>> out;
      out.reserve(ids.size());
      for (Id id : ids) {
        auto bytes = store_->rawGet(entity().id.id, id);
        out.push_back(bytes ? std::optional<T>(binding_->readRecord(store_.get(), *bytes))
                            : std::nullopt);
      }
      return out;
    });
  }
  std::vector<T> getAll() {
    return store_->runInTransaction(TxMode::Read, [&] {
      std::vector<T> out;
      store_->rawForEach(entity().id.id, [&](Id, std::span<const quint8> bytes) {
        out.push_back(binding_->readRecord(store_.get(), bytes));
        return true;
      });
      return out;
    });
  }
  bool contains(Id id) {
    return store_->runInTransaction(TxMode::Read,
                                    [&] { return store_->rawGet(entity().id.id, id).has_value(); });
  }
  std::size_t count() {
    return store_->runInTransaction(TxMode::Read,
                                    [&] { return std::size_t(store_->rawCount(entity().id.id)); });
  }
  bool remove(Id id) {
    return store_->runInTransaction(TxMode::Write, [&] { return store_->rawRemove(entity(), id); });
  }
  std::size_t removeMany(const std::vector<Id>& ids) {
    return store_->runInTransaction(TxMode::Write, [&] {
      std::size_t n = 0;
      for (Id id : ids) n += store_->rawRemove(entity(), id) ? 1 : 0;
      return n;
    });
  }
  std::size_t removeAll() {
    return store_->runInTransaction(TxMode::Write, [&] {
      auto ids = store_->rawAllIds(entity().id.id);
      for (Id id : ids) store_->rawRemove(entity(), id);
      return ids.size();
    });
  }

  Query<T> query(std::optional<Condition> condition = std::nullopt) {
    return Query<T>(store_, binding_, std::move(condition));
  }

  // Asynchronous forms: the work runs on a worker thread of the store.
  QCoro::Task<Id> putAsync(T object) {
    // The job stores its own copy, so the caller's object does not receive a new id; it is given
    // only by the task's result. The same holds for putManyAsync().
    Box self = *this;
    return runOnWorker<Id>([self, object]() mutable { return self.put(object); });
  }
  QCoro::Task<std::vector<Id>> putManyAsync(std::vector<T> objects) {
    Box self = *this;
    return runOnWorker<std::vector<Id>>(
        [self, objects]() mutable { return self.putMany(objects); });
  }
  QCoro::Task<std::optional<T>> getAsync(Id id) {
    Box self = *this;
    return runOnWorker<std::optional<T>>([self, id]() mutable { return self.get(id); });
  }
  QCoro::Task<std::vector<T>> getAllAsync() {
    Box self = *this;
    return runOnWorker<std::vector<T>>([self]() mutable { return self.getAll(); });
  }
  QCoro::Task<std::size_t> removeAllAsync() {
    Box self = *this;
    return runOnWorker<std::size_t>([self]() mutable { return self.removeAll(); });
  }

  // One put inside the running write transaction.
  Id putInTx(T& object) {
    const auto& model = entity();
    const auto& idProp = model.idProperty();
    bool reserved = false;
    auto toOnes = binding_->toOneLinks(object);
    // An object with to-one relations gets its id before its targets are stored, and the targets
    // are stored before the record is written, because the record holds their ids.
    if (!toOnes.empty()) {
      const Id current = binding_->readId(object).value_or(0);
      if (current == 0) {
        const Id fresh = store_->nextId(model.id.id);
        binding_->assignId(object, fresh);
        reserved = true;
      }
      for (auto* link : toOnes) link->storeTargetIfNew(*store_);
    }
    // Nested puts of relation targets use the store's builder as well. The to-one targets must
    // therefore be finished before Clear(), and the to-many targets must wait until rawPut() has
    // taken this record.
    auto& fbb = store_->builder();
    fbb.Clear();
    const Id written = binding_->writeRecord(object, fbb);
    Id id = written;
    if (written == 0) {
      id = store_->nextId(model.id.id);
      // The record carries the id it was written with: put the new id into its slot.
      const auto bytes = std::span<quint8>(fbb.GetBufferPointer(), fbb.GetSize());
      const auto view = RecordView::trusted(bytes);
      // A position of 0 means the record has no field in that slot, so there is no place to put
      // the new id.
      const size_t at = view.absolutePosition(idProp.slot());
      if (!at) throw StoreError("Record of " + model.name + " lacks its id");
      std::memcpy(bytes.data() + at, &id, sizeof id);
    } else if (written < 0) {
      throw ArgumentError("Id of " + model.name +
                          " must not be negative: " + std::to_string(written));
    } else if (!reserved && !store_->rawGet(model.id.id, written)) {
      const Id last = store_->lastId(model.id.id);
      if (!(idProp.flags & PropertyFlags::IdSelfAssignable) && written > last)
        throw ArgumentError(
            "ID is higher or equal to internal ID sequence: " + std::to_string(written) + " (vs. " +
            std::to_string(last + 1) + "). Use ID 0 (zero) to insert new entities.");
      store_->raiseLastId(model.id.id, written);
    }
    store_->rawPut(model, id, {fbb.GetBufferPointer(), fbb.GetSize()});
    if (written == 0) binding_->assignId(object, id);  // may refuse: the transaction then fails
    // Runs after the id is settled, since each relation key contains the owner's id. Relations
    // without changes keep their links as they are.
    for (auto& [key, relation] : binding_->toManyLinks(object))
      if (relation->hasChanges()) relation->applyChanges(*store_, key);
    return id;
  }

private:
  std::shared_ptr<Store> store_;
  const EntityBinding<T>* binding_;
};

template <class T>
Box<T> Store::box() {
  const auto* binding = model_.find<T>();
  if (!binding) throw StoreError("The store's model does not bind this entity class");
  // Needs a store owned by a shared_ptr; shared_from_this() throws otherwise.
  return Box<T>(shared_from_this(), binding);
}

// ---- relation fields ----

template <class U>
Id ToOne<U>::targetId() const {
  // Once loaded, the target object itself is asked, as its id may have changed since; before that
  // the remembered id is enough. With the store gone there is no binding to read the object, so
  // the remembered id is given.
  if (state_->loaded) {
    if (!state_->target) return 0;
    auto store = state_->store.lock();
    if (!store) return state_->targetId;
    const auto* binding = store->model().template find<U>();
    return binding ? binding->readId(*state_->target).value_or(0) : 0;
  }
  return state_->targetId;
}

template <class U>
std::optional<U> ToOne<U>::target() const {
  if (!state_->loaded) {
    // Loading happens once: later changes to the target's record in the store don't show in this
    // field.
    state_->loaded = true;
    if (state_->targetId != 0) {
      auto store = state_->store.lock();
      if (!store) throw StoreError("The relation is not bound to an open store");
      state_->target = store->template box<U>().get(state_->targetId);
    }
  }
  return state_->target;
}

template <class U>
void ToOne<U>::storeTargetIfNew(Store& store) {
  // A target that was not loaded is known only by its id, so there is nothing to put.
  if (!state_->loaded || !state_->target) return;
  auto box = store.template box<U>();
  const auto* binding = store.model().template find<U>();
  const Id id = binding->readId(*state_->target).value_or(0);
  // A target already stored is left alone, so edits made to it through this relation are not
  // written by the owner's put.
  if (id == 0 || !store.rawGet(binding->model->id.id, id)) box.putInTx(*state_->target);
  state_->store = store.weak_from_this();
  // Read again because putInTx() may just have given the target its id.
  state_->targetId = binding->readId(*state_->target).value_or(0);
}

template <class U>
void ToMany<U>::load() const {
  if (state_->loaded) return;
  state_->loaded = true;
  // Without a key the object was never bound to a store, and its items are just those added in
  // memory.
  if (!state_->key) return;
  auto store = state_->store.lock();
  if (!store) throw StoreError("The relation is not bound to an open store");
  auto box = store->template box<U>();
  store->runInTransaction(TxMode::Read, [&] {
    // A link whose target no longer exists is passed over, so there can be fewer items than links.
    for (Id id : store->rawLinks(*state_->key))
      if (auto target = box.get(id)) state_->items.push_back(std::move(*target));
  });
}

template <class U>
const std::vector<U>& ToMany<U>::items() const {
  load();
  return state_->items;
}

template <class U>
void ToMany<U>::applyChanges(Store& store, RelationKey key) {
  auto box = store.template box<U>();
  const auto* binding = store.model().template find<U>();
  std::vector<Id> ids;
  for (auto& target : state_->items) {
    Id id = binding->readId(target).value_or(0);
    // Only targets missing from the store are put. Two new copies with id 0 are two puts and get
    // two ids.
    if (id == 0 || !store.rawGet(binding->model->id.id, id)) id = box.putInTx(target);
    ids.push_back(id);
  }
  // Links are written in id order, each target once: 7, 3, 7 becomes 3, 7. The items in memory
  // keep their own order and duplicates.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  store.rawSetLinks(key, ids);
  state_->store = store.weak_from_this();
  state_->key = key;
  state_->changed = false;
}

}  // namespace objectstore
