#include "agents_data/local/local_sources.h"

#include "common/logger.h"

using namespace objectstore;
using namespace agents_store;

Box<AgentBox>& AgentsLocalSourceImpl::agentBox() {
  if (!agentBox_) agentBox_.emplace(store_->box<AgentBox>());
  return *agentBox_;
}

void AgentsLocalSourceImpl::syncAgents(std::vector<AgentBox> agents) {
  auto& box = agentBox();
  store_->runInTransaction(TxMode::Write, [&] {
    box.removeAll();
    for (auto& agent : agents) {
      agent.dbId = 0;  // a new row each, so the stored order is the given order
      box.putInTx(agent);
    }
  });
}

Stream<std::vector<AgentBox>> AgentsLocalSourceImpl::streamAgents() {
  auto query = agentBox().query();
  return Stream<std::vector<AgentBox>>::fromSource(
      [query](std::function<void(const std::vector<AgentBox>&)> onValue) {
        return query.watch(std::move(onValue));
      });
}

Box<ProviderBox>& ProvidersLocalSourceImpl::providerBox() {
  if (!providerBox_) providerBox_.emplace(store_->box<ProviderBox>());
  return *providerBox_;
}

std::optional<ProviderBox> ProvidersLocalSourceImpl::findByKey(const QString& key) {
  return providerBox().query(ProviderBox_::providerKey().equals(key)).findFirst();
}

void ProvidersLocalSourceImpl::syncProviders(std::vector<ProviderBox> providers) {
  auto& box = providerBox();
  store_->runInTransaction(TxMode::Write, [&] {
    for (auto& given : providers) {
      auto found = findByKey(given.providerKey.value_or(QString()));
      if (!found) {
        given.dbId = 0;
        box.putInTx(given);
        continue;
      }
      // The found row keeps its identifier and its models.
      found->providerKey = given.providerKey;
      found->label = given.label;
      found->defaultValue = given.defaultValue;
      box.putInTx(*found);
    }
  });
}

void ProvidersLocalSourceImpl::syncModels(std::vector<AiModelBox> models, QString key) {
  consoleLog(QStringLiteral("syncModels %1 to %2").arg(models.size()).arg(key));
  auto& box = providerBox();
  store_->runInTransaction(TxMode::Write, [&] {
    auto provider = findByKey(key);
    if (!provider) return;
    provider->models.clear();
    for (auto& model : models) {
      model.dbId = 0;
      provider->models.add(model);
    }
    box.putInTx(*provider);
  });
}
