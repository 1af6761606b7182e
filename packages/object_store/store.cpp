/*
 * Keeps objects in one LMDB environment: a record table per entity id, a table per index id, one
 * table of relation links, and a meta table for the recorded model and the id counters. open()
 * claims the path, checks the file and the model, and fills the table handles that later calls
 * use. Data calls need a TxScope on the same thread; they find its transaction through tx(), which
 * throws when there is none. The outermost commit() writes the id counters along with the data and
 * then queues the observers of the touched entities on the application's thread.
 */
#include "object_store/store.h"

#include "common/logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

#include <lmdb.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

namespace objectstore {

namespace {

// This is 2 GiB. LMDB refuses a write that would outgrow the map, and check() turns that into a
// StoreError.
constexpr size_t kMapSize = size_t(1) << 31;  // address space reserved for the data file
// Each entity and each index takes one named table, besides "meta" and "links", so a model can
// have up to 254 of them together.
constexpr unsigned kMaxDbs = 256;

[[noreturn]] void throwLmdb(const char* what, int rc) {
  throw StoreError(std::string(what) + ": " + mdb_strerror(rc));
}

void check(int rc, const char* what) {
  if (rc != MDB_SUCCESS) throwLmdb(what, rc);
}

// Wraps the memory without copying it, so the data must live until the LMDB call is done. The
// const_cast is needed because MDB_val serves for input and output alike.
MDB_val val(const void* data, size_t size) { return MDB_val{size, const_cast<void*>(data)}; }

// Never destroyed: a store held by another static object (the application's container) closes
// during exit, after function-local statics of this file may already be gone.
std::mutex& openPathsMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::set<QString>& openPaths() {
  static auto* paths = new std::set<QString>;
  return *paths;
}

// The model as recorded in the store.
nlohmann::json modelToJson(const ModelInfo& info) {
  // Ids are written as [id, uid] pairs, the form idUidOf() reads. A key that checkModelFits()
  // looks up must keep its name: a missing one raises a JSON exception, which open() reports as a
  // damaged store.
  auto idUid = [](const IdUid& v) { return nlohmann::json::array({v.id, v.uid}); };
  nlohmann::json entities = nlohmann::json::array();
  for (const auto& e : *info.entities) {
    nlohmann::json props = nlohmann::json::array();
    for (const auto& p : e.properties)
      props.push_back({{"id", idUid(p.id)},
                       {"name", p.name},
                       {"type", int(p.type)},
                       {"flags", p.flags},
                       {"index", idUid(p.indexId)}});
    nlohmann::json rels = nlohmann::json::array();
    for (const auto& r : e.relations)
      rels.push_back({{"id", idUid(r.id)}, {"name", r.name}, {"target", idUid(r.targetId)}});
    entities.push_back({{"id", idUid(e.id)},
                        {"name", e.name},
                        {"lastPropertyId", idUid(e.lastPropertyId)},
                        {"properties", props},
                        {"relations", rels}});
  }
  return {{"entities", entities},
          {"lastEntityId", idUid(info.lastEntityId)},
          {"lastIndexId", idUid(info.lastIndexId)},
          {"lastRelationId", idUid(info.lastRelationId)}};
}

IdUid idUidOf(const nlohmann::json& j) { return {j.at(0).get<quint32>(), j.at(1).get<quint64>()}; }

// Checks that `model` may open a store that was made with `stored`: every element keeps its id
// and type under its uid, and no new element takes an id the store has given out before.
void checkModelFits(const nlohmann::json& stored, const ModelInfo& model) {
  auto fail = [](const std::string& why) {
    throw StoreError("The model does not fit the store: " + why);
  };
  const IdUid storedLastEntity = idUidOf(stored.at("lastEntityId"));
  const IdUid storedLastIndex = idUidOf(stored.at("lastIndexId"));
  const IdUid storedLastRelation = idUidOf(stored.at("lastRelationId"));
  // An equal last id passes, as with an unchanged model. A lower one would forget ids that were
  // already given out.
  if (model.lastEntityId.id < storedLastEntity.id) fail("last entity id went back");
  if (model.lastIndexId.id < storedLastIndex.id) fail("last index id went back");
  if (model.lastRelationId.id < storedLastRelation.id) fail("last relation id went back");

  std::map<quint64, const nlohmann::json*> storedEntities;
  std::map<quint32, quint64> storedEntityIds;
  std::map<quint64, quint32> storedIndexes;                        // uid -> id
  std::map<quint64, std::pair<quint32, quint64>> storedRelations;  // uid -> id, target uid
  for (const auto& e : stored.at("entities")) {
    const auto id = idUidOf(e.at("id"));
    storedEntities[id.uid] = &e;
    storedEntityIds[id.id] = id.uid;
    for (const auto& p : e.at("properties")) {
      const auto index = idUidOf(p.at("index"));
      // Index id 0 means that the property has no index.
      if (index.id) storedIndexes[index.uid] = index.id;
    }
    for (const auto& r : e.at("relations"))
      storedRelations[idUidOf(r.at("id")).uid] = {idUidOf(r.at("id")).id,
                                                  idUidOf(r.at("target")).uid};
  }
  // Elements are recognised by uid alone. A renamed entity or property therefore still fits, and a
  // stored one that the model no longer lists is not looked at.
  for (const auto& e : *model.entities) {
    auto it = storedEntities.find(e.id.uid);
    if (it == storedEntities.end()) {
      // An entity with an unknown uid needs a fresh id. If the store has entities 1 and 4 and a
      // last id of 5, a new entity fails here with id 4, fails below as retired with id 3, and
      // passes with id 6.
      if (storedEntityIds.contains(e.id.id))
        fail("entity " + e.name + " takes id " + std::to_string(e.id.id) +
             ", which belongs to another entity of the store");
      if (e.id.id <= storedLastEntity.id)
        fail("entity " + e.name + " takes the retired entity id " + std::to_string(e.id.id));
      continue;
    }
    const auto& se = *it->second;
    if (idUidOf(se.at("id")).id != e.id.id) fail("entity " + e.name + " changed its id");
    const IdUid storedLastProperty = idUidOf(se.at("lastPropertyId"));
    if (e.lastPropertyId.id < storedLastProperty.id)
      fail("last property id of " + e.name + " went back");
    std::map<quint64, std::pair<quint32, int>> storedProps;
    std::set<quint32> storedPropIds;
    for (const auto& p : se.at("properties")) {
      storedProps[idUidOf(p.at("id")).uid] = {idUidOf(p.at("id")).id, p.at("type").get<int>()};
      storedPropIds.insert(idUidOf(p.at("id")).id);
    }
    for (const auto& p : e.properties) {
      auto sp = storedProps.find(p.id.uid);
      if (sp == storedProps.end()) {
        // Ids up to the stored last one count as used even when their property is gone, because
        // old records may still hold a value in that slot.
        if (p.id.id <= storedLastProperty.id)
          fail("property " + e.name + "." + p.name + " takes the used property id " +
               std::to_string(p.id.id));
        continue;
      }
      if (sp->second.first != p.id.id)
        fail("property " + e.name + "." + p.name + " changed its id");
      // Existing records keep their bytes, so under another type the same slot would be read
      // wrongly.
      if (sp->second.second != int(p.type))
        fail("property " + e.name + "." + p.name + " changed its type");
    }
    for (const auto& p : e.properties) {
      if (!p.indexId.id) continue;
      auto si = storedIndexes.find(p.indexId.uid);
      // A known index must keep its id, and a new one must lie above the last id given out: with a
      // last id of 7, a new index fails with 7 and goes on with 8. It then passes only if its
      // property is new too, since no stored row has a value for that property.
      if (si != storedIndexes.end() ? si->second != p.indexId.id
                                    : p.indexId.id <= storedLastIndex.id)
        fail("index of " + e.name + "." + p.name + " does not keep its id");
      // A new index starts empty: on a property the store already holds, the rows written before
      // would be missing from it, and equality queries would silently leave them out. Such an
      // index needs a rebuild of its rows, which this store does not do.
      if (si == storedIndexes.end() && storedProps.contains(p.id.uid))
        fail("property " + e.name + "." + p.name +
             " gained an index its existing rows are not in (the index needs a rebuild)");
    }
    for (const auto& r : e.relations) {
      auto sr = storedRelations.find(r.id.uid);
      // The target is compared as well, because a link holds only the bare target id and would
      // otherwise point into another entity's records.
      if (sr != storedRelations.end()
              ? (sr->second.first != r.id.id || sr->second.second != r.targetId.uid)
              : r.id.id <= storedLastRelation.id)
        fail("relation " + e.name + "." + r.name + " does not keep its id or target");
    }
  }
}

}  // namespace

// The state of one LMDB transaction, shared by all nested scopes of the same store and thread. The
// scope that began it owns and deletes it.
struct Store::TxState {
  MDB_txn* txn = nullptr;
  bool write = false;
  // Entities with a record written or removed; commit() notifies their observers.
  std::set<quint32> touched;
  std::unordered_map<quint32, quint64> sequences;  // entity id -> last id, written at commit
};

// The LMDB handles and the observers of one store. The tables' handles and the maps that hold them
// are filled in open() and only read afterwards.
struct Store::Impl {
  MDB_env* env = nullptr;
  MDB_dbi meta = 0;
  MDB_dbi links = 0;
  std::unordered_map<quint32, MDB_dbi> entities;  // entity id -> records
  std::unordered_map<quint32, MDB_dbi> indexes;   // index id -> index
  // These point into the entity list of the model, which must neither move nor change while the
  // store is open.
  std::unordered_map<quint32, const ModelEntity*> entityById;
  // Empty until open() has claimed the path; the destructor uses it to release the claim.
  QString registeredPath;

