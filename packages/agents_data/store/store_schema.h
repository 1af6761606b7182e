#pragma once
// The entity classes of the agents store ("obx-squad") and their binding module: the entity list
// `_entities`, the model `getObjectBoxModel`, `openStore` and the query-property handles.
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace agents_store {

struct AgentBox;
struct AiModelBox;
struct ProviderBox;
struct ThreadBox;
struct ThreadsListBox;

struct AgentBox {
  std::optional<qint64> dbId;
  std::optional<QString> agentId;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> systemPrompt;
  std::optional<QString> avatarUrl;
  std::optional<QString> model;
  std::optional<QString> application;
  std::optional<qint64> skillCount;
  std::optional<bool> voiceEnabled;
  std::optional<QString> kind;

  bool operator==(const AgentBox&) const = default;
};

struct AiModelBox {
  std::optional<qint64> dbId;
  std::optional<QString> modelId;
  std::optional<QString> label;

  bool operator==(const AiModelBox&) const = default;
};

struct ProviderBox {
  std::optional<qint64> dbId;
  std::optional<QString> providerKey;
  std::optional<QString> label;
  bool defaultValue = false;
  objectstore::ToMany<AiModelBox> models;
};

struct ThreadBox {
  std::optional<qint64> dbId;
  std::optional<QString> threadId;
  std::optional<QString> agentId;
  std::optional<QString> agentName;
  std::optional<QString> title;
  std::optional<QString> lastActivity;
  qint64 messages = 0;

  bool operator==(const ThreadBox&) const = default;
};

struct ThreadsListBox {
  qint64 generatedId = 0;
  qint64 page = 0;
  qint64 order = 0;
  objectstore::ToOne<ThreadBox> thread;
};

// The model of every entity of the store, in ascending entity id; built once, then only read.
const std::vector<objectstore::ModelEntity>& _entities();
// The store's model definition: the model information and one binding per entity class.
objectstore::ModelDefinition getObjectBoxModel();
// Opens the store in `directory` (the documents directory joined with "obx-squad") with the
// deployment's application-group identifier; fails with the store's error.
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory);
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory,
                                                           QString applicationGroup);
// The directory name of this store under the documents directory.
inline constexpr const char* kStoreDirectoryName = "obx-squad";

struct ProviderBox_ {
  static const objectstore::QueryStringProperty<ProviderBox>& providerKey();
};

}  // namespace agents_store
