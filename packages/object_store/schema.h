#pragma once
// A store declared once. Each entity class lists its properties and relations in one table beside
// its members, the store lists its entity classes once, and the model, the bindings, openStore
// and the query handles all follow from those two declarations:
//
//   struct ThreadBox {
//     std::optional<qint64> dbId;
//     std::optional<QString> threadId;
//     TARVO_BOX(ThreadBox, 4, 6766067927226621581,
//               (dbId, 1, 5640407603937848618, objectstore::selfAssignedId),
//               (threadId, 2, 5982708444499923352))
//   };
//   TARVO_STORE_MODULE("obx-squad")        // header: schema(), _entities(), getObjectBoxModel(),
//                                          // openStore() and kStoreDirectoryName
//   TARVO_BOX_QUERIES(ThreadBox, threadId)  // header: ThreadBox_::threadId()
//   TARVO_STORE_SCHEMA((5, 8966872241110830387), (1, 8857531522648805459), (0, 0),
//                      AgentBox, ThreadBox)  // one source file: the entities in ascending id
//
// A row is (member, property id, property uid[, rule]). The property takes its member's name and
// its type from the member's type; a plain member is always written, an optional one only when it
// holds a value (see entity_def.h). The rules:
//   storeAssignedId       the id, given out by the store (flags 1);
//   selfAssignedId        the id, which the object may bring (flags 129);
//   finalSelfAssignedId   as selfAssignedId, but the object's id never changes once it is set;
//   objectstore::index(id, uid)  a hash index on a text, or on a to-one relation an index that
//                         leaves out the objects without a target.
// A ToOne<U> member is a relation property named after it with "Id" added, targeting U; it is
// always indexed. A ToMany<U> member's id and uid are the relation's and its target is U.
// An entity's last property id is its highest property's. The store's last entity, index and
// relation ids are given, not derived: they keep ids the store gave out before from coming back.
// The tables are templates on the class itself, so they are only instantiated in the one source
// file where TARVO_STORE_SCHEMA stands and where a query handle is first asked for.
#include "common/value_type.h"
#include "object_store/box.h"
#include "object_store/entity_def.h"

#include <qcoro/qcorotask.h>

#include <tuple>
#include <type_traits>

namespace objectstore {

struct IdRule {
  quint32 flags = 0;
  bool readOnly = false;
};
inline constexpr IdRule storeAssignedId{PropertyFlags::Id, false};
inline constexpr IdRule selfAssignedId{PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false};
inline constexpr IdRule finalSelfAssignedId{PropertyFlags::Id | PropertyFlags::IdSelfAssignable,
                                            true};

struct IndexRule {
  IdUid index;
};
constexpr IndexRule index(quint32 id, quint64 uid) { return {{id, uid}}; }

struct NoRule {};

template <class C, class M, class Rule>
struct BoxRow {
  const char* name;
  M C::*member;
  IdUid id;
  Rule rule;
};

template <class C, class M, class Rule = NoRule>
constexpr BoxRow<C, M, Rule> boxRow(const char* name, M C::*member, quint32 id, quint64 uid,
                                    Rule rule = {}) {
  return {name, member, {id, uid}, rule};
}

// A row of a member the class takes from a base class: the row holds it as the class's own.
template <class C, class B, class M, class Rule = NoRule>
requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>) constexpr BoxRow<C, M, Rule> boxRow(
    const char* name, M B::*member, quint32 id, quint64 uid, Rule rule = {}) {
  return {name, static_cast<M C::*>(member), {id, uid}, rule};
}

// An entity class with a TARVO_BOX table.
template <class T>
concept DeclaredBox = requires {
  T::tarvoBoxName;
  T::tarvoBoxId;
  T::template tarvoBoxRows<T>();
};

