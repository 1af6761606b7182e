/*
 * Checks the cache's boxes directly against a store, without the repository in between: the
 * model's ids and indexes, the reading and writing of rows, and the scope digest that partitions
 * them. The fixture supplies store_, and tests put rows and then compare query results, often by
 * database id. Those expectations count on ids being handed out from 1 in insertion order, so a
 * test that puts extra rows first would shift them.
 */
#include "conversation_data/store/cache_scope.h"
#include "conversation_data/store/store_schema.h"

#include "object_store/testing/schema_checks.h"
#include "object_store/testing/store_fixture.h"

#include <gtest/gtest.h>

using namespace conversation_store;
using namespace objectstore;
using namespace objectstore::testing;

namespace {

class ChatCacheStoreTest : public SchemaStoreTest<schema, kStoreDirectoryName> {
protected:
  // Leaves dbId at zero so that the store assigns it, and puts the id into the JSON text as well.
  ConversationBox row(const QString& scope, const QString& listKey, qint64 position,
                      const QString& id) {
    ConversationBox r;
    r.scope = scope;
    r.listKey = listKey;
    r.position = position;
    r.conversationId = id;
    r.json = "{\"id\":\"" + id + "\"}";
    return r;
  }
};

TEST_F(ChatCacheStoreTest, ModelHasHashIndexesOnTheKeys) {
  const auto model = getObjectBoxModel();
  expectLastIds(model, IdUid{3, 7855357253669198134ULL}, IdUid{7, 7201704972839888366ULL},
                IdUid{0, 0});
  std::vector<quint32> indexIds;
  for (const auto& e : _entities()) {
    EXPECT_EQ(e.idProperty().flags, 1u);
    for (const auto& p : e.properties)
      if (p.hasIndex()) {
        // An exact comparison, so an indexed property may carry no further flag.
        EXPECT_EQ(p.flags, 2048u);
        indexIds.push_back(p.indexId.id);
      }
  }
  // The ids are gathered in entity and property order: three from ConversationBox, two from
  // MessageBox, two from ConversationDetailBox. Properties without an index, such as position, add
  // nothing.
  EXPECT_EQ(indexIds, (std::vector<quint32>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(_entities()[2].properties[2].indexId, model.info.lastIndexId);
}

TEST_F(ChatCacheStoreTest, EveryPropertyRoundTrips) {
  expectEveryPropertyRoundTrips<ConversationBox>(*store_);
  expectEveryPropertyRoundTrips<MessageBox>(*store_);
  expectEveryPropertyRoundTrips<ConversationDetailBox>(*store_);
}

TEST_F(ChatCacheStoreTest, WrittenAndReadWhenAbsentRules) {
  // The numbers are the property ids of each box's table, so a box that gains a property needs a
  // longer list here.
  expectWrittenAndAbsentRules(*store_, ConversationBox{}, {1, 2, 3, 4, 5, 6});
  expectWrittenAndAbsentRules(*store_, MessageBox{}, {1, 2, 3, 4, 5});
  expectWrittenAndAbsentRules(*store_, ConversationDetailBox{}, {1, 2, 3, 4});
}

TEST_F(ChatCacheStoreTest, AListIsReadByScopeAndKeyInPositionOrder) {
  auto box = store_->box<ConversationBox>();
  // Position 1 is put before position 0, so insertion order would give b, a and the sort is really
  // tested. The other rows differ from the wanted list in key, in scope, or just in the key's
  // letter case.
  std::vector<ConversationBox> rows{row("s1", "all", 1, "b"), row("s1", "all", 0, "a"),
                                    row("s1", "direct", 0, "a"), row("s2", "all", 0, "a"),
                                    row("s1", "All", 0, "z")};
  box.putMany(rows);
  // putMany fills in the ids of the caller's own vector.
  EXPECT_EQ(rows[0].dbId, 1);
  EXPECT_EQ(rows[4].dbId, 5);
  auto query =
      box.query(ConversationBox_::scope().equals("s1") & ConversationBox_::listKey().equals("all"));
  query.order(ConversationBox_::position());
  auto list = query.find();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].conversationId, "a");
  EXPECT_EQ(list[1].conversationId, "b");
  // One conversation stands in two lists of the scope; both rows are found, never another scope's.
  auto same = box.query(ConversationBox_::scope().equals("s1") &
                        ConversationBox_::conversationId().equals("a"))
                  .findIds();
  // Conversation a of s1 was put second and third; the fourth row has the same id but belongs to
  // s2.
  EXPECT_EQ(same, (std::vector<Id>{2, 3}));
}

TEST_F(ChatCacheStoreTest, ReplacingAListInOneTransaction) {
  auto box = store_->box<ConversationBox>();
  std::vector<ConversationBox> rows{row("s", "all", 0, "a"), row("s", "all", 1, "b")};
  box.putMany(rows);
  // Removal and insertion share one write transaction, so a reader sees the old list or the new
  // one and not the empty state between them.
  store_->runInTransaction(TxMode::Write, [&] {
    box.query(ConversationBox_::scope().equals("s") & ConversationBox_::listKey().equals("all"))
        .remove();
    std::vector<ConversationBox> fresh{row("s", "all", 0, "c")};
    box.putMany(fresh);
  });
  auto all = box.getAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].conversationId, "c");
  // Ids 1 and 2 went to the removed rows and are not handed out again.
  EXPECT_EQ(all[0].dbId, 3);
}

