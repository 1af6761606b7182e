#pragma once
// Describes one entity once, field by field, and gives from that one description both its model
// entry and its binding. Written and Read-when-absent follow from the field's type: a plain field
// is always written and reads 0, false, empty text, empty list or the epoch when its slot is
// absent; an optional field is written only when it holds a value and reads none when absent;
// the id is always written (0 for an object not yet stored).
#include "object_store/binding.h"
#include "object_store/record.h"
#include "object_store/relations.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <variant>

namespace objectstore {

template <class T>
class EntityDef {
public:
  EntityDef(std::string name, IdUid id, IdUid lastPropertyId) {
    model_.name = std::move(name);
    model_.id = id;
    model_.lastPropertyId = lastPropertyId;
  }

  // The id property: flags 1 (store-assigned) or 129 (self-assignable). A read-only id field
  // accepts from the store only the id it already holds.
  template <class M>
  EntityDef& id(IdUid pid, std::string name, M T::*member, quint32 flags, bool readOnly) {
    addProperty(pid, name, PropertyType::Long, flags, {});
    idMember_ = member;
    idReadOnly_ = readOnly;
    fields_.push_back({pid.id, member, {}});
    return *this;
  }

  template <class M>
  EntityDef& property(IdUid pid, std::string name, M T::*member, quint32 flags = 0,
                      IdUid index = {}) {
    addProperty(pid, std::move(name), typeOf<M>(), flags, index);
    fields_.push_back({pid.id, member, {}});
    return *this;
  }

  template <class U>
  EntityDef& toOne(IdUid pid, std::string name, ToOne<U> T::*member, std::string target,
                   std::string field, quint32 flags, IdUid index) {
    addProperty(pid, std::move(name), PropertyType::Relation, flags, index);
    model_.properties.back().relationTarget = std::move(target);
    model_.properties.back().relationField = std::move(field);
    Field f{pid.id, {}, [member](T& o) -> ToOneBase& { return o.*member; }};
    fields_.push_back(std::move(f));
    return *this;
  }

  template <class U>
  EntityDef& toMany(IdUid rid, std::string name, ToMany<U> T::*member, IdUid target) {
    model_.relations.push_back({rid, std::move(name), target});
    toMany_.push_back({rid.id, [member](T& o) -> ToManyBase& { return o.*member; }});
    return *this;
  }

  const ModelEntity& model() const { return model_; }

  // The binding of the entity whose model entry (in the store's entity list) is `entry`.
  EntityBinding<T> binding(const ModelEntity* entry) const {
    EntityBinding<T> b;
    b.model = entry;
    const auto idMember = idMember_;
    const bool readOnly = idReadOnly_;
    const std::string entityName = model_.name;
    const std::string idName = entry->idProperty().name;
    const int idSlot = entry->idProperty().slot();
    b.readId = [idMember](const T& o) { return readIdOf(o, idMember); };
    b.assignId = [idMember, readOnly, entityName, idName](T& o, Id id) {
      if (readOnly) {
        const Id held = readIdOf(o, idMember).value_or(0);
        if (held != id)
          throw ArgumentError("Field " + entityName + "." + idName +
                              " is read-only (final or getter-only) and it was declared to be "
                              "self-assigned. However, the currently inserted object (." +
                              idName + "=" + std::to_string(held) +
                              ") doesn't match the inserted ID (ID " + std::to_string(id) +
                              "). You must assign an ID before calling [box.put()].");
        return;
      }
      std::visit([&](auto m) { assignIdTo(o, m, id); }, idMember);
    };
    auto fields = fields_;
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& c) { return a.propertyId < c.propertyId; });
    b.toOneLinks = [fields](T& o) {
      std::vector<ToOneBase*> out;
      for (const auto& f : fields)
        if (f.toOne) out.push_back(&f.toOne(o));
      return out;
    };
    const auto toMany = toMany_;
    b.toManyLinks = [toMany, idMember, entityName, idName](T& o) {
      std::map<RelationKey, ToManyBase*> out;
      if (toMany.empty()) return out;
      const auto owner = readIdOf(o, idMember);
      if (!owner)
        throw NullValueError("Null check operator used on a null value: " + entityName + "." +
                             idName + " has no value");
      for (const auto& [relationId, get] : toMany) out[{relationId, *owner}] = &get(o);
      return out;
    };
    const quint32 idPropertyId = entry->idProperty().id.id;
    b.writeRecord = [fields, idMember, idPropertyId](const T& o,
                                                     flatbuffers::FlatBufferBuilder& fbb) {
      return writeRecordOf(o, fbb, fields, idMember, idPropertyId);
    };
    b.readRecord = [fields, toMany, entry, idSlot](Store* store, std::span<const quint8> bytes) {
      const auto view = RecordView::open(*entry, bytes);
      T o{};
      for (const auto& f : fields) {
        const int slot = int(f.propertyId) - 1;
        if (f.toOne) {
          f.toOne(o).bind(store, view.readLong(slot));
          continue;
        }
        std::visit([&](auto m) { readField(o, m, view, slot); }, f.member);
      }
      const Id owner = view.readLong(idSlot);
      for (const auto& [relationId, get] : toMany) get(o).bind(store, {relationId, owner});
      return o;
    };
    return b;
  }

