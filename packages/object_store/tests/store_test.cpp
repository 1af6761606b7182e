/*
 * Exercises a store from single records up to whole processes, against the real LMDB files in
 * temporary folders. The StoreTest cases share a fixture with one open store and go through its
 * boxes, dropping to raw records where the stored form itself matters. The StoreOpen cases open
 * and close stores themselves, to see which directories, groups, models and data files are
 * accepted. The StorePersistence cases start this same program again as a child, and read what it
 * left behind once it has ended.
 */
#include "test_entities.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <lmdb.h>
#include <sys/stat.h>

using namespace objectstore;
using storetest::Fixed;
using storetest::Folder;
using storetest::Item;
using storetest::Note;
using storetest::Note_;

namespace {

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.path() + "/obx-test";
    store_ = Store::open(storetest::model(), path_, "group.test");
  }
  // Gives a value to each optional field except the id. Some values are chosen because they are
  // easily mistaken for absent ones: pinned is false and refs is an empty list. The due date is
  // one day before 1970, so its milliseconds are negative.
  Note fullNote() {
    Note n;
    n.title = "Title ü";
    n.body = "Body";
    n.rank = -7;
    n.score = 42;
    n.done = true;
    n.pinned = false;
    n.created = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::LocalTime);
    n.due = QDateTime::fromMSecsSinceEpoch(-86'400'000, Qt::LocalTime);
    n.tags = {1, -2, 3};
    n.refs = QList<qint64>{};
    n.category = "work";
    return n;
  }
  // The raw record of a stored object, as a view.
  template <class F>
  void withRecord(quint32 entityId, Id id, F&& f) {
    // The view reads from bytes, which last no longer than this lambda, so f has to take what it
    // needs before returning. If the record is missing, the assertion leaves the lambda and f is
    // not called.
    store_->runInTransaction(TxMode::Read, [&] {
      auto bytes = store_->rawGet(entityId, id);
      ASSERT_TRUE(bytes.has_value());
      f(RecordView::open(store_->entity(entityId), *bytes));
    });
  }
  // Writes a hand-made record for entity `entityId` under `id`.
  void putRaw(quint32 entityId, Id id, std::span<const quint8> bytes) {
    store_->runInTransaction(TxMode::Write, [&] {
      // A raw put takes its id as given, so the store's last id is raised by hand in the same
      // transaction. Later puts then number on from there.
      store_->raiseLastId(entityId, id);
      store_->rawPut(store_->entity(entityId), id, bytes);
    });
  }

  // Members are destroyed in reverse order, so the store is released before the temporary folder
  // is deleted. Keep dir_ declared ahead of store_.
  QTemporaryDir dir_;
  QString path_;
  std::shared_ptr<Store> store_;
};

TEST_F(StoreTest, EveryPropertyTypeRoundTrips) {
  auto box = store_->box<Note>();
  Note n = fullNote();
  const Id id = box.put(n);
  // The put writes the new id into n, which is why the whole-object comparison below can include
  // it.
  EXPECT_EQ(n.id, id);
  auto back = box.get(id);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, n);
  // QDateTime's equality compares instants and ignores the time spec, so that needs a check of its
  // own.
  EXPECT_EQ(back->created.timeSpec(), Qt::LocalTime);
  EXPECT_TRUE(back->refs.has_value());
  EXPECT_TRUE(back->refs->isEmpty());
}

TEST_F(StoreTest, OptionalFieldsWithoutValueLeaveTheirSlotsAbsentPlainOnesAreAlwaysWritten) {
  auto box = store_->box<Note>();
  Note n;  // plain fields at 0, false, empty; optionals without a value
  const Id id = box.put(n);
  withRecord(1, id, [&](const RecordView& r) {
    // A slot is the property id minus one: 0 is the id, 1 the title, 2 the body and so on up to
    // 11, the category. The even slots from 2 to 10 hold body, score, pinned, due and refs, the
    // optional fields.
    for (int slot : {0, 1, 3, 5, 7, 9, 11}) EXPECT_TRUE(r.has(slot)) << slot;
    for (int slot : {2, 4, 6, 8, 10}) EXPECT_FALSE(r.has(slot)) << slot;
    // The id is also written inside the record, not just used as its key.
    EXPECT_EQ(r.readLong(0), id);
  });
  auto back = box.get(id);
  EXPECT_EQ(back->body, std::nullopt);
  EXPECT_EQ(back->score, std::nullopt);
  EXPECT_EQ(back->pinned, std::nullopt);
  EXPECT_EQ(back->due, std::nullopt);
  EXPECT_EQ(back->refs, std::nullopt);
  EXPECT_EQ(back->title, QString());
  EXPECT_FALSE(back->done);

  // An empty text is a value, unlike a missing one, and must come back as such.
  Note emptyText;
  emptyText.body = QString("");
  box.put(emptyText);
  EXPECT_EQ(box.get(*emptyText.id)->body, std::optional<QString>(QString("")));
}