  // Guards nextObserver and observers. It is not held while a callback runs.
  std::mutex observersMutex;
  quint64 nextObserver = 1;
  // Tokens rise with each subscription and the map is ordered by them, so callbacks run in the
  // order they were subscribed.
  std::map<quint64, std::pair<quint32, std::function<void()>>> observers;
};

namespace {
// Kept per thread and searched by store: a thread can have transactions on several stores at once,
// while another thread sees none of them and begins its own.
thread_local std::vector<std::pair<const Store*, Store::TxState*>> activeTransactions;

Store::TxState* activeFor(const Store* store) {
  for (auto& [s, t] : activeTransactions)
    if (s == store) return t;
  return nullptr;
}

std::string seqKey(quint32 entityId) { return "seq/" + std::to_string(entityId); }
}  // namespace

Store::Store(ModelDefinition model, QString directory)
    : model_(std::move(model)), directory_(std::move(directory)), impl_(std::make_unique<Impl>()) {}

bool Store::isUsableApplicationGroup(const QString& applicationGroup) {
  // One trailing slash is not counted: "abc/" has length 3, and "/" alone has length 0 and is
  // refused.
  const qsizetype length = applicationGroup.size() - (applicationGroup.endsWith('/') ? 1 : 0);
  return length >= 1 && length <= 19;
}

std::shared_ptr<Store> Store::openReplacingDamaged(const ModelDefinition& model,
                                                   const QString& directory,
                                                   const QString& applicationGroup) {
  // Only damage leads to a replacement. A model that does not fit, or a path already in use, is
  // passed on and leaves the directory where it is.
  try {
    return open(model, directory, applicationGroup);
  } catch (const StoreDamagedError& e) {
    // When this handler runs, the failed store has already been destroyed, which closed its files
    // and released its path. The directory can therefore be renamed and the path claimed again
    // below.
    const QString kept =
        directory + QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    if (!QDir().rename(directory, kept))
      throw StoreError(std::string(e.what()) + "; moving it aside to " + kept.toStdString() +
                       " failed");
    consoleLog(QStringLiteral("the store in %1 could not be read (%2); it was moved to %3 and a "
                              "fresh store opened")
                   .arg(directory, QString::fromUtf8(e.what()), kept));
    return open(model, directory, applicationGroup);
  }
}

std::shared_ptr<Store> Store::open(ModelDefinition model, const QString& directory,
                                   const QString& applicationGroup) {
  if (!isUsableApplicationGroup(applicationGroup))
    throw ArgumentError("Must be at least 1 and at most 19 characters long");
  if (!model.info.entities) throw StoreError("The model has no entity list");

  // The directory has to exist before the next steps, because canonicalFilePath() gives an empty
  // string for a missing path.
  QDir dir(directory);
  if (!dir.exists() && !QDir().mkpath(directory))
    throw StoreError("Cannot create the store directory " + directory.toStdString());
  const QByteArray nativePath = QFile::encodeName(QFileInfo(directory).canonicalFilePath());
  if (::chmod(nativePath.constData(), 0700) != 0)
    throw StoreError("Cannot set the mode of the store directory " + directory.toStdString());
  // The canonical path resolves links and relative parts, so two spellings of one directory meet
  // in the same claim.
  const QString canonical = QFileInfo(directory).canonicalFilePath();

  {
    std::lock_guard lock(openPathsMutex());
    // LMDB must not have the same environment open twice in one process. insert() reports false
    // when the path is already claimed.
    if (!openPaths().insert(canonical).second)
      throw StoreError("Cannot open store: another store is still open using the same path: " +
                       canonical.toStdString());
  }
  std::shared_ptr<Store> store(new Store(std::move(model), directory));
  auto& impl = *store->impl_;
  // Once this is set, a later failure destroys the store, and its destructor closes the
  // environment and releases the path.
  impl.registeredPath = canonical;
  for (const auto& e : *store->model_.info.entities) impl.entityById[e.id.id] = &e;

  check(mdb_env_create(&impl.env), "Cannot create the store environment");
  // LMDB takes the table limit only before the environment is opened, so these settings come
  // before mdb_env_open().
  check(mdb_env_set_maxdbs(impl.env, kMaxDbs), "Cannot configure the store");
  check(mdb_env_set_mapsize(impl.env, kMapSize), "Cannot configure the store");
  // MDB_NOTLS ties a reader slot to its transaction instead of to the thread, so one thread may
  // hold more than one read transaction. The files are created for the owner only.
  int rc = mdb_env_open(impl.env, nativePath.constData(), MDB_NOTLS, 0600);
  // Just these codes count as damage. Others, such as a missing permission, say nothing about the
  // content and must not cause the store to be replaced.
  if (rc == MDB_INVALID || rc == MDB_CORRUPTED || rc == MDB_VERSION_MISMATCH ||
      rc == MDB_PAGE_NOTFOUND)
    throw StoreDamagedError("Cannot open the store in " + directory.toStdString() + ": " +
                            mdb_strerror(rc));
  if (rc != MDB_SUCCESS)
    throwLmdb(("Cannot open the store in " + directory.toStdString()).c_str(), rc);

  // A data file shorter than its own last page would fault on first touch: refuse it now.
  MDB_envinfo info;
  MDB_stat stat;
  check(mdb_env_info(impl.env, &info), "Cannot read the store");
  check(mdb_env_stat(impl.env, &stat), "Cannot read the store");
  const QFileInfo dataFile(QDir(canonical).filePath(QStringLiteral("data.mdb")));
  // Page numbers start at 0, hence the added one: with last page 9 and pages of 4096 bytes the
  // file needs at least 40960 bytes.
  if (quint64(dataFile.size()) < quint64(info.me_last_pgno + 1) * stat.ms_psize)
    throw StoreDamagedError("The store file " + dataFile.filePath().toStdString() +
                            " is truncated");

  MDB_txn* txn = nullptr;
  // All tables are opened and the model recorded in one write transaction, so a failure on the way
  // leaves none of it behind. The handles become usable by other transactions once it commits.
  check(mdb_txn_begin(impl.env, nullptr, 0, &txn), "Cannot open the store");
  try {
    check(mdb_dbi_open(txn, "meta", MDB_CREATE, &impl.meta), "Cannot open the store");
    check(mdb_dbi_open(txn, "links", MDB_CREATE, &impl.links), "Cannot open the store");
    const std::string modelKey = "model";
    MDB_val key = val(modelKey.data(), modelKey.size());
    MDB_val data;
    rc = mdb_get(txn, impl.meta, &key, &data);
    if (rc == MDB_SUCCESS) {
      // With exceptions turned off, the parser returns a discarded value for broken text, which
      // the next check catches.
      nlohmann::json stored = nlohmann::json::parse(
          std::string_view(static_cast<const char*>(data.mv_data), data.mv_size), nullptr, false);
      if (stored.is_discarded() || !stored.is_object())
        throw StoreDamagedError("The store's recorded model is damaged");
      try {
        // A JSON exception means that the recorded model lacks a key or has a wrong type, which is
        // damage. A StoreError from the check means a sound record that the new model does not
        // fit, and passes through.
        checkModelFits(stored, store->model_.info);
      } catch (const nlohmann::json::exception&) {
        throw StoreDamagedError("The store's recorded model is damaged");
      }
    } else if (rc != MDB_NOTFOUND) {
      throwLmdb("Cannot read the store's model", rc);
    }
    // The model is recorded on every open, after the check, so the next open is compared with this
    // one and its raised last ids.
    const std::string text = recordedModel(store->model_.info);
    MDB_val value = val(text.data(), text.size());
    check(mdb_put(txn, impl.meta, &key, &value, 0), "Cannot record the model");
    for (const auto& e : *store->model_.info.entities) {
      // Tables are named by id, as in "e4" for a record table and "i7" for an index, so renaming
      // an entity or property leaves its data in place.
      const QByteArray name = "e" + QByteArray::number(e.id.id);
      MDB_dbi dbi;
      // MDB_INTEGERKEY sorts keys as native integers and requires a single key size, so the record
      // calls pass ids as quint64. Walking the table then gives ascending ids.
      check(mdb_dbi_open(txn, name.constData(), MDB_CREATE | MDB_INTEGERKEY, &dbi),
            "Cannot open an entity table");
      impl.entities[e.id.id] = dbi;
      for (const auto& p : e.properties) {
        if (!p.hasIndex()) continue;
        const QByteArray iname = "i" + QByteArray::number(p.indexId.id);
        MDB_dbi idbi;
        // An index maps one key to many record ids. The duplicate flags keep those ids as
        // fixed-size integers in ascending order.
        check(mdb_dbi_open(
                  txn, iname.constData(),
                  MDB_CREATE | MDB_INTEGERKEY | MDB_DUPSORT | MDB_DUPFIXED | MDB_INTEGERDUP, &idbi),
              "Cannot open an index");
        impl.indexes[p.indexId.id] = idbi;
      }
    }
    check(mdb_txn_commit(txn), "Cannot open the store");
  } catch (...) {
    mdb_txn_abort(txn);
    throw;
  }
  return store;
}

Store::~Store() {
  // The environment is closed before the path is released; otherwise another open could enter the
  // same directory while this one still has it.
  if (impl_->env) mdb_env_close(impl_->env);
  if (!impl_->registeredPath.isEmpty()) {
    std::lock_guard lock(openPathsMutex());
    openPaths().erase(impl_->registeredPath);
  }
}

const ModelEntity& Store::entity(quint32 entityId) const {
  auto it = impl_->entityById.find(entityId);
  if (it == impl_->entityById.end())
    throw StoreError("No entity with id " + std::to_string(entityId) + " in this store");
  return *it->second;
}

const ModelEntity* Store::entityByName(const std::string& name) const {
  for (const auto& e : *model_.info.entities)
    if (e.name == name) return &e;
  return nullptr;
}

// Joins the transaction this thread already has on the store, or begins one. A read scope inside a
// write transaction sees its uncommitted changes. LMDB allows one writer at a time, so beginning a
// write waits for the writer of another thread to finish.
Store::TxScope::TxScope(Store& store, TxMode mode) : store_(store) {
  if (auto* active = activeFor(&store)) {
    if (mode == TxMode::Write && !active->write)
      throw StoreError("Cannot write inside a read transaction");
    state_ = active;
    return;
  }
  state_ = new TxState;
  state_->write = mode == TxMode::Write;
  const int rc =
      mdb_txn_begin(store.impl_->env, nullptr, state_->write ? 0 : MDB_RDONLY, &state_->txn);
  if (rc != MDB_SUCCESS) {
    delete state_;
    throwLmdb("Cannot begin a transaction", rc);
  }
  // Set only after LMDB has begun the transaction, so a joined scope leaves commit, abort and
  // cleanup to the outer one.
  owner_ = true;
  activeTransactions.emplace_back(&store, state_);
}

// An owning scope that was not committed is rolled back here. It must end on the thread that began
// it, because the list of active transactions belongs to that thread.
Store::TxScope::~TxScope() {
  if (!owner_) return;
  std::erase_if(activeTransactions, [this](const auto& p) { return p.second == state_; });
  if (!done_) mdb_txn_abort(state_->txn);
  delete state_;
}

void Store::TxScope::commit() {
  // Committing an inner scope does nothing: its changes stand or fall with the outermost scope.
  if (!owner_) return;
  auto& impl = *store_.impl_;
  if (state_->write) {
    // The counters go into the same transaction as the records, so a stored record and the counter
    // behind its id cannot come apart.
    for (const auto& [entityId, last] : state_->sequences) {
      const std::string key = seqKey(entityId);
      MDB_val k = val(key.data(), key.size());
      MDB_val v = val(&last, sizeof last);
      check(mdb_put(state_->txn, impl.meta, &k, &v, 0), "Cannot write an id sequence");
    }
  }
  const int rc = mdb_txn_commit(state_->txn);
  // Set before the result is checked, because mdb_txn_commit() frees the transaction even when it
  // fails and the destructor must not abort it again.
  done_ = true;
  if (rc != MDB_SUCCESS) throwLmdb("Cannot commit the transaction", rc);
  // Comes after the commit, so that observers reading the store find the new data.
  if (state_->write && !state_->touched.empty())
    store_.notify({state_->touched.begin(), state_->touched.end()});
}

Store::TxState& Store::tx(bool write) {
  auto* state = activeFor(this);
  if (!state) throw StoreError("No transaction is running");
  if (write && !state->write) throw StoreError("Cannot write inside a read transaction");
  return *state;
}

bool Store::inWriteTransaction() const {
  auto* state = activeFor(this);
  return state && state->write;
}

flatbuffers::FlatBufferBuilder& Store::builder() {
  // One builder per thread, shared by all stores used there. It is handed out as its last user
  // left it.
  thread_local flatbuffers::FlatBufferBuilder b(1024);
  return b;
}

std::optional<std::span<const quint8>> Store::rawGet(quint32 entityId, Id id) {
  auto& t = tx();
  // Ids below 1 stand for no object and are answered without a lookup.
  if (id <= 0) return std::nullopt;
  quint64 k = quint64(id);
  MDB_val key = val(&k, sizeof k);
  MDB_val data;
  const int rc = mdb_get(t.txn, impl_->entities.at(entityId), &key, &data);
  if (rc == MDB_NOTFOUND) return std::nullopt;
  check(rc, "Cannot read a record");
  // The span points into LMDB's own memory. It is valid only until the transaction ends or writes
  // again, so data needed for longer has to be copied.
  return std::span<const quint8>(static_cast<const quint8*>(data.mv_data), data.mv_size);
}

namespace {
// The index keys of a record: for each indexed property, the key under which it is listed.
std::vector<std::pair<quint32, quint64>> indexKeys(const ModelEntity& entity,
                                                   const RecordView& view) {
  // rawPut() and rawRemove() both take their keys from here, so the entries deleted for an old
  // record are the ones that were written for it. An absent value gets no entry.
  std::vector<std::pair<quint32, quint64>> keys;
  for (const auto& p : entity.properties) {
    if (!p.hasIndex() || !view.has(p.slot())) continue;
    if (p.type == PropertyType::String) {
      // Different texts can share a hash, so an entry found under it is only a candidate.
      keys.emplace_back(p.indexId.id, textHash(view.textView(p.slot())));
    } else {
      const qint64 v = view.readLong(p.slot());
      if (v == 0 && (p.flags & PropertyFlags::IndexPartialSkipZero)) continue;
      // The cast keeps the bits, so -1 is listed under 18446744073709551615, and a lookup has to
      // convert its value in the same way.
      keys.emplace_back(p.indexId.id, quint64(v));
    }
  }
  return keys;
}
}  // namespace

// Replaces or adds a record in a fixed order: the index entries of the old record go first, then
// the record is written, then the new entries follow. With the old entries removed last, a key
// shared by both versions would be lost.
void Store::rawPut(const ModelEntity& entity, Id id, std::span<const quint8> record) {
  auto& t = tx(true);
  MDB_dbi dbi = impl_->entities.at(entity.id.id);
  quint64 k = quint64(id);
  MDB_val key = val(&k, sizeof k);
  const bool hasIndexes = std::any_of(entity.properties.begin(), entity.properties.end(),
                                      [](const ModelProperty& p) { return p.hasIndex(); });
  unsigned flags = 0;
  // An id up to the last one given out may already have a record. A higher one cannot, so without
  // indexes the lookup is skipped: with last id 10, id 10 is looked up and id 11 is appended.
  // MDB_APPEND fails if the key is not the greatest, so the counter must not fall behind the
  // stored ids.
  if (hasIndexes || k <= quint64(lastId(entity.id.id))) {
    MDB_val old;
    const int rc = mdb_get(t.txn, dbi, &key, &old);
    if (rc == MDB_SUCCESS && hasIndexes) {
      // A damaged old record cannot name its index keys; its entries are then left behind and
      // filtered out by every query, which re-checks each candidate record.
      try {
        const auto view =
            RecordView::open(entity, {static_cast<const quint8*>(old.mv_data), old.mv_size});
        // The keys are collected in full before the first delete, because a write may invalidate
        // the old record's bytes.
        for (const auto& [indexId, ikey] : indexKeys(entity, view)) {
          MDB_val ik = val(&ikey, sizeof ikey);
          MDB_val iv = val(&k, sizeof k);
          // Passing the value deletes this record's entry alone; a null value would delete every
          // id listed under the key.
          mdb_del(t.txn, impl_->indexes.at(indexId), &ik, &iv);
        }
      } catch (const RecordError&) {
      }
    }
  } else {
    flags = MDB_APPEND;  // a new highest id
  }
  MDB_val data = val(record.data(), record.size());
  check(mdb_put(t.txn, dbi, &key, &data, flags), "Cannot write a record");
  if (hasIndexes) {
    const auto view = RecordView::open(entity, record);
    for (const auto& [indexId, ikey] : indexKeys(entity, view)) {
      MDB_val ik = val(&ikey, sizeof ikey);
      MDB_val iv = val(&k, sizeof k);
      check(mdb_put(t.txn, impl_->indexes.at(indexId), &ik, &iv, 0), "Cannot write an index");
    }
  }
  t.touched.insert(entity.id.id);
}

// Returns false and changes nothing when there is no such record. Otherwise the index entries have
// to go first, since their keys are read from the record itself.
bool Store::rawRemove(const ModelEntity& entity, Id id) {
  auto& t = tx(true);
  MDB_dbi dbi = impl_->entities.at(entity.id.id);
  quint64 k = quint64(id);
  MDB_val key = val(&k, sizeof k);
  MDB_val old;
  int rc = mdb_get(t.txn, dbi, &key, &old);
  if (rc == MDB_NOTFOUND) return false;
  check(rc, "Cannot read a record");
  // A damaged record is still removed; only its index entries cannot be named and stay, as in
  // rawPut().
  try {
    const auto view =
        RecordView::open(entity, {static_cast<const quint8*>(old.mv_data), old.mv_size});
    for (const auto& [indexId, ikey] : indexKeys(entity, view)) {
      MDB_val ik = val(&ikey, sizeof ikey);
      MDB_val iv = val(&k, sizeof k);
      mdb_del(t.txn, impl_->indexes.at(indexId), &ik, &iv);
    }
  } catch (const RecordError&) {
  }
  check(mdb_del(t.txn, dbi, &key, nullptr), "Cannot remove a record");
  // Only links owned by this record go. Links of other owners to it remain, so an id from
  // rawLinks() need not have a record.
  for (const auto& r : entity.relations) rawRemoveLinks({r.id.id, id});
  t.touched.insert(entity.id.id);
  return true;
}

quint64 Store::rawCount(quint32 entityId) {
  MDB_stat st;
  check(mdb_stat(tx().txn, impl_->entities.at(entityId), &st), "Cannot count records");
  return st.ms_entries;
}

void Store::rawForEach(quint32 entityId,
                       const std::function<bool(Id, std::span<const quint8>)>& visit) {
  // Visits the records in ascending id until visit returns false. The cursor is a plain C handle,
  // so it is closed by hand on each way out, including when visit throws.
  MDB_cursor* cursor = nullptr;
  check(mdb_cursor_open(tx().txn, impl_->entities.at(entityId), &cursor), "Cannot read records");
  MDB_val key, data;
  int rc = mdb_cursor_get(cursor, &key, &data, MDB_FIRST);
  try {
    while (rc == MDB_SUCCESS) {
      quint64 k;
      std::memcpy(&k, key.mv_data, sizeof k);
      if (!visit(Id(k), {static_cast<const quint8*>(data.mv_data), data.mv_size})) break;
      rc = mdb_cursor_get(cursor, &key, &data, MDB_NEXT);
    }
  } catch (...) {
    mdb_cursor_close(cursor);
    throw;
  }
  mdb_cursor_close(cursor);
  // MDB_NOTFOUND is the normal end of the table. After an early stop rc still holds success, so
  // neither case throws.
  if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) throwLmdb("Cannot read records", rc);
}

