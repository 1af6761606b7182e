#pragma once
// The fixture of a schema's store tests: the schema's store, opened afresh for each test under its
// own directory name in a temporary folder that goes with the test. Include only from tests.
#include "object_store/object_store.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

namespace objectstore::testing {

// `Schema` is the store's `schema()` and `DirectoryName` its `kStoreDirectoryName`.
template <const StoreSchemaBase& (*Schema)(), const char* const& DirectoryName>
class SchemaStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    store_ =
        runTask(Schema().open(dir_.path() + "/" + QString::fromUtf8(DirectoryName), "group.test"));
    ASSERT_TRUE(store_) << "the store did not open in " << dir_.path().toStdString();
  }

  QTemporaryDir dir_;
  std::shared_ptr<Store> store_;
};

// The model records these last entity, index and relation ids, as the stores on members' machines
// were made with.
inline void expectLastIds(const ModelDefinition& model, IdUid entity, IdUid index, IdUid relation) {
  EXPECT_EQ(model.info.lastEntityId, entity) << "last entity id";
  EXPECT_EQ(model.info.lastIndexId, index) << "last index id";
  EXPECT_EQ(model.info.lastRelationId, relation) << "last relation id";
}

}  // namespace objectstore::testing
