/*
 * Describes four test structs to the object store once, in a function-local static, and hands the
 * description out in two forms: a model definition with a binding for each struct, and typed
 * property handles for Note. Both forms refer to the same list by position, so the order in which
 * entities and properties are registered must not change.
 */
#include "test_entities.h"

using namespace objectstore;

namespace storetest {
namespace {
struct Defs {
  EntityDef<Note> note{"Note", {1, 101}, {12, 1012}};
  EntityDef<Item> item{"Item", {2, 102}, {2, 1022}};
  EntityDef<Folder> folder{"Folder", {3, 103}, {3, 1033}};
  EntityDef<Fixed> fixed{"Fixed", {4, 104}, {2, 1042}};
  std::vector<ModelEntity> list;
  Defs() {
    note.id({1, 1011}, "id", &Note::id, 129, false)
        .property({2, 1012 + 0}, "title", &Note::title)
        .property({3, 1013}, "body", &Note::body)
        .property({4, 1014}, "rank", &Note::rank)
        .property({5, 1015}, "score", &Note::score)
        .property({6, 1016}, "done", &Note::done)
        .property({7, 1017}, "pinned", &Note::pinned)
        .property({8, 1018}, "created", &Note::created)
        .property({9, 1019}, "due", &Note::due)
        .property({10, 1020}, "tags", &Note::tags)
        .property({11, 1021}, "refs", &Note::refs)
        .property({12, 1022}, "category", &Note::category, PropertyFlags::IndexHash, {1, 2001});
    item.id({1, 1031}, "id", &Item::id, 1, true).property({2, 1032}, "name", &Item::name);
    folder.id({1, 1041}, "id", &Folder::id, 1, false)
        .property({2, 1042}, "name", &Folder::name)
        .toOne({3, 1043}, "noteId", &Folder::note, "Note", "note",
               PropertyFlags::Indexed | PropertyFlags::IndexPartialSkipZero, {2, 2002})
        .toMany({1, 3001}, "items", &Folder::items, {2, 102});
    fixed.id({1, 1051}, "id", &Fixed::id, 129, true).property({2, 1052}, "name", &Fixed::name);
    // model() pairs its bindings with list[0] to list[3], and the Note_ handles read list[0], so a
    // new entity belongs at the end.
    list = {note.model(), item.model(), folder.model(), fixed.model()};
  }
};
Defs& defs() {
  static Defs d;
  return d;
}
}  // namespace

const std::vector<ModelEntity>& entities() { return defs().list; }

ModelDefinition model() {
  auto& d = defs();
  ModelDefinition m;
  // The info points at the static list, which has to stay as it is while a definition is in use.
  // The three pairs equal the highest entity, index and relation ids given in Defs.
  m.info = {&d.list, {4, 104}, {2, 2002}, {1, 3001}};
  m.add(d.note.binding(&d.list[0]));
  m.add(d.item.binding(&d.list[1]));
  m.add(d.folder.binding(&d.list[2]));
  m.add(d.fixed.binding(&d.list[3]));
  return m;
}

const QueryStringProperty<Note>& Note_::title() {
  static QueryStringProperty<Note> h(entities()[0], entities()[0].properties[1]);
  return h;
}
const QueryStringProperty<Note>& Note_::body() {
  static QueryStringProperty<Note> h(entities()[0], entities()[0].properties[2]);
  return h;
}
const QueryIntegerProperty<Note>& Note_::rank() {
  static QueryIntegerProperty<Note> h(entities()[0], entities()[0].properties[3]);
  return h;
}
const QueryStringProperty<Note>& Note_::category() {
  // Positions count the id as 0, so category, the twelfth registration, is at 11.
  static QueryStringProperty<Note> h(entities()[0], entities()[0].properties[11]);
  return h;
}

}  // namespace storetest