TEST_F(StoreTest, DatesAreWholeMillisecondsRoundedDownAlsoBefore1970) {
  // Rounding toward zero would give 0 here, and -1 for the -1001 below; rounding down gives -1 and
  // -2.
  EXPECT_EQ(dateFromMicros(-500).toMSecsSinceEpoch(), -1);  // 1969-12-31T23:59:59.999500Z
  EXPECT_EQ(dateFromMicros(1500).toMSecsSinceEpoch(), 1);
  EXPECT_EQ(dateFromMicros(-1000).toMSecsSinceEpoch(), -1);
  EXPECT_EQ(dateFromMicros(-1001).toMSecsSinceEpoch(), -2);

  auto box = store_->box<Note>();
  Note n;
  n.created = dateFromMicros(-500);
  const Id id = box.put(n);
  // Slot 7 is created. Reading it raw shows that the rounded value is what gets stored, not
  // something done on reading.
  withRecord(1, id, [](const RecordView& r) { EXPECT_EQ(r.readLong(7), -1); });
  auto back = box.get(id);
  EXPECT_EQ(back->created.toMSecsSinceEpoch(), -1);
  EXPECT_EQ(back->created.timeSpec(), Qt::LocalTime);
}

TEST_F(StoreTest, AnOlderRecordMissingSlotsReadsTheAbsentValues) {
  flatbuffers::FlatBufferBuilder fbb;
  const auto start = fbb.StartTable();
  // The 4 is a vtable offset: a FlatBuffers vtable starts with two 16-bit sizes, followed by one
  // 16-bit entry per slot. Slot n is therefore at 4 + 2 * n, and 4 is slot 0.
  fbb.AddElement<int64_t>(4, 5);  // only the id
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
  putRaw(1, 5, {fbb.GetBufferPointer(), fbb.GetSize()});
  auto back = store_->box<Note>().get(5);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 5);
  // From here on, plain fields fall back to their zero or empty value and optional ones to no
  // value, so a record written before a property existed stays readable.
  EXPECT_EQ(back->title, QString());
  EXPECT_EQ(back->rank, 0);
  EXPECT_FALSE(back->done);
  EXPECT_EQ(back->created.toMSecsSinceEpoch(), 0);  // the epoch
  EXPECT_EQ(back->created.timeSpec(), Qt::LocalTime);
  EXPECT_TRUE(back->tags.isEmpty());
  EXPECT_EQ(back->body, std::nullopt);
  EXPECT_EQ(back->score, std::nullopt);
  EXPECT_EQ(back->pinned, std::nullopt);
  EXPECT_EQ(back->refs, std::nullopt);
}

TEST_F(StoreTest, AnyNonZeroBoolByteReadsTrueAndExtraSlotsAreIgnored) {
  flatbuffers::FlatBufferBuilder fbb;
  const auto start = fbb.StartTable();
  fbb.AddElement<int64_t>(4, 9);
  // Slot 5 is done. The byte is 7 because a comparison with exactly 1 would read it as false.
  fbb.AddElement<uint8_t>(4 + 2 * 5, 7);
  // Slot 30 is far past slot 11, Note's last. A record written with a larger model can look like
  // this.
  fbb.AddElement<int64_t>(4 + 2 * 30, 123);  // a slot beyond the last property
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
  putRaw(1, 9, {fbb.GetBufferPointer(), fbb.GetSize()});
  EXPECT_TRUE(store_->box<Note>().get(9)->done);
}

TEST_F(StoreTest, PutWithIdZeroGetsTheNextIdAndASecondPutReplaces) {
  auto box = store_->box<Note>();
  Note a, b;
  EXPECT_EQ(box.put(a), 1);
  EXPECT_EQ(box.put(b), 2);
  EXPECT_EQ(a.id, 1);
  EXPECT_EQ(b.id, 2);
  a.title = "changed";
  // The first put left id 1 in a, so this one replaces the stored note and the count stays at 2.
  EXPECT_EQ(box.put(a), 1);
  EXPECT_EQ(box.count(), 2u);
  EXPECT_EQ(box.get(1)->title, "changed");
}

TEST_F(StoreTest, SelfAssignableIdUnknownToTheStoreIsKeptAndLaterIdsFollowIt) {
  auto box = store_->box<Note>();
  Note n;
  n.id = 42;
  EXPECT_EQ(box.put(n), 42);
  EXPECT_TRUE(box.contains(42));
  Note next;
  // Keeping 42 moved the last id on, so the next free one is 43 and not 1.
  EXPECT_EQ(box.put(next), 43);
  Fixed f;
  f.id = 7;
  EXPECT_EQ(store_->box<Fixed>().put(f), 7);
}

TEST_F(StoreTest, StoreAssignedIdUnknownToTheStoreIsRefused) {
  Folder f;
  // Folder's ids come from the store, which has not handed out 99 yet. Contrast this with Note
  // above, where an unknown id is accepted.
  f.id = 99;
  EXPECT_THROW(store_->box<Folder>().put(f), ArgumentError);
  EXPECT_EQ(store_->box<Folder>().count(), 0u);
}

