#pragma once
// GoogleTest checks that every schema's tests share: driven by the model, they prove for one
// entity that every property survives put and get, which slots a new object writes, and what a
// record without those slots reads back as. Include only from tests.
#include "object_store/object_store.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>

#include <set>

namespace objectstore::testing {

// A record of `entity` whose every property slot holds a distinctive value.
inline std::vector<quint8> fullRecord(const ModelEntity& entity, Id id) {
  flatbuffers::FlatBufferBuilder fbb;
  fbb.ForceDefaults(true);
  std::map<quint32, flatbuffers::uoffset_t> offsets;
  for (const auto& p : entity.properties) {
    const qint64 n = qint64(p.id.id);
    if (p.type == PropertyType::String)
      offsets[p.id.id] = fbb.CreateString("text " + std::to_string(n) + " ü").o;
    else if (p.type == PropertyType::LongVector)
      offsets[p.id.id] = fbb.CreateVector(std::vector<int64_t>{n, -n, n << 40}).o;
  }
  const auto start = fbb.StartTable();
  for (const auto& p : entity.properties) {
    const auto vo = flatbuffers::voffset_t(4 + 2 * p.slot());
    const qint64 n = qint64(p.id.id);
    if (p.flags & PropertyFlags::Id) {
      fbb.AddElement<int64_t>(vo, id);
      continue;
    }
    switch (p.type) {
      case PropertyType::Bool:
        fbb.AddElement<uint8_t>(vo, 1);
        break;
      case PropertyType::Long:
        fbb.AddElement<int64_t>(vo, n * 1000 + 1);
        break;
      case PropertyType::Date:
        fbb.AddElement<int64_t>(vo, -n * 86'400'000 - 1);
        break;
      case PropertyType::Relation:
        fbb.AddElement<int64_t>(vo, 9000 + n);
        break;
      default:
        fbb.AddOffset(vo, flatbuffers::Offset<void>(offsets[p.id.id]));
    }
  }
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

inline std::vector<quint8> idOnlyRecord(Id id, const ModelEntity& entity) {
  flatbuffers::FlatBufferBuilder fbb;
  const auto start = fbb.StartTable();
  fbb.AddElement<int64_t>(flatbuffers::voffset_t(4 + 2 * entity.idProperty().slot()), id);
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

inline void plant(Store& store, const ModelEntity& entity, Id id, std::span<const quint8> bytes) {
  store.runInTransaction(TxMode::Write, [&] {
    store.raiseLastId(entity.id.id, id);
    store.rawPut(entity, id, bytes);
  });
}

// Compares two records slot by slot over the entity's properties.
inline void expectSameSlots(const ModelEntity& entity, std::span<const quint8> a,
                            std::span<const quint8> b) {
  const auto ra = RecordView::open(entity, a);
  const auto rb = RecordView::open(entity, b);
  for (const auto& p : entity.properties) {
    const int s = p.slot();
    SCOPED_TRACE(entity.name + "." + p.name);
    ASSERT_EQ(ra.has(s), rb.has(s));
    if (!ra.has(s)) continue;
    switch (p.type) {
      case PropertyType::Bool:
        EXPECT_EQ(ra.readBool(s), rb.readBool(s));
        break;
      case PropertyType::String:
        EXPECT_EQ(ra.readBytes(s), rb.readBytes(s));
        break;
      case PropertyType::LongVector:
        EXPECT_EQ(ra.readLongVector(s), rb.readLongVector(s));
        break;
      default:
        EXPECT_EQ(ra.readLong(s), rb.readLong(s));
    }
  }
}

inline std::vector<quint8> storedRecord(Store& store, quint32 entityId, Id id) {
  return store.runInTransaction(TxMode::Read, [&] {
    auto bytes = store.rawGet(entityId, id);
    if (!bytes) return std::vector<quint8>{};
    return std::vector<quint8>(bytes->begin(), bytes->end());
  });
}

// Every property of T, each slot holding a value, survives get, put (as a new object under the
// same id) and get again.
template <class T>
void expectEveryPropertyRoundTrips(Store& store) {
  auto box = store.box<T>();
  const auto& entity = box.entity();
  SCOPED_TRACE(entity.name);
  const Id id = 77;
  const auto planted = fullRecord(entity, id);
  plant(store, entity, id, planted);
  auto object = box.get(id);
  ASSERT_TRUE(object.has_value());
  ASSERT_TRUE(box.remove(id));
  EXPECT_EQ(box.put(*object), id);
  expectSameSlots(entity, planted, storedRecord(store, entity.id.id, id));
  auto again = box.get(id);
  ASSERT_TRUE(again.has_value());
  flatbuffers::FlatBufferBuilder fbb;
  store.model().find<T>()->writeRecord(*again, fbb);
  expectSameSlots(entity, planted, {fbb.GetBufferPointer(), fbb.GetSize()});
  box.remove(id);
}

// A new object (`fresh`) is written with exactly the slots of `written` (property ids); a record
// holding only its id reads back as an object that writes those same slots again, each with its
// zero value (0, false, empty text, empty list, the epoch).
template <class T>
void expectWrittenAndAbsentRules(Store& store, T fresh, std::set<quint32> written) {
  auto box = store.box<T>();
  const auto& entity = box.entity();
  SCOPED_TRACE(entity.name);
  const Id id = box.put(fresh);
  const auto record = storedRecord(store, entity.id.id, id);
  const auto view = RecordView::open(entity, record);
  for (const auto& p : entity.properties)
    EXPECT_EQ(view.has(p.slot()), written.contains(p.id.id)) << entity.name << "." << p.name;

  const Id absentId = 500;
  plant(store, entity, absentId, idOnlyRecord(absentId, entity));
  auto object = box.get(absentId);
  ASSERT_TRUE(object.has_value());
  flatbuffers::FlatBufferBuilder fbb;
  EXPECT_EQ(store.model().find<T>()->writeRecord(*object, fbb), absentId);
  const auto back = RecordView::open(entity, {fbb.GetBufferPointer(), fbb.GetSize()});
  for (const auto& p : entity.properties) {
    SCOPED_TRACE(entity.name + "." + p.name);
    EXPECT_EQ(back.has(p.slot()), written.contains(p.id.id));
    if (!back.has(p.slot()) || (p.flags & PropertyFlags::Id)) continue;
    if (p.type == PropertyType::String)
      EXPECT_TRUE(back.readBytes(p.slot()).isEmpty());
    else if (p.type == PropertyType::LongVector)
      EXPECT_TRUE(back.readLongVector(p.slot()).isEmpty());
    else if (p.type == PropertyType::Bool)
      EXPECT_FALSE(back.readBool(p.slot()));
    else
      EXPECT_EQ(back.readLong(p.slot()), 0);
  }
  box.remove(absentId);
  box.remove(id);
}

// Everything of a model that a store file depends on: the model as the store records it, then
// what is not recorded but decides how records are read back (entity flags, to-one targets).
inline std::string modelDescription(const ModelDefinition& model) {
  std::string out = recordedModel(model.info);
  for (const auto& e : *model.info.entities) {
    out += "\n" + e.name + " flags " + std::to_string(e.flags);
    for (const auto& p : e.properties)
      if (p.type == PropertyType::Relation)
        out += "\n  " + p.name + " -> " + p.relationTarget + "." + p.relationField;
  }
  return out;
}

// The model describes to the digest (SHA-256, hex) that the stores already on members' machines
// were made with, so those stores open unchanged; on a mismatch the description is printed.
inline void expectModelDigest(const ModelDefinition& model, const char* sha256) {
  const auto description = modelDescription(model);
  const auto digest =
      QCryptographicHash::hash(QByteArray::fromStdString(description), QCryptographicHash::Sha256)
          .toHex();
  EXPECT_EQ(digest.toStdString(), sha256) << description;
}

}  // namespace objectstore::testing