std::vector<Id> Store::rawAllIds(quint32 entityId) {
  std::vector<Id> ids;
  rawForEach(entityId, [&](Id id, std::span<const quint8>) {
    ids.push_back(id);
    return true;
  });
  return ids;
}

std::vector<Id> Store::indexLookup(const ModelProperty& property, quint64 key) {
  std::vector<Id> ids;
  MDB_cursor* cursor = nullptr;
  check(mdb_cursor_open(tx().txn, impl_->indexes.at(property.indexId.id), &cursor),
        "Cannot read an index");
  MDB_val k = val(&key, sizeof key);
  MDB_val data;
  // MDB_SET_KEY matches the key exactly and MDB_NEXT_DUP stays within it, so an unlisted key gives
  // an empty list and the ids come out ascending.
  int rc = mdb_cursor_get(cursor, &k, &data, MDB_SET_KEY);
  while (rc == MDB_SUCCESS) {
    quint64 id;
    std::memcpy(&id, data.mv_data, sizeof id);
    ids.push_back(Id(id));
    rc = mdb_cursor_get(cursor, &k, &data, MDB_NEXT_DUP);
  }
  mdb_cursor_close(cursor);
  return ids;
}

Id Store::lastId(quint32 entityId) {
  auto& t = tx();
  // The value in the transaction comes first, because it includes ids given out but not yet
  // committed.
  if (auto it = t.sequences.find(entityId); it != t.sequences.end()) return Id(it->second);
  const std::string key = seqKey(entityId);
  MDB_val k = val(key.data(), key.size());
  MDB_val data;
  quint64 last = 0;
  const int rc = mdb_get(t.txn, impl_->meta, &k, &data);
  if (rc == MDB_SUCCESS && data.mv_size == sizeof last)
    std::memcpy(&last, data.mv_data, sizeof last);
  // Kept only in a write transaction, where commit() writes it back. With no stored counter the
  // value is 0, so the first id given out is 1.
  if (t.write) t.sequences[entityId] = last;
  return Id(last);
}