TEST_F(StoreTest, ReadOnlyIdFailureHasTheExactTextAndStoresNothing) {
  auto box = store_->box<Fixed>();
  Fixed f;
  f.name = "x";
  // The text is compared in full, so the exception is caught by hand; EXPECT_THROW would check
  // just its type. The message names the id the store picked, 1 in an empty store.
  try {
    box.put(f);
    FAIL() << "put should fail";
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(),
                 "Field Fixed.id is read-only (final or getter-only) and it was declared to be "
                 "self-assigned. However, the currently inserted object (.id=0) doesn't match the "
                 "inserted ID (ID 1). You must assign an ID before calling [box.put()].");
  }
  EXPECT_EQ(box.count(), 0u);
  EXPECT_EQ(f.id, 0);
  // The id the failed put took is not used up either.
  f.id = 0;
  Fixed g;
  g.id = 1;
  EXPECT_EQ(box.put(g), 1);
}

TEST_F(StoreTest, ReadOnlyAssignWithTheHeldIdDoesNothing) {
  // Calls the binding directly. Writing the id back to a read-only field is an error when the two
  // differ, but with equal ids there is nothing to write.
  const auto* binding = store_->model().find<Fixed>();
  Fixed f;
  f.id = 5;
  EXPECT_NO_THROW(binding->assignId(f, 5));
  EXPECT_EQ(f.id, 5);
}

