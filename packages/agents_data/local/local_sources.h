#pragma once
// The agents store's local sources: the agent list (replaced whole by each sync, watched), the
// providers with their models, and the declared-only threads source.
#include "agents_data/store/store_schema.h"
#include "common/stream.h"

#include <memory>
#include <optional>

class AgentsLocalSource {
public:
  virtual ~AgentsLocalSource() = default;
  // One write transaction: every stored agent removed, the given ones put in list order.
  virtual void syncAgents(std::vector<agents_store::AgentBox> agents) = 0;
  // The stored agents in store order, at once and after every committed change.
  virtual Stream<std::vector<agents_store::AgentBox>> streamAgents() = 0;
};

class AgentsLocalSourceImpl : public AgentsLocalSource {
public:
  explicit AgentsLocalSourceImpl(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  void syncAgents(std::vector<agents_store::AgentBox> agents) override;
  Stream<std::vector<agents_store::AgentBox>> streamAgents() override;

private:
  objectstore::Box<agents_store::AgentBox>& agentBox();
  std::shared_ptr<objectstore::Store> store_;
  std::optional<objectstore::Box<agents_store::AgentBox>> agentBox_;
};

class ProvidersLocalSource {
public:
  virtual ~ProvidersLocalSource() = default;
  // Per provider, the row with the same key is updated (keeping its models) or a new row put.
  virtual void syncProviders(std::vector<agents_store::ProviderBox> providers) = 0;
  // The provider's models replaced by the given ones; nothing when no provider has the key.
  virtual void syncModels(std::vector<agents_store::AiModelBox> models, QString key) = 0;
};

class ProvidersLocalSourceImpl : public ProvidersLocalSource {
public:
  explicit ProvidersLocalSourceImpl(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}
  void syncProviders(std::vector<agents_store::ProviderBox> providers) override;
  void syncModels(std::vector<agents_store::AiModelBox> models, QString key) override;

private:
  objectstore::Box<agents_store::ProviderBox>& providerBox();
  std::optional<agents_store::ProviderBox> findByKey(const QString& key);
  std::shared_ptr<objectstore::Store> store_;
  std::optional<objectstore::Box<agents_store::ProviderBox>> providerBox_;
};

// Declared only; nothing reads or writes the thread records.
class ThreadsLocalSource {
public:
  virtual ~ThreadsLocalSource() = default;
};

class ThreadsLocalSourceImpl : public ThreadsLocalSource {
public:
  explicit ThreadsLocalSourceImpl(std::shared_ptr<objectstore::Store> store)
      : store_(std::move(store)) {}

private:
  std::shared_ptr<objectstore::Store> store_;
};