Id Store::nextId(quint32 entityId) {
  auto& t = tx(true);
  const Id next = lastId(entityId) + 1;
  // The counter reaches the store only on commit, so an aborted transaction gives its ids back.
  // Removing a record does not lower it.
  t.sequences[entityId] = quint64(next);
  return next;
}

void Store::raiseLastId(quint32 entityId, Id id) {
  auto& t = tx(true);
  // Keeps the counter ahead of ids that objects bring along: with last id 10, storing 25 makes the
  // next one 26, while 7 changes nothing.
  if (id > lastId(entityId)) t.sequences[entityId] = quint64(id);
}

namespace {
// The key of one link: four bytes of relation, eight of owner, eight of target, each with its
// highest byte first. LMDB compares these keys byte by byte, so the links of one owner lie
// together, sorted by target. With the lowest byte first, target 256 would sort before 1.
struct LinkKey {
  quint8 bytes[20];
  LinkKey(quint32 relation, quint64 owner, quint64 target) {
    for (int i = 0; i < 4; ++i) bytes[i] = quint8(relation >> (24 - 8 * i));
    for (int i = 0; i < 8; ++i) bytes[4 + i] = quint8(owner >> (56 - 8 * i));
    for (int i = 0; i < 8; ++i) bytes[12 + i] = quint8(target >> (56 - 8 * i));
  }
  quint64 target() const {
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[12 + i];
    return v;
  }
};
}  // namespace