namespace detail {

template <class M>
struct RelationOf {
  static constexpr bool toOne = false;
  static constexpr bool toMany = false;
};
template <class U>
struct RelationOf<ToOne<U>> {
  static constexpr bool toOne = true;
  static constexpr bool toMany = false;
  using Target = U;
};
template <class U>
struct RelationOf<ToMany<U>> {
  static constexpr bool toOne = false;
  static constexpr bool toMany = true;
  using Target = U;
};

template <class M>
inline constexpr bool kIsText =
    std::is_same_v<M, QString> || std::is_same_v<M, std::optional<QString>>;

template <auto Member>
struct MemberOf;
template <class C, class M, M C::*Member>
struct MemberOf<Member> {
  using Class = C;
  using Type = M;
};

template <class T, class M, class Rule>
void addRow(EntityDef<T>& def, const BoxRow<T, M, Rule>& row) {
  if constexpr (std::is_same_v<Rule, IdRule>) {
    def.id(row.id, row.name, row.member, row.rule.flags, row.rule.readOnly);
  } else if constexpr (RelationOf<M>::toOne) {
    static_assert(std::is_same_v<Rule, IndexRule>, "a to-one relation names its index");
    using Target = typename RelationOf<M>::Target;
    def.toOne(row.id, std::string(row.name) + "Id", row.member, Target::tarvoBoxName, row.name,
              PropertyFlags::Indexed | PropertyFlags::IndexPartialSkipZero, row.rule.index);
  } else if constexpr (RelationOf<M>::toMany) {
    static_assert(std::is_same_v<Rule, NoRule>, "a to-many relation takes no rule");
    def.toMany(row.id, row.name, row.member, RelationOf<M>::Target::tarvoBoxId);
  } else if constexpr (std::is_same_v<Rule, IndexRule>) {
    static_assert(kIsText<M>, "only texts and to-one relations are indexed");
    def.property(row.id, row.name, row.member, PropertyFlags::IndexHash, row.rule.index);
  } else {
    def.property(row.id, row.name, row.member);
  }
}

template <class T, class M, class Rule>
constexpr IdUid propertyIdOf(const BoxRow<T, M, Rule>& row) {
  return RelationOf<M>::toMany ? IdUid{} : row.id;
}

template <class A, class B>
constexpr bool sameMember(A a, B b) {
  if constexpr (std::is_same_v<A, B>)
    return a == b;
  else
    return false;
}

}  // namespace detail

// The entity definition a TARVO_BOX table declares.
template <DeclaredBox T>
EntityDef<T> defineBox() {
  const auto rows = T::template tarvoBoxRows<T>();
  IdUid last;
  std::apply(
      [&](const auto&... row) {
        ((detail::propertyIdOf(row).id > last.id ? void(last = detail::propertyIdOf(row)) : void()),
         ...);
      },
      rows);
  EntityDef<T> def(T::tarvoBoxName, T::tarvoBoxId, last);
  std::apply([&](const auto&... row) { (detail::addRow(def, row), ...); }, rows);
  return def;
}

// The property id that `Member` (a member pointer of the boxed class C, or of a base it takes the
// member from) has in C's table; 0 when it has no row.
template <class C, auto Member>
constexpr quint32 propertyIdOf() {
  constexpr auto member = static_cast<typename detail::MemberOf<Member>::Type C::*>(Member);
  quint32 id = 0;
  std::apply(
      [&](const auto&... row) {
        ((detail::sameMember(row.member, member) ? void(id = row.id.id) : void()), ...);
      },
      C::template tarvoBoxRows<C>());
  return id;
}

// The query handle type of C's member: texts take text conditions, the rest integer ones.
template <class C, auto Member>
using QueryPropertyOf = std::conditional_t<detail::kIsText<typename detail::MemberOf<Member>::Type>,
                                           QueryStringProperty<C>, QueryIntegerProperty<C>>;

// What a store's declaration gives without its entity classes: the model entries and opening.
class StoreSchemaBase {
public:
  StoreSchemaBase() = default;
  StoreSchemaBase(const StoreSchemaBase&) = delete;
  StoreSchemaBase& operator=(const StoreSchemaBase&) = delete;
  virtual ~StoreSchemaBase() = default;

  // The model of every entity of the store, in ascending entity id.
  const std::vector<ModelEntity>& entities() const { return entities_; }
  const ModelEntity& entity(quint32 entityId) const;
  // The model information and one binding per entity class.
  virtual ModelDefinition model() const = 0;
  // Opens the store in `directory` on a worker thread, a damaged one replaced by a fresh one; with
  // no application group, the deployment's.
  QCoro::Task<std::shared_ptr<Store>> open(QString directory) const;
  QCoro::Task<std::shared_ptr<Store>> open(QString directory, QString applicationGroup) const;

protected:
  // Fails with StoreError unless the entity ids ascend.
  void setEntities(std::vector<ModelEntity> entities);

  std::vector<ModelEntity> entities_;
  ModelInfo info_;
};