private:
  using Member = std::variant<std::monostate, qint64 T::*, std::optional<qint64> T::*, bool T::*,
                              std::optional<bool> T::*, QString T::*, std::optional<QString> T::*,
                              QDateTime T::*, std::optional<QDateTime> T::*, QList<qint64> T::*,
                              std::optional<QList<qint64>> T::*>;
  using IdMember = std::variant<qint64 T::*, std::optional<qint64> T::*>;
  struct Field {
    quint32 propertyId;
    Member member;
    std::function<ToOneBase&(T&)> toOne;
  };

  template <class M>
  static constexpr PropertyType typeOf() {
    using V = std::remove_cvref_t<decltype(unwrap(std::declval<M>()))>;
    if constexpr (std::is_same_v<V, qint64>)
      return PropertyType::Long;
    else if constexpr (std::is_same_v<V, bool>)
      return PropertyType::Bool;
    else if constexpr (std::is_same_v<V, QString>)
      return PropertyType::String;
    else if constexpr (std::is_same_v<V, QDateTime>)
      return PropertyType::Date;
    else if constexpr (std::is_same_v<V, QList<qint64>>)
      return PropertyType::LongVector;
    else
      static_assert(sizeof(V) == 0, "unsupported field type");
  }
  template <class V>
  static V unwrap(const std::optional<V>&);
  template <class V>
  static V unwrap(const V&);

  void addProperty(IdUid pid, std::string name, PropertyType type, quint32 flags, IdUid index) {
    ModelProperty p;
    p.id = pid;
    p.name = std::move(name);
    p.type = type;
    p.flags = flags;
    p.indexId = index;
    auto it = std::find_if(model_.properties.begin(), model_.properties.end(),
                           [&](const ModelProperty& q) { return q.id.id > pid.id; });
    model_.properties.insert(it, std::move(p));
  }

  static std::optional<Id> readIdOf(const T& o, const IdMember& m) {
    return std::visit([&](auto member) -> std::optional<Id> { return o.*member; }, m);
  }
  static void assignIdTo(T& o, qint64 T::*m, Id id) { o.*m = id; }
  static void assignIdTo(T& o, std::optional<qint64> T::*m, Id id) { o.*m = id; }

  static Id writeRecordOf(const T& o, flatbuffers::FlatBufferBuilder& fbb,
                          const std::vector<Field>& fields, const IdMember& idMember,
                          quint32 idPropertyId) {
    // Texts and vectors first, in ascending property id, then the table.
    std::vector<std::pair<quint32, flatbuffers::uoffset_t>> offsets;
    for (const auto& f : fields) {
      std::visit(
          [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, QString T::*>) {
              const QByteArray utf8 = (o.*m).toUtf8();
              offsets.emplace_back(f.propertyId,
                                   fbb.CreateString(utf8.constData(), size_t(utf8.size())).o);
            } else if constexpr (std::is_same_v<M, std::optional<QString> T::*>) {
              if (o.*m) {
                const QByteArray utf8 = (o.*m)->toUtf8();
                offsets.emplace_back(f.propertyId,
                                     fbb.CreateString(utf8.constData(), size_t(utf8.size())).o);
              }
            } else if constexpr (std::is_same_v<M, QList<qint64> T::*>) {
              offsets.emplace_back(f.propertyId, vectorOf(fbb, o.*m));
            } else if constexpr (std::is_same_v<M, std::optional<QList<qint64>> T::*>) {
              if (o.*m) offsets.emplace_back(f.propertyId, vectorOf(fbb, *(o.*m)));
            }
          },
          f.member);
    }
    const auto start = fbb.StartTable();
    const Id id = readIdOf(o, idMember).value_or(0);
    auto voffset = [](quint32 propertyId) {
      return flatbuffers::voffset_t(4 + 2 * (propertyId - 1));
    };
    size_t next = 0;
    for (const auto& f : fields) {
      const auto vo = voffset(f.propertyId);
      if (f.toOne) {
        fbb.AddElement<int64_t>(vo, f.toOne(const_cast<T&>(o)).targetId());
        continue;
      }
      std::visit(
          [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>) {
            } else if constexpr (std::is_same_v<M, qint64 T::*> ||
                                 std::is_same_v<M, std::optional<qint64> T::*>) {
              if (f.propertyId == idPropertyId)
                fbb.AddElement<int64_t>(vo, id);
              else if constexpr (std::is_same_v<M, qint64 T::*>)
                fbb.AddElement<int64_t>(vo, o.*m);
              else if (o.*m)
                fbb.AddElement<int64_t>(vo, *(o.*m));
            } else if constexpr (std::is_same_v<M, bool T::*>) {
              fbb.AddElement<uint8_t>(vo, (o.*m) ? 1 : 0);
            } else if constexpr (std::is_same_v<M, std::optional<bool> T::*>) {
              if (o.*m) fbb.AddElement<uint8_t>(vo, *(o.*m) ? 1 : 0);
            } else if constexpr (std::is_same_v<M, QDateTime T::*>) {
              fbb.AddElement<int64_t>(vo, dateToMillis(o.*m));
            } else if constexpr (std::is_same_v<M, std::optional<QDateTime> T::*>) {
              if (o.*m) fbb.AddElement<int64_t>(vo, dateToMillis(*(o.*m)));
            } else {
              while (next < offsets.size() && offsets[next].first < f.propertyId) ++next;
              if (next < offsets.size() && offsets[next].first == f.propertyId)
                fbb.AddOffset(vo, flatbuffers::Offset<void>(offsets[next].second));
            }
          },
          f.member);
    }
    fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
    return id;
  }

  static flatbuffers::uoffset_t vectorOf(flatbuffers::FlatBufferBuilder& fbb,
                                         const QList<qint64>& values) {
    static_assert(sizeof(qint64) == sizeof(int64_t));
    return fbb
        .CreateVector(reinterpret_cast<const int64_t*>(values.constData()), size_t(values.size()))
        .o;
  }

  template <class M>
  static void readField(T& o, M m, const RecordView& v, int slot) {
    if constexpr (std::is_same_v<M, std::monostate>) {
    } else if constexpr (std::is_same_v<M, qint64 T::*>) {
      o.*m = v.readLong(slot);
    } else if constexpr (std::is_same_v<M, std::optional<qint64> T::*>) {
      if (v.has(slot)) o.*m = v.readLong(slot);
    } else if constexpr (std::is_same_v<M, bool T::*>) {
      o.*m = v.readBool(slot);
    } else if constexpr (std::is_same_v<M, std::optional<bool> T::*>) {
      if (v.has(slot)) o.*m = v.readBool(slot);
    } else if constexpr (std::is_same_v<M, QString T::*>) {
      o.*m = v.readString(slot);
    } else if constexpr (std::is_same_v<M, std::optional<QString> T::*>) {
      if (v.has(slot)) o.*m = v.readString(slot);
    } else if constexpr (std::is_same_v<M, QDateTime T::*>) {
      o.*m = dateFromMillis(v.readLong(slot));
    } else if constexpr (std::is_same_v<M, std::optional<QDateTime> T::*>) {
      if (v.has(slot)) o.*m = dateFromMillis(v.readLong(slot));
    } else if constexpr (std::is_same_v<M, QList<qint64> T::*>) {
      o.*m = v.readLongVector(slot);
    } else if constexpr (std::is_same_v<M, std::optional<QList<qint64>> T::*>) {
      if (v.has(slot)) o.*m = v.readLongVector(slot);
    }
  }

  ModelEntity model_;
  IdMember idMember_{};
  bool idReadOnly_ = false;
  std::vector<Field> fields_;
  std::vector<std::pair<quint32, std::function<ToManyBase&(T&)>>> toMany_;
};

}  // namespace objectstore