TEST_F(StoreTest, AFailedPutInATransactionLeavesNothingStored) {
  auto notes = store_->box<Note>();
  auto fixed = store_->box<Fixed>();
  EXPECT_THROW(store_->runInTransaction(TxMode::Write,
                                        [&] {
                                          Note n;
                                          // This put succeeds inside the surrounding transaction.
                                          // The failure of the next one must undo it as well,
                                          // although it went through another box.
                                          notes.put(n);
                                          Fixed bad;  // id 0 on a read-only id
                                          fixed.put(bad);
                                        }),
               ArgumentError);
  EXPECT_EQ(notes.count(), 0u);
  EXPECT_EQ(fixed.count(), 0u);

  std::vector<Fixed> many(3);
  many[0].id = 10;
  many[1].id = 11;  // many[2] has id 0
  // Objects 10 and 11 are valid, but putMany is one transaction, so the third object's failure
  // takes them back too.
  EXPECT_THROW(fixed.putMany(many), ArgumentError);
  EXPECT_EQ(fixed.count(), 0u);

  EXPECT_THROW(store_->runInTransaction(TxMode::Write,
                                        [&] {
                                          Note n;
                                          notes.put(n);
                                          // An exception that has nothing to do with the store
                                          // also rolls the transaction back, and reaches the
                                          // caller with its own type.
                                          throw std::runtime_error("stop");
                                        }),
               std::runtime_error);
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(StoreTest, WritesInsideAReadTransactionAreRefused) {
  auto box = store_->box<Note>();
  EXPECT_THROW(store_->runInTransaction(TxMode::Read,
                                        [&] {
                                          Note n;
                                          // The put joins the open read transaction rather than
                                          // starting a write of its own, so it is refused.
                                          box.put(n);
                                        }),
               StoreError);
}

TEST_F(StoreTest, RemoveRemoveManyRemoveAllAndGetMany) {
  auto box = store_->box<Note>();
  std::vector<Note> notes(5);
  const auto ids = box.putMany(notes);
  EXPECT_EQ(ids, (std::vector<Id>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(box.remove(2));
  EXPECT_FALSE(box.remove(2));
  // Ids that are not stored are skipped and not counted: 77 does not exist, so three ids give 2.
  // Notes 4 and 5 are left.
  EXPECT_EQ(box.removeMany({1, 3, 77}), 2u);
  auto got = box.getMany({4, 1});
  // Results keep the order of the requested ids, with an empty place for a missing object.
  EXPECT_TRUE(got[0].has_value());
  EXPECT_FALSE(got[1].has_value());
  EXPECT_EQ(box.get(1), std::nullopt);
  EXPECT_EQ(box.removeAll(), 2u);
  EXPECT_TRUE(box.getAll().empty());
}

// One query and the ids it must find, in ascending order. The condition is made by a function, so
// the two queries run for a case each get a fresh one.
struct QueryCase {
  const char* name;
  std::function<Condition()> condition;
  std::vector<Id> expected;
};

TEST_F(StoreTest, QueryConditions) {
  auto box = store_->box<Note>();
  auto make = [](const QString& title, const QString& category, qint64 rank,
                 const std::optional<QString>& body) {
    Note n;
    n.title = title;
    n.category = category;
    n.rank = rank;
    n.body = body;
    return n;
  };
  // The notes get ids 1 to 5 in this order, which the expected lists below rely on. The titles a
  // and A and the categories work and Work differ only in case. Notes 2 and 4 have no body, while
  // note 5 has an empty one, so null and empty text can be told apart. For example, a rank above 2
  // matches 3, 5 and 4, which are notes 1, 4 and 5.
  std::vector<Note> notes{make("a", "work", 3, "x"), make("b", "home", 1, std::nullopt),
                          make("A", "Work", 2, "y"), make("c", "work", 5, std::nullopt),
                          make("d", "", 4, "")};
  box.putMany(notes);
  const std::vector<QueryCase> cases{
      {"indexed equality", [] { return Note_::category().equals("work"); }, {1, 4}},
      {"case-sensitive", [] { return Note_::category().equals("WORK"); }, {}},
      {"plain equality", [] { return Note_::title().equals("A"); }, {3}},
      {"empty text equality", [] { return Note_::category().equals(""); }, {5}},
      {"one-of indexed",
       [] {
         return Note_::category().oneOf({"home", "Work"});
       },
       {2, 3}},
      {"one-of plain",
       [] {
         return Note_::title().oneOf({"c", "zz", "a"});
       },
       {1, 4}},
      {"greater", [] { return Note_::rank().greaterThan(2); }, {1, 4, 5}},
      {"integer equality", [] { return Note_::rank().equals(4); }, {5}},
      {"integer one-of",
       [] {
         return Note_::rank().oneOf({1, 5});
       },
       {2, 4}},
      {"is-null", [] { return Note_::body().isNull(); }, {2, 4}},
      {"null never equals", [] { return Note_::body().equals(""); }, {5}},
      {"conjunction",
       [] { return Note_::category().equals("work") & Note_::rank().greaterThan(3); },
       {4}},
      {"conjunction of three",
       [] {
         return Note_::rank().greaterThan(0) & Note_::body().isNull() & Note_::title().equals("b");
       },
       {2}},
  };
  for (const auto& c : cases) {
    // Ids and count are checked separately, so that the two ways of running a query must agree.
    EXPECT_EQ(box.query(c.condition()).findIds(), c.expected) << c.name;
    EXPECT_EQ(box.query(c.condition()).count(), c.expected.size()) << c.name;
  }
}

TEST_F(StoreTest, QueryOrderFindFirstFindAndRemove) {
  auto box = store_->box<Note>();
  std::vector<Note> notes(4);
  const qint64 ranks[] = {30, 10, 20, 10};
  for (int i = 0; i < 4; ++i) {
    notes[i].rank = ranks[i];
    notes[i].category = i % 2 ? "odd" : "even";
  }
  box.putMany(notes);
  auto q = box.query();
  q.order(Note_::rank());
  // Ranks 30, 10, 20, 10 belong to ids 1 to 4. Notes 2 and 4 tie at 10 and come in id order.
  EXPECT_EQ(q.findIds(), (std::vector<Id>{2, 4, 3, 1}));
  auto desc = box.query();
  desc.order(Note_::rank(), Order::Descending);
  // Ties keep ascending ids here too: 2 still precedes 4, so this is not simply the first list
  // reversed.
  EXPECT_EQ(desc.findIds(), (std::vector<Id>{1, 3, 2, 4}));
  auto ordered = box.query(Note_::category().equals("even"));
  ordered.order(Note_::rank());
  // The even notes are 1 with rank 30 and 3 with rank 20. By id the first would be 1, so the order
  // must be applied before the first is taken.
  EXPECT_EQ(ordered.findFirst()->id, 3);
  EXPECT_EQ(box.query(Note_::category().equals("none")).findFirst(), std::nullopt);
  auto found = box.query(Note_::category().equals("odd")).find();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].rank, 10);
  EXPECT_EQ(box.query(Note_::category().equals("odd")).remove(), 2u);
  EXPECT_EQ(box.count(), 2u);
  EXPECT_TRUE(box.query(Note_::category().equals("odd")).findIds().empty());
}

TEST_F(StoreTest, IndexFollowsReplacedAndRemovedObjects) {
  auto box = store_->box<Note>();
  Note n;
  n.category = "old";
  box.put(n);
  // The object already has id 1, so the second put replaces it. The store has to drop the index
  // entry for the old text, or a query for it would still lead here.
  n.category = "new";
  box.put(n);
  EXPECT_TRUE(box.query(Note_::category().equals("old")).findIds().empty());
  EXPECT_EQ(box.query(Note_::category().equals("new")).findIds(), std::vector<Id>{1});
  box.remove(1);
  EXPECT_TRUE(box.query(Note_::category().equals("new")).findIds().empty());
}

TEST_F(StoreTest, AConditionOfAnotherEntityIsRefused) {
  // The condition names a property of Note, whose number would mean something else in an Item
  // record.
  EXPECT_THROW(store_->box<Item>().query(Note_::title().equals("a")), ArgumentError);
}

TEST_F(StoreTest, WatchEmitsAtOnceAndOncePerCommitTouchingItsEntity) {
  auto notes = store_->box<Note>();
  auto fixed = store_->box<Fixed>();
  // Declared before the subscription, because the callback holds it by reference and must not
  // outlive it.
  std::vector<std::size_t> sizes;
  auto sub = notes.query(Note_::category().equals("w")).watch([&](const std::vector<Note>& r) {
    sizes.push_back(r.size());
  });
  // The first result arrives through the event loop, not inside watch(), so the test has to wait
  // for it.
  ASSERT_TRUE(waitUntil([&] { return sizes.size() == 1; }));
  EXPECT_EQ(sizes[0], 0u);

  Note n;
  n.category = "w";
  notes.put(n);
  ASSERT_TRUE(waitUntil([&] { return sizes.size() == 2; }));
  EXPECT_EQ(sizes[1], 1u);

  Fixed f;
  f.id = 3;
  // This commit must not cause an emission. One would show up as an extra entry in the counts
  // below.
  fixed.put(f);  // another entity
  store_->runInTransaction(TxMode::Write, [&] {
    Note a, b;
    a.category = "w";
    notes.put(a);
    notes.put(b);
  });  // one commit, one emission
  ASSERT_TRUE(waitUntil([&] { return sizes.size() == 3; }));
  // Gives a surplus emission the chance to arrive before the count is checked; without this the
  // check could pass too early.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(sizes.size(), 3u);
  // The matches are n and a. Note b has no category, though it was put in the same commit.
  EXPECT_EQ(sizes[2], 2u);

  sub.cancel();
  // Replaces a matching note, a commit that would have caused an emission before the cancel.
  notes.put(n);
  QCoreApplication::processEvents();
  EXPECT_EQ(sizes.size(), 3u);
}

TEST_F(StoreTest, AToManyTargetThatCannotBeStoredFailsTheWholePut) {
  auto folders = store_->box<Folder>();
  Folder f;
  f.name = "f";
  Item a;
  a.name = "a";
  Item b;
  b.name = "b";
  f.items.add(a);  // not stored yet: stored by the put
  f.items.add(b);
  // Putting the folder also puts its unstored items, in the same transaction. Their failure
  // therefore leaves neither items nor folder behind.
  EXPECT_THROW(folders.put(f), ArgumentError);  // Item's id is read-only: its put must fail
  EXPECT_EQ(store_->box<Item>().count(), 0u);
  EXPECT_EQ(folders.count(), 0u);
}

TEST_F(StoreTest, ToOneTargetIsPutFirstAndLoadedOnAccess) {
  auto folders = store_->box<Folder>();
  Folder f;
  Note target;
  target.title = "target";
  f.note.setTarget(target);
  const Id id = folders.put(f);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(store_->box<Note>().count(), 1u);
  // Slot 2 of a folder holds the target's id. The note must be stored first, because its id, 1, is
  // not known before that.
  withRecord(3, id, [](const RecordView& r) { EXPECT_EQ(r.readLong(2), 1); });
  auto back = folders.get(id);
  EXPECT_EQ(back->note.targetId(), 1);
  EXPECT_EQ(back->note.target()->title, "target");

  Folder empty;
  const Id emptyId = folders.put(empty);
  withRecord(3, emptyId, [](const RecordView& r) {
    // A to-one link without a target is stored as 0, not left out as an empty optional would be.
    EXPECT_TRUE(r.has(2));
    EXPECT_EQ(r.readLong(2), 0);
  });
  EXPECT_EQ(folders.get(emptyId)->note.target(), std::nullopt);
}

TEST_F(StoreTest, ToManyWithStoredTargets) {
  auto items = store_->box<Item>();
  auto folders = store_->box<Folder>();
  // Items have a store-assigned read-only id, so they can only be stored by raw records here.
  for (Id id : {1, 2, 3}) {
    flatbuffers::FlatBufferBuilder fbb;
    // FlatBuffers does not allow a string to be built while a table is open, so the name comes
    // before StartTable and the table just refers to it. Its offset 6 is slot 1.
    auto name = fbb.CreateString("item " + std::to_string(id));
    const auto start = fbb.StartTable();
    fbb.AddElement<int64_t>(4, id);
    fbb.AddOffset(6, name);
    fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
    putRaw(2, id, {fbb.GetBufferPointer(), fbb.GetSize()});
  }
  Folder f;
  // Added as 3 and then 1, but read back as 1 and then 3: links come in order of the target's id,
  // not of adding.
  f.items.add(*items.get(3));
  f.items.add(*items.get(1));
  folders.put(f);
  auto back = folders.get(*folders.query().findIds().begin());
  EXPECT_EQ(back->items.boundKey()->relationId, 1u);
  ASSERT_EQ(back->items.size(), 2u);
  EXPECT_EQ(back->items.items()[0].name, "item 1");
  EXPECT_EQ(back->items.items()[1].name, "item 3");

  // Changes the loaded list alone; the stored link goes when the folder is put again.
  back->items.removeAt(0);
  folders.put(*back);
  EXPECT_EQ(folders.get(back->id)->items.size(), 1u);

  Folder fresh;
  folders.put(fresh);
  EXPECT_TRUE(folders.get(fresh.id)->items.isEmpty());  // bound, no links
  folders.remove(back->id);
  store_->runInTransaction(TxMode::Read, [&] {
    // The key is the relation id and the id of the folder. Removing a folder has to remove its
    // links too, or they would stay behind for an object that is gone.
    EXPECT_TRUE(store_->rawLinks({1, back->id}).empty());
  });
}

TEST_F(StoreTest, AsyncFormsRunOnAWorkerAndResumeHere) {
  auto box = store_->box<Note>();
  std::vector<Note> notes(3);
  notes[1].category = "x";
  const auto ids = runTask(box.putManyAsync(notes));
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(runTask(box.getAllAsync()).size(), 3u);
  EXPECT_EQ(runTask(box.query(Note_::category().equals("x")).findAsync()).size(), 1u);
  // Three notes are stored already, so this one gets id 4.
  EXPECT_EQ(runTask(box.putAsync(Note{})), 4);
  EXPECT_TRUE(runTask(box.getAsync(4)).has_value());
  EXPECT_EQ(runTask(box.removeAllAsync()), 4u);
  Fixed bad;
  // The put fails on the worker, and its exception must reach the code waiting for the task with
  // its type intact.
  EXPECT_THROW(runTask(store_->box<Fixed>().putAsync(bad)), ArgumentError);
}

TEST_F(StoreTest, DamagedRecordsGiveAClearFailureForThatRead) {
  // Fixed has no index, so damaged bytes can be planted under it without a check on the way in.
  auto box = store_->box<Fixed>();
  Fixed good;
  good.id = 1;
  box.put(good);
  const std::vector<std::vector<quint8>> bad{
      {},
      {1, 2, 3},
      std::vector<quint8>(64, 0xff),
      {8, 0, 0, 0, 0, 0, 0, 0, 4, 0, 200, 0},  // vtable claims more than the buffer has
  };
  // Starts well away from the intact record at id 1, which is read again at the end.
  Id id = 100;
  for (const auto& bytes : bad) {
    store_->runInTransaction(TxMode::Write, [&] {
      store_->raiseLastId(4, id);
      store_->rawPut(store_->entity(4), id, bytes);
    });
    EXPECT_THROW(box.get(id), RecordError) << id;
    ++id;
  }
  // A record of another entity whose text slot holds a number.
  flatbuffers::FlatBufferBuilder fbb;
  const auto start = fbb.StartTable();
  fbb.AddElement<int64_t>(4, 200);
  // A text slot holds an offset to the string. Read that way, this number points far past the end
  // of the record, so the reader must check it before following it.
  fbb.AddElement<int64_t>(6, 0x7fffffff);  // slot 1 is a text of Fixed
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(start)));
  putRaw(4, 200, {fbb.GetBufferPointer(), fbb.GetSize()});
  EXPECT_THROW(box.get(200), RecordError);
  // Reading the whole box meets the damaged records and fails, while a single read of the intact
  // one below still works.
  EXPECT_THROW(box.getAll(), RecordError);
  EXPECT_TRUE(box.get(1).has_value());
  // A damaged record cannot be written into an entity with an index.
  EXPECT_THROW(putRaw(1, 300, bad[2]), RecordError);
}