template <DeclaredBox... Boxes>
class StoreSchema final : public StoreSchemaBase {
public:
  StoreSchema(IdUid lastEntityId, IdUid lastIndexId, IdUid lastRelationId)
      : defs_(defineBox<Boxes>()...) {
    setEntities({std::get<EntityDef<Boxes>>(defs_).model()...});
    info_ = {&entities_, lastEntityId, lastIndexId, lastRelationId};
  }

  ModelDefinition model() const override {
    ModelDefinition m;
    m.info = info_;
    std::size_t i = 0;
    (m.add(std::get<EntityDef<Boxes>>(defs_).binding(&entities_[i++])), ...);
    return m;
  }

private:
  std::tuple<EntityDef<Boxes>...> defs_;
};

// The query handle on C's `Member` over the store's model entry of C.
template <DeclaredBox C, auto Member>
QueryPropertyOf<C, Member> queryHandle(const StoreSchemaBase& schema) {
  constexpr quint32 propertyId = propertyIdOf<C, Member>();
  static_assert(propertyId != 0, "the member has no row in its entity's table");
  const ModelEntity& entity = schema.entity(C::tarvoBoxId.id);
  return {entity, *entity.property(propertyId)};
}

}  // namespace objectstore

#define TARVO_BOX_ROW_OF(member, id, uid, ...) \
  ::objectstore::boxRow<Self>(#member, &Self::member, id, uid##ULL __VA_OPT__(, __VA_ARGS__))
#define TARVO_BOX_ROW(row) TARVO_BOX_ROW_OF row,

// The table of an entity class: its name (the class's), its entity id and uid, and its rows.
#define TARVO_BOX(Class, entityId, entityUid, ...)                            \
  static constexpr const char* tarvoBoxName = #Class;                         \
  static constexpr ::objectstore::IdUid tarvoBoxId{entityId, entityUid##ULL}; \
  template <class Self = Class>                                               \
  static constexpr auto tarvoBoxRows() {                                      \
    return std::tuple{TARVO_FOR_EACH(TARVO_BOX_ROW, __VA_ARGS__)};            \
  }

#define TARVO_BOX_QUERY(member)                                                         \
  static const ::objectstore::QueryPropertyOf<Box, &Box::member>& member() {            \
    static const auto handle = ::objectstore::queryHandle<Box, &Box::member>(schema()); \
    return handle;                                                                      \
  }

// `Class_`, with one query handle per named member (`Class_::member()`); after
// TARVO_STORE_MODULE.
#define TARVO_BOX_QUERIES(Class, ...)            \
  struct Class##_ {                              \
    using Box = Class;                           \
    TARVO_FOR_EACH(TARVO_BOX_QUERY, __VA_ARGS__) \
  };

// A store's functions, in its namespace: the declaration `schema()`, the model entries
// `_entities()`, the model definition `getObjectBoxModel()`, `openStore(directory)` (with the
// deployment's application group) and `openStore(directory, applicationGroup)`, and the name of
// its directory under the documents directory.
#define TARVO_STORE_MODULE(directoryName)                                                         \
  const ::objectstore::StoreSchemaBase& schema();                                                 \
  inline const std::vector<::objectstore::ModelEntity>& _entities() {                             \
    return schema().entities();                                                                   \
  }                                                                                               \
  inline ::objectstore::ModelDefinition getObjectBoxModel() { return schema().model(); }          \
  inline QCoro::Task<std::shared_ptr<::objectstore::Store>> openStore(QString directory) {        \
    return schema().open(std::move(directory));                                                   \
  }                                                                                               \
  inline QCoro::Task<std::shared_ptr<::objectstore::Store>> openStore(QString directory,          \
                                                                      QString applicationGroup) { \
    return schema().open(std::move(directory), std::move(applicationGroup));                      \
  }                                                                                               \
  inline constexpr const char* kStoreDirectoryName = directoryName;

#define TARVO_STORE_ID_UID(id, uid) \
  ::objectstore::IdUid { id, uid##ULL }

// The definition of `schema()`: the store's last entity, index and relation ids, each as
// (id, uid), then its entity classes in ascending entity id.
#define TARVO_STORE_SCHEMA(lastEntityId, lastIndexId, lastRelationId, ...) \
  const ::objectstore::StoreSchemaBase& schema() {                         \
    static const ::objectstore::StoreSchema<__VA_ARGS__> declared(         \
        TARVO_STORE_ID_UID lastEntityId, TARVO_STORE_ID_UID lastIndexId,   \
        TARVO_STORE_ID_UID lastRelationId);                                \
    return declared;                                                       \
  }
