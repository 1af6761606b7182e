/*
 * Pins down the store's schema and how its boxes behave: ids and entity order, a round trip of
 * every property, what becomes of absent fields, and how links to other boxes are saved. The box
 * tests work on the fixture's store_, while the model tests read only getObjectBoxModel() and
 * _entities(). Entities are addressed by position, so the name order checked in the first test is
 * what gives _entities()[2] and _entities()[4] their meaning.
 */
#include "agents_data/store/store_schema.h"

#include "object_store/testing/schema_checks.h"
#include "object_store/testing/store_fixture.h"

#include <gtest/gtest.h>

using namespace agents_store;
using namespace objectstore;
using namespace objectstore::testing;

namespace {

using AgentsStoreTest = SchemaStoreTest<schema, kStoreDirectoryName>;

TEST_F(AgentsStoreTest, ModelHasTheStoresIdsAndEntitiesInOrder) {
  const auto model = getObjectBoxModel();
  expectLastIds(model, IdUid{5, 8966872241110830387ULL}, IdUid{1, 8857531522648805459ULL},
                IdUid{1, 2315519808686157812ULL});
  std::vector<std::string> names;
  for (const auto& e : _entities()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AgentBox", "AiModelBox", "ProviderBox", "ThreadBox",
                                             "ThreadsListBox"}));
  // Position 4 is ThreadsListBox and position 3 its link to ThreadBox. Inserting an entity or
  // property before either one shifts what these checks look at.
  const auto& relation = _entities()[4].properties[3];
  EXPECT_EQ(relation.type, PropertyType::Relation);
  EXPECT_EQ(relation.flags, 520u);
  EXPECT_EQ(relation.indexId, model.info.lastIndexId);
  EXPECT_EQ(relation.relationTarget, "ThreadBox");
  EXPECT_EQ(relation.relationField, "thread");
  EXPECT_EQ(_entities()[4].idProperty().flags, 1u);
  // Position 2 is ProviderBox. Its relation has id 1, the same 1 that the bound key of a
  // provider's models carries.
  EXPECT_EQ(_entities()[2].relations[0].id, model.info.lastRelationId);
  EXPECT_EQ(_entities()[2].relations[0].targetId.id, 2u);
}

TEST_F(AgentsStoreTest, EveryPropertyRoundTrips) {
  expectEveryPropertyRoundTrips<AgentBox>(*store_);
  expectEveryPropertyRoundTrips<AiModelBox>(*store_);
  expectEveryPropertyRoundTrips<ProviderBox>(*store_);
  expectEveryPropertyRoundTrips<ThreadBox>(*store_);
  expectEveryPropertyRoundTrips<ThreadsListBox>(*store_);
}

TEST_F(AgentsStoreTest, WrittenAndReadWhenAbsentRules) {
  // The boxes are default-built, so the number lists hold for objects in which the caller set
  // nothing.
  expectWrittenAndAbsentRules(*store_, AgentBox{}, {1});
  expectWrittenAndAbsentRules(*store_, AiModelBox{}, {1});
  expectWrittenAndAbsentRules(*store_, ProviderBox{}, {1, 4});
  expectWrittenAndAbsentRules(*store_, ThreadBox{}, {1, 7});
  expectWrittenAndAbsentRules(*store_, ThreadsListBox{}, {1, 2, 3, 4});
}

TEST_F(AgentsStoreTest, AgentFieldsKeepTheirValuesAndAbsence) {
  auto box = store_->box<AgentBox>();
  AgentBox agent;
  // Zero asks for a new id. put writes the assigned one back into the object, so the first agent
  // becomes 1.
  agent.dbId = 0;
  agent.agentId = "a1";
  agent.title = "Writer";
  // An empty prompt and a false flag are values, not absence. The whole-object comparison below
  // fails if either comes back as nullopt.
  agent.systemPrompt = "";
  agent.voiceEnabled = false;
  agent.skillCount = 3;
  box.put(agent);
  EXPECT_EQ(agent.dbId, 1);
  EXPECT_EQ(*box.get(1), agent);
  EXPECT_EQ(box.get(1)->description, std::nullopt);
  EXPECT_EQ(box.get(1)->voiceEnabled, std::optional<bool>(false));
}

TEST_F(AgentsStoreTest, ProviderModelsAreLinkedUnderRelationOne) {
  auto providers = store_->box<ProviderBox>();
  ProviderBox provider;
  provider.providerKey = "openai";
  AiModelBox a, b;
  a.modelId = "m1";
  b.modelId = "m2";
  // The models are never put by themselves: putting the provider stores both, hence the count of
  // 2.
  provider.models.add(a);
  provider.models.add(b);
  const Id id = providers.put(provider);
  EXPECT_EQ(store_->box<AiModelBox>().count(), 2u);
  auto back = providers.query(ProviderBox_::providerKey().equals("openai")).findFirst();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->models.boundKey(), (RelationKey{1, id}));
  ASSERT_EQ(back->models.size(), 2u);
  EXPECT_EQ(back->models.items()[0].modelId, "m1");
  // Equality respects case: the stored "openai" is not found as "OpenAI".
  EXPECT_FALSE(providers.query(ProviderBox_::providerKey().equals("OpenAI")).findFirst());
}

TEST_F(AgentsStoreTest, ThreadsListStoresItsThreadFirst) {
  auto lists = store_->box<ThreadsListBox>();
  ThreadsListBox list;
  ThreadBox thread;
  thread.threadId = "t1";
  // Only the list is put. Its thread is stored along with it and, as the first ThreadBox, gets the
  // id 1 that the list then refers to.
  list.thread.setTarget(thread);
  const Id id = lists.put(list);
  EXPECT_EQ(list.generatedId, id);
  EXPECT_EQ(store_->box<ThreadBox>().count(), 1u);
  auto back = lists.get(id);
  EXPECT_EQ(back->thread.targetId(), 1);
  EXPECT_EQ(back->thread.target()->threadId, "t1");

  // A list without a thread must read back with no target, not with a default ThreadBox.
  ThreadsListBox empty;
  lists.put(empty);
  EXPECT_EQ(lists.get(empty.generatedId)->thread.target(), std::nullopt);
}

// The digest is of the model the build before the boxes were declared in one table recorded.
TEST(AgentsStoreModel, StoresWrittenByEarlierBuildsOpenUnchanged) {
  expectModelDigest(getObjectBoxModel(),
                    "411b2fa9f168330ed1a5fae83e26b8cb1b8dd29051ec50adaf7101a048110f1b");
}

}  // namespace
