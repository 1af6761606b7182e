#include "agents_fixture.h"

using namespace agents_store;

namespace {

class ProvidersRepositoryTest : public SquadFixture {
protected:
  std::shared_ptr<ProvidersRepositoryImpl> repository() {
    return std::make_shared<ProvidersRepositoryImpl>(
        std::make_shared<ProvidersApiService>(squadDio()),
        std::make_shared<ProvidersLocalSourceImpl>(store));
  }
  std::vector<ProviderBox> stored() { return store->box<ProviderBox>().getAll(); }
  QStringList modelIds(const ProviderBox& p) {
    QStringList ids;
    for (const auto& m : p.models.items()) ids << m.modelId.value_or("?");
    return ids;
  }
  int modelRequests() {
    int n = 0;
    for (const auto& r : fake->server().requests()) n += r.path.endsWith("/models/");
    return n;
  }
};

TEST_F(ProvidersRepositoryTest, ProvidersAndTheirModelsAreStored) {
  fake->providers = Json::array({{{"key", "openai"}, {"label", "OpenAI"}, {"default", true}},
                                 {{"key", "openai"}, {"label", "OpenAI 2"}, {"default", false}},
                                 {{"label", "No key"}}});
  fake->models["openai"] = Json::array({{{"id", "gpt-4o"}, {"label", "GPT-4o"}}, {{"id", "o3"}}});
  LogCapture log;
  ASSERT_TRUE(runTask(repository()->syncProviders()).has_value());
  ASSERT_TRUE(waitUntil([&] { return modelRequests() == 2; }));
  // Both answers are handled before the test ends: a request still in flight at exit would be
  // torn down with the TLS library under it.
  ASSERT_TRUE(waitUntil([&] { return log.count("syncModels 2 to openai") == 2; }));
  ASSERT_TRUE(waitUntil([&] {
    auto rows = stored();
    return rows.size() == 2 && modelIds(rows[0]) == QStringList{"gpt-4o", "o3"};
  }));
  const auto rows = stored();
  // Two providers with one key: one row, carrying the second one's label and flag.
  EXPECT_EQ(rows[0].label, "OpenAI 2");
  EXPECT_FALSE(rows[0].defaultValue);
  // A provider without a key is stored and never asked for models.
  EXPECT_EQ(rows[1].label, "No key");
  EXPECT_TRUE(rows[1].models.isEmpty());
}

TEST_F(ProvidersRepositoryTest, AProviderMissingFromALaterAnswerKeepsItsRowAndModels) {
  fake->providers = Json::array({{{"key", "a"}, {"label", "A"}}});
  fake->models["a"] = Json::array({{{"id", "m1"}}});
  ASSERT_TRUE(runTask(repository()->syncProviders()).has_value());
  ASSERT_TRUE(
      waitUntil([&] { return !stored().empty() && modelIds(stored()[0]) == QStringList{"m1"}; }));

  fake->providers = Json::array({{{"key", "b"}, {"label", "B"}}});
  LogCapture log;
  ASSERT_TRUE(runTask(repository()->syncProviders()).has_value());
  // b has no models route: its model request fails on its own, with one log line.
  ASSERT_TRUE(waitUntil([&] { return log.contains("error on syncModels "); }));
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].providerKey, "a");
  EXPECT_EQ(modelIds(rows[0]), QStringList{"m1"});
  EXPECT_EQ(rows[1].providerKey, "b");
}

TEST_F(ProvidersRepositoryTest, AFailedProviderRequestIsLoggedAndReturned) {
  fake->failWith("api/providers/", 503, {{"detail", "later"}});
  LogCapture log;
  auto result = runTask(repository()->syncProviders());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(server(result.error()), (std::pair<int, Json>{503, {{"detail", "later"}}}));
  EXPECT_EQ(log.count("error on syncProviders "), 1);
  EXPECT_TRUE(stored().empty());
}

}  // namespace