std::vector<Id> Store::rawLinks(RelationKey rkey) {
  std::vector<Id> targets;
  MDB_cursor* cursor = nullptr;
  check(mdb_cursor_open(tx().txn, impl_->links, &cursor), "Cannot read relation links");
  LinkKey start(rkey.relationId, quint64(rkey.ownerId), 0);
  MDB_val k = val(start.bytes, sizeof start.bytes);
  MDB_val data;
  // Starts at the first key not below target 0 of this owner. The loop ends once the first 12
  // bytes, relation and owner, differ.
  int rc = mdb_cursor_get(cursor, &k, &data, MDB_SET_RANGE);
  while (rc == MDB_SUCCESS && k.mv_size == 20 && std::memcmp(k.mv_data, start.bytes, 12) == 0) {
    LinkKey found(0, 0, 0);
    std::memcpy(found.bytes, k.mv_data, 20);
    targets.push_back(Id(found.target()));
    rc = mdb_cursor_get(cursor, &k, &data, MDB_NEXT);
  }
  mdb_cursor_close(cursor);
  return targets;
}

void Store::rawRemoveLinks(RelationKey rkey) {
  auto& t = tx(true);
  // rawLinks() returns a finished list and has closed its cursor, so deleting does not disturb the
  // walk.
  for (Id target : rawLinks(rkey)) {
    LinkKey lk(rkey.relationId, quint64(rkey.ownerId), quint64(target));
    MDB_val k = val(lk.bytes, sizeof lk.bytes);
    mdb_del(t.txn, impl_->links, &k, nullptr);
  }
}