TEST_F(ChatCacheStoreTest, MessagesAndDetailsByScopeAndConversation) {
  auto messages = store_->box<MessageBox>();
  std::vector<MessageBox> page(3);
  for (int i = 0; i < 3; ++i) {
    page[i].scope = "s";
    page[i].conversationId = i == 2 ? "other" : "c";
    // Positions become 1, 0 and -1. Sorting therefore turns ids 1, 2 of conversation c into 2, 1,
    // and the third row would come first if the conversation filter let it through.
    page[i].position = 1 - i;
  }
  messages.putMany(page);
  auto q =
      messages.query(MessageBox_::scope().equals("s") & MessageBox_::conversationId().equals("c"));
  q.order(MessageBox_::position());
  EXPECT_EQ(q.findIds(), (std::vector<Id>{2, 1}));

  auto details = store_->box<ConversationDetailBox>();
  std::vector<ConversationDetailBox> rows(3);
  const char* ids[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    rows[i].scope = "s";
    rows[i].conversationId = ids[i];
  }
  details.putMany(rows);
  EXPECT_EQ(details
                .query(ConversationDetailBox_::scope().equals("s") &
                       ConversationDetailBox_::conversationId().oneOf({"a", "c", "x"}))
                .findIds(),
            (std::vector<Id>{1, 3}));
}

TEST_F(ChatCacheStoreTest, WatchedDetailFollowsCommits) {
  auto details = store_->box<ConversationDetailBox>();
  std::vector<QString> seen;
  auto sub = details
                 .query(ConversationDetailBox_::scope().equals("s") &
                        ConversationDetailBox_::conversationId().equals("a"))
                 .watch([&](const std::vector<ConversationDetailBox>& rows) {
                   seen.push_back(rows.empty() ? "none" : rows[0].json);
                 });
  // The watch first reports the present state, here no row. Waiting for that before the put keeps
  // the two deliveries apart; otherwise "none" might not be seen.
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  ConversationDetailBox row;
  row.scope = "s";
  row.conversationId = "a";
  row.json = "v1";
  details.put(row);
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<QString>{"none", "v1"}));
}

TEST(ChatCacheScope, IsADigestOfTheTokenNeverTheTokenItself) {
  const QString token = "app-token-123";
  const QString scope = cacheScope(token);
  EXPECT_EQ(scope, "cca3279739f8779fdecb7c9ccf8e31390f4ee3d7699a2ee1c478bbb98d60d7ae");
  // SHA-256 yields 32 bytes, written as two hex digits each.
  EXPECT_EQ(scope.size(), 64);
  EXPECT_FALSE(scope.contains(token));
  EXPECT_EQ(scope, cacheScope(token));
  EXPECT_NE(scope, cacheScope("app-token-124"));
  EXPECT_EQ(cacheScope(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// The digest is of the model the build before the boxes were declared in one table recorded.
TEST(ChatCacheStoreModel, StoresWrittenByEarlierBuildsOpenUnchanged) {
  // Editing an id, uid or property in a box table changes the model and is meant to fail here.
  expectModelDigest(getObjectBoxModel(),
                    "54d3f254459ef600d65464b2d4734f9978e4bfe84b16d764239f6b19a9c36a67");
}

}  // namespace