TEST_F(StoreTest, ASecondOpenOfTheSameDirectoryFailsUntilTheFirstCloses) {
  EXPECT_THROW(Store::open(storetest::model(), path_, "group.test"), StoreError);
  // Another spelling of the same directory. The check must see through it, because opening one
  // LMDB environment twice in a process breaks its locking.
  EXPECT_THROW(Store::open(storetest::model(), path_ + "/../obx-test", "group.test"), StoreError);
  // The fixture holds the last reference, so this closes the store and frees the directory.
  store_.reset();
  EXPECT_NO_THROW(Store::open(storetest::model(), path_, "group.test"));
}

TEST_F(StoreTest, StoreDirectoryIsPrivateToItsOwner) {
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &st), 0);
  // The mask removes the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(StoreOpen, StoresLieUnderTheApplicationDataDirectory) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  EXPECT_FALSE(base.isEmpty());
  EXPECT_EQ(documentsDirectory(), base);
  EXPECT_EQ(storeDirectory("obx-squad"), base + "/obx-squad");
}

TEST(StoreOpen, ApplicationGroupIsChecked) {
  QTemporaryDir dir;
  struct Case {
    QString group;
    bool ok;
  };
  // The limit is 19 characters, but the fourth case shows that a 20th is accepted when it is a
  // closing slash. Twenty digits are refused.
  const std::vector<Case> cases{{"", false},
                                {"1234567890123456789", true},
                                {"12345678901234567890", false},
                                {"1234567890123456789/", true},
                                {"g", true}};
  int i = 0;
  for (const auto& c : cases) {
    // A directory for each case, so no case opens a store left by the one before.
    const QString path = dir.path() + "/s" + QString::number(i++);
    EXPECT_EQ(Store::isUsableApplicationGroup(c.group), c.ok) << c.group.toStdString();
    if (c.ok) {
      EXPECT_NO_THROW(Store::open(storetest::model(), path, c.group)) << c.group.toStdString();
    } else {
      try {
        Store::open(storetest::model(), path, c.group);
        ADD_FAILURE() << c.group.toStdString();
      } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Must be at least 1 and at most 19 characters long");
      }
    }
  }
}