void Store::rawSetLinks(RelationKey rkey, const std::vector<Id>& targets) {
  auto& t = tx(true);
  // The new list replaces the old one entirely, and an empty list just clears it. A target is part
  // of the key, so order and repeats are not kept: 9, 4, 9 reads back as 4, 9.
  rawRemoveLinks(rkey);
  for (Id target : targets) {
    LinkKey lk(rkey.relationId, quint64(rkey.ownerId), quint64(target));
    MDB_val k = val(lk.bytes, sizeof lk.bytes);
    MDB_val v = val("", 0);
    check(mdb_put(t.txn, impl_->links, &k, &v, 0), "Cannot write a relation link");
  }
}

Subscription Store::observe(quint32 entityId, std::function<void()> onChange) {
  quint64 token;
  {
    std::lock_guard lock(impl_->observersMutex);
    token = impl_->nextObserver++;
    impl_->observers[token] = {entityId, std::move(onChange)};
  }
  // The weak pointer lets a subscription outlive its store; cancelling then does nothing.
  std::weak_ptr<Store> weak = weak_from_this();
  return Subscription([weak, token] {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->impl_->observersMutex);
      s->impl_->observers.erase(token);
    }
  });
}

void Store::notify(const std::vector<quint32>& entityIds) {
  auto* app = QCoreApplication::instance();
  // Without an application object there is no event loop to deliver the call, so the notification
  // is dropped.
  if (!app) return;
  std::weak_ptr<Store> weak = weak_from_this();
  QMetaObject::invokeMethod(
      app,
      [weak, entityIds] {
        // The queued call does not keep the store open: if the store is gone by now, nothing runs.
        // Otherwise this pointer holds it until the callbacks are done.
        auto store = weak.lock();
        if (!store) return;
        std::vector<quint64> tokens;
        {
          std::lock_guard lock(store->impl_->observersMutex);
          for (const auto& [token, entry] : store->impl_->observers)
            if (std::find(entityIds.begin(), entityIds.end(), entry.first) != entityIds.end())
              tokens.push_back(token);
        }
        // Each callback is looked up again and copied under the lock, then called without it. A
        // callback may therefore subscribe or cancel, even its own subscription, without a
        // deadlock or destroying the function it is running in.
        for (quint64 token : tokens) {
          std::function<void()> callback;
          {
            std::lock_guard lock(store->impl_->observersMutex);
            auto it = store->impl_->observers.find(token);
            if (it == store->impl_->observers.end()) continue;  // cancelled meanwhile
            callback = it->second.second;
          }
          callback();
        }
      },
      Qt::QueuedConnection);
}

QString documentsDirectory() {
  // Qt builds this path from the organisation and application names, so both must be set before
  // the first call.
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString storeDirectory(const QString& name) { return QDir(documentsDirectory()).filePath(name); }

// The JSON library sorts object keys, so equal models always give the same text.
std::string recordedModel(const ModelInfo& info) { return modelToJson(info).dump(); }

}  // namespace objectstore
