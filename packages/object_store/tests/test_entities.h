#pragma once
// A small model that exercises every property type, both id kinds and both relation kinds.
#include "object_store/object_store.h"

namespace storetest {

struct Note {
  std::optional<qint64> id;  // self-assignable
  QString title;
  std::optional<QString> body;
  qint64 rank = 0;
  std::optional<qint64> score;
  bool done = false;
  std::optional<bool> pinned;
  QDateTime created;
  std::optional<QDateTime> due;
  QList<qint64> tags;
  std::optional<QList<qint64>> refs;
  QString category;  // hash-indexed
  bool operator==(const Note&) const = default;
};

struct Item {
  qint64 id = 0;  // store-assigned, read-only
  QString name;
};

struct Folder {
  qint64 id = 0;  // store-assigned
  QString name;
  objectstore::ToMany<Item> items;
  objectstore::ToOne<Note> note;
};

struct Fixed {
  qint64 id = 0;  // self-assignable, read-only
  QString name;
};

const std::vector<objectstore::ModelEntity>& entities();
objectstore::ModelDefinition model();

struct Note_ {
  static const objectstore::QueryStringProperty<Note>& title();
  static const objectstore::QueryStringProperty<Note>& category();
  static const objectstore::QueryStringProperty<Note>& body();
  static const objectstore::QueryIntegerProperty<Note>& rank();
};

}  // namespace storetest