TEST(StoreOpen, AModelThatDoesNotFitIsRefusedWithAClearError) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/s";
  Store::open(storetest::model(), path, "g");  // records the model, then closes

  // A change to the model and whether the store still accepts the result. The change gets the
  // case's own copies of entities and model info, so cases don't affect one another.
  struct Case {
    const char* name;
    std::function<void(std::vector<ModelEntity>&, ModelInfo&)> change;
    bool fits;
  };
  const std::vector<Case> cases{
      {"same model", [](auto&, auto&) {}, true},
      {"renamed property keeps its uid",
       [](auto& e, auto&) { e[0].properties[1].name = "heading"; }, true},
      {"property changes type",
       [](auto& e, auto&) { e[0].properties[3].type = PropertyType::String; }, false},
      {"property changes id", [](auto& e, auto&) { e[0].properties[1].id.id = 13; }, false},
      {"new property reuses a used id",
       [](auto& e, auto&) {
         // Property id 2 of this entity already belongs to another uid. Stored records know a
         // value by its slot alone, so the old values would be read as the new property.
         e[3].properties.push_back({{2, 999}, "other", PropertyType::Long, 0, {}, {}, {}});
       },
       false},
      {"entity changes id", [](auto& e, auto&) { e[1].id.id = 9; }, false},
      {"other entity under a used id", [](auto& e, auto&) { e[1].id.uid = 555; }, false},
      {"last entity id goes back",
       [](auto&, auto& info) {
         // Entity 4 is still in the model, so a last id of 3 would allow its number to be given
         // out again.
         info.lastEntityId = {3, 103};
       },
       false},
      {"old property gains an index its rows are not in",
       [](auto& e, auto& info) {
         // Notes stored earlier have no entries in the new index, so queries through it would miss
         // them.
         e[0].properties[1].flags = quint32(PropertyFlags::IndexHash);
         e[0].properties[1].indexId = {3, 2003};
         info.lastIndexId = {3, 2003};
       },
       false},
      {"new property comes with its own new index",
       [](auto& e, auto& info) {
         // Unlike the case above, no stored row can have a value for this property, so its index
         // starts out complete. The last property and index ids move on with it.
         e[1].properties.push_back({{3, 1099},
                                    "tag",
                                    PropertyType::String,
                                    quint32(PropertyFlags::IndexHash),
                                    {3, 2003},
                                    {},
                                    {}});
         e[1].lastPropertyId = {3, 1099};
         info.lastIndexId = {3, 2003};
       },
       true},
      {"new entity with a fresh id",
       [](auto& e, auto& info) {
         ModelEntity extra;
         extra.id = {5, 105};
         extra.name = "Extra";
         extra.lastPropertyId = {1, 1061};
         extra.properties.push_back({{1, 1061}, "id", PropertyType::Long, 1, {}, {}, {}});
         e.push_back(extra);
         info.lastEntityId = {5, 105};
       },
       true},
  };
  for (const auto& c : cases) {
    auto model = storetest::model();
    // The model points to its entity list instead of holding it, so the list is copied and the
    // pointer redirected. The copy has to live until the open below has finished.
    auto entities = *model.info.entities;
    c.change(entities, model.info);
    model.info.entities = &entities;
    const QString copy = dir.path() + "/copy";
    // Each case starts from a copy of the first store, since opening with a fitting model records
    // that model, and the next case would be compared with the wrong one. The data file is enough;
    // LMDB makes its lock file anew.
    QDir(copy).removeRecursively();
    QDir().mkpath(copy);
    QFile::copy(path + "/data.mdb", copy + "/data.mdb");
    if (c.fits) {
      EXPECT_NO_THROW(Store::open(model, copy, "g")) << c.name;
    } else {
      try {
        Store::open(model, copy, "g");
        ADD_FAILURE() << c.name;
      } catch (const StoreError& e) {
        EXPECT_TRUE(QString(e.what()).startsWith("The model does not fit the store: ")) << e.what();
      }
    }
  }
}

