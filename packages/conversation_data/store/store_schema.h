#pragma once
// The entity classes of the chat cache store ("obx-conversation") and their binding module: the
// entity list
// `_entities`, the model `getObjectBoxModel`, `openStore` and the query-property handles.
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace conversation_store {

struct ConversationBox;
struct MessageBox;
struct ConversationDetailBox;

struct ConversationBox {
  qint64 dbId = 0;
  QString scope;
  QString listKey;
  qint64 position = 0;
  QString conversationId;
  QString json;

  bool operator==(const ConversationBox&) const = default;
};

struct MessageBox {
  qint64 dbId = 0;
  QString scope;
  QString conversationId;
  qint64 position = 0;
  QString json;

  bool operator==(const MessageBox&) const = default;
};

struct ConversationDetailBox {
  qint64 dbId = 0;
  QString scope;
  QString conversationId;
  QString json;

  bool operator==(const ConversationDetailBox&) const = default;
};

// The model of every entity of the store, in ascending entity id; built once, then only read.
const std::vector<objectstore::ModelEntity>& _entities();
// The store's model definition: the model information and one binding per entity class.
objectstore::ModelDefinition getObjectBoxModel();
// Opens the store in `directory` (the documents directory joined with "obx-conversation") with the
// deployment's application-group identifier; fails with the store's error.
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory);
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory,
                                                           QString applicationGroup);
// The directory name of this store under the documents directory.
inline constexpr const char* kStoreDirectoryName = "obx-conversation";

struct ConversationBox_ {
  static const objectstore::QueryStringProperty<ConversationBox>& scope();
  static const objectstore::QueryStringProperty<ConversationBox>& listKey();
  static const objectstore::QueryStringProperty<ConversationBox>& conversationId();
  static const objectstore::QueryIntegerProperty<ConversationBox>& position();
};

struct MessageBox_ {
  static const objectstore::QueryStringProperty<MessageBox>& scope();
  static const objectstore::QueryStringProperty<MessageBox>& conversationId();
  static const objectstore::QueryIntegerProperty<MessageBox>& position();
};

struct ConversationDetailBox_ {
  static const objectstore::QueryStringProperty<ConversationDetailBox>& scope();
  static const objectstore::QueryStringProperty<ConversationDetailBox>& conversationId();
};

}  // namespace conversation_store
