// A store declared through TARVO_BOX tables gives the same model as one written out entity by
// entity, and its functions and query handles serve a real store.
#include "object_store/object_store.h"
#include "object_store/testing/schema_checks.h"
#include "support/async.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace declared {

struct Shelf;

struct Book {
  // Without a value the note of an id is left to the store, which assigns one at put; a value set
  // beforehand is kept.
  std::optional<qint64> id;
  QString title;
  std::optional<QString> isbn;
  bool lent = false;
  std::optional<QDateTime> due;
  QList<qint64> marks;
  // Rows out of id order and a gap (property 4 retired) on purpose.
  TARVO_BOX(Book, 2, 902, (title, 2, 1102), (id, 1, 1101, objectstore::selfAssignedId),
            (isbn, 3, 1103, objectstore::index(1, 2101)), (lent, 5, 1105), (due, 6, 1106),
            (marks, 7, 1107))
};

struct Sticker {
  qint64 id = 0;
  QString text;
  TARVO_BOX(Sticker, 3, 903, (id, 1, 1201, objectstore::finalSelfAssignedId), (text, 2, 1202))
};

// The entity id is 5 although Shelf is listed third: ids may skip numbers as long as they ascend.
// The to-one link takes up property 3, while the to-many link has a relation id and no property
// number.
struct Shelf {
  qint64 id = 0;
  qint64 floor = 0;
  objectstore::ToOne<Book> favourite;
  objectstore::ToMany<Book> books;
  TARVO_BOX(Shelf, 5, 905, (id, 1, 1301, objectstore::storeAssignedId), (floor, 2, 1302),
            (favourite, 3, 1303, objectstore::index(3, 2103)), (books, 2, 3102))
};

TARVO_STORE_MODULE("obx-declared")

TARVO_BOX_QUERIES(Book, title, isbn)
TARVO_BOX_QUERIES(Shelf, floor, favourite)

TARVO_STORE_SCHEMA((6, 906), (4, 2104), (2, 3102), Book, Sticker, Shelf)

}  // namespace declared

namespace {

using namespace objectstore;
using namespace declared;

// The same store written out field by field.
ModelDefinition writtenOut() {
  // The second pair is the last property id, not a count: Book has six properties but ends at 7,
  // because 4 is retired. The definitions are static because the returned model keeps a pointer to
  // the list built from them.
  static EntityDef<Book> book{"Book", {2, 902}, {7, 1107}};
  static EntityDef<Sticker> sticker{"Sticker", {3, 903}, {2, 1202}};
  static EntityDef<Shelf> shelf{"Shelf", {5, 905}, {3, 1303}};
  static std::vector<ModelEntity> list = [] {
    // The flags are spelled out here, whereas the table says just index(1, 2101) for isbn. The
    // comparison thus shows that a text index becomes IndexHash.
    book.id({1, 1101}, "id", &Book::id, PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 1102}, "title", &Book::title)
        .property({3, 1103}, "isbn", &Book::isbn, PropertyFlags::IndexHash, {1, 2101})
        .property({5, 1105}, "lent", &Book::lent)
        .property({6, 1106}, "due", &Book::due)
        .property({7, 1107}, "marks", &Book::marks);
    sticker
        .id({1, 1201}, "id", &Sticker::id, PropertyFlags::Id | PropertyFlags::IdSelfAssignable,
            true)
        .property({2, 1202}, "text", &Sticker::text);
    // The table names the to-one member favourite, but its stored property is favouriteId. Its
    // index flags also differ from those of a text.
    shelf.id({1, 1301}, "id", &Shelf::id, PropertyFlags::Id, false)
        .property({2, 1302}, "floor", &Shelf::floor)
        .toOne({3, 1303}, "favouriteId", &Shelf::favourite, "Book", "favourite",
               PropertyFlags::Indexed | PropertyFlags::IndexPartialSkipZero, {3, 2103})
        .toMany({2, 3102}, "books", &Shelf::books, {2, 902});
    return std::vector<ModelEntity>{book.model(), sticker.model(), shelf.model()};
  }();
  ModelDefinition m;
  // Last ids may lie beyond those in use: entity 6 and index 4 belong to nothing listed here.
  m.info = {&list, {6, 906}, {4, 2104}, {2, 3102}};
  return m;
}

TEST(DeclaredStoreTest, TablesGiveTheModelWrittenOutFieldByField) {
  EXPECT_EQ(objectstore::testing::modelDescription(getObjectBoxModel()),
            objectstore::testing::modelDescription(writtenOut()));
  ASSERT_EQ(_entities().size(), 3u);
  // The argument is an entity id, not a position, so 5 leads to the element at index 2. Comparing
  // addresses shows that both lookups return the same object.
  EXPECT_EQ(&schema().entity(5), &_entities()[2]);
  EXPECT_EQ(getObjectBoxModel().find<Shelf>()->model, &_entities()[2]);
}

TEST(DeclaredStoreTest, QueryHandlesNameTheirMembersProperty) {
  struct Case {
    // A reference, because the address is compared below; a copy would have an address of its own.
    const ModelProperty& property;
    const char* name;
    quint32 entityId;
  };
  const Case cases[] = {{Book_::title().property(), "title", 2},
                        {Book_::isbn().property(), "isbn", 2},
                        {Shelf_::floor().property(), "floor", 5},
                        {Shelf_::favourite().property(), "favouriteId", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.property.name, c.name);
    EXPECT_EQ(&c.property, schema().entity(c.entityId).property(c.property.id.id));
  }
}

TEST(DeclaredStoreTest, OpenedStoreKeepsIdRulesAndAnswersQueries) {
  QTemporaryDir dir;
  auto store = runTask(openStore(dir.path() + "/" + kStoreDirectoryName, "group.test"));
  auto books = store->box<Book>();
  Book first;
  first.title = "Dune";
  first.isbn = "978-0441013593";
  const Id firstId = books.put(first);
  Book second;
  second.id = 40;
  second.title = "Emma";
  // The store has not handed out 40, yet it is kept, since Book's id is self-assigned.
  EXPECT_EQ(books.put(second), 40);

  const auto found = books.query(Book_::isbn().equals("978-0441013593")).find();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, firstId);
  EXPECT_EQ(books.query(Book_::title().equals("Emma")).findIds(), std::vector<Id>{40});

  // A final id takes no id from the store; a store-assigned one always does.
  Sticker sticker;
  // The id is still 0 here.
  EXPECT_THROW(store->box<Sticker>().put(sticker), ArgumentError);
  Shelf shelf;
  shelf.floor = 2;
  // Links to the book stored under 40 by id alone, without loading it. The query below then finds
  // the shelf by that same number.
  shelf.favourite.setTargetId(40);
  const Id shelfId = store->box<Shelf>().put(shelf);
  EXPECT_NE(shelfId, 0);
  const auto onFloor = store->box<Shelf>().query(Shelf_::favourite().equals(40)).find();
  ASSERT_EQ(onFloor.size(), 1u);
  EXPECT_EQ(onFloor[0].floor, 2);
}

// Entities listed out of ascending id are refused: the list's order is the store's entity order.
TEST(DeclaredStoreTest, EntitiesOutOfOrderAreRefused) {
  // Shelf has entity id 5 and Book 2, so this order descends. The extra parentheses keep the
  // commas between template arguments from splitting the macro's argument.
  EXPECT_THROW((StoreSchema<Shelf, Book>({6, 906}, {4, 2104}, {2, 3102})), StoreError);
}

}  // namespace