// A closed store in `path` whose data file spans many pages.
void writeManyPages(const QString& path) {
  auto store = Store::open(storetest::model(), path, "g");
  // 2000 titles of 200 characters come to at least 400,000 bytes, far more than the 3 * 4096 the
  // tests cut the file down to. The store closes on return, so the file can then be changed.
  std::vector<Note> notes(2000);
  for (auto& n : notes) n.title = QString(200, 'x');
  store->box<Note>().putMany(notes);
}

TEST(StoreOpen, ATruncatedFileFailsToOpenInsteadOfCrashing) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/s";
  writeManyPages(path);
  QFile data(path + "/data.mdb");
  const qint64 size = data.size();
  // (An empty data file is a store that was never written: LMDB starts it afresh.)
  for (qint64 keep : {size / 2, qint64(3 * 4096), qint64(4096), qint64(100)}) {
    // The lengths run from large to small, so one file can be cut again and again.
    ASSERT_TRUE(data.resize(keep));
    // LMDB reads through a memory map, where touching a page past the end of the file kills the
    // process. The missing part therefore has to be noticed as an error while opening.
    EXPECT_THROW(Store::open(storetest::model(), path, "g"), StoreDamagedError) << keep;
  }
}

TEST(StoreOpen, ADamagedStoreIsMovedAsideKeptAndOpenedFresh) {
  // A way to spoil the data file of a closed store, given the file's path.
  struct Case {
    const char* name;
    std::function<void(const QString& dataFile)> damage;
  };
  const Case cases[] = {
      {"not a store at all",
       [](const QString& file) {
         QFile f(file);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(QByteArray(64 * 1024, 'z'));
       }},
      {"cut short", [](const QString& file) { ASSERT_TRUE(QFile(file).resize(3 * 4096)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.path() + "/s";
    writeManyPages(path);
    c.damage(path + "/data.mdb");
    QFile damaged(path + "/data.mdb");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // Taken before the store is opened, to compare with the file that was set aside.
    const QByteArray damagedBytes = damaged.readAll();
    damaged.close();

    LogCapture log;
    // Moves the unreadable directory aside and opens an empty store at the same path. The checks
    // below cover both halves: the new store works, and the old bytes are unchanged.
    auto store = Store::openReplacingDamaged(storetest::model(), path, "g");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->box<Note>().count(), 0u);
    Note fresh{.title = "fresh"};
    store->box<Note>().put(fresh);
    EXPECT_EQ(store->box<Note>().count(), 1u);

    // The old directory stays beside the new one, under its own name with a suffix. The pattern
    // allows for a varying ending, and there must be exactly one match.
    const QStringList aside = QDir(dir.path()).entryList({"s.damaged-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    QFile kept(dir.filePath(aside[0] + "/data.mdb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damagedBytes);
    EXPECT_EQ(log.count("could not be read"), 1) << log.text().toStdString();
    // The message has to say where the old data went, or nobody would know to look there.
    EXPECT_TRUE(log.contains(dir.filePath(aside[0]))) << log.text().toStdString();
  }
}

TEST(StoreOpen, OnlyADamagedStoreIsReplaced) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/s";
  auto open = Store::open(storetest::model(), path, "g");
  // Held open by this process: refused, and left where it is.
  EXPECT_THROW(Store::openReplacingDamaged(storetest::model(), path, "g"), StoreError);
  // A bad argument says nothing about the data, so it too must be passed on without moving a
  // directory.
  EXPECT_THROW(Store::openReplacingDamaged(storetest::model(), path + "2", ""), ArgumentError);
  EXPECT_EQ(QDir(dir.path()).entryList({"*.damaged-*"}, QDir::Dirs), QStringList());
}

// ---- persistence across processes ----

QString program() { return QCoreApplication::applicationFilePath(); }

TEST(StorePersistence, RecordsWrittenByOneProcessAreReadByAnother) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/s";
  QProcess child;
  // The program starts itself again; main sees the first argument and runs the child instead of
  // the tests.
  child.start(program(), {"--store-child", "write", path, "25"});
  ASSERT_TRUE(child.waitForFinished(20000));
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  auto store = Store::open(storetest::model(), path, "g");
  auto notes = store->box<Note>().getAll();
  ASSERT_EQ(notes.size(), 25u);
  // Titles count from 0 and ids from 1, so the last of 25 notes is "note 24" with id 25.
  EXPECT_EQ(notes[24].title, "note 24");
  EXPECT_EQ(notes[24].id, 25);
}

TEST(StorePersistence, AKilledProcessLosesOnlyItsUncommittedTransaction) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/s";
  QProcess child;
  child.start(program(), {"--store-child", "hang", path});
  ASSERT_TRUE(child.waitForStarted());
  // The kill must not come before the child is inside its transaction, or it could hit the first
  // commit and prove nothing. The short read waits let the condition be tried again, and a line is
  // taken only once it is complete.
  ASSERT_TRUE(waitUntil(
      [&] {
        child.waitForReadyRead(50);
        return child.canReadLine() && child.readLine().startsWith("in-transaction");
      },
      20000));
  ::kill(pid_t(child.processId()), SIGKILL);
  // The child must be gone before the store is opened, since a store still held open is refused.
  ASSERT_TRUE(child.waitForFinished(5000));
  auto store = Store::open(storetest::model(), path, "g");
  auto box = store->box<Note>();
  EXPECT_EQ(box.count(), 3u);
  auto notes = box.getAll();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[2].title, "note 2");
  Note next;
  // The killed transaction had taken ids from 4 upward. The last id is rolled back along with the
  // notes, so 4 is free again.
  EXPECT_EQ(box.put(next), 4);  // the lost transaction's ids were never used
}

}  // namespace
