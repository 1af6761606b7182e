/*
 * Looks up a store's entities, enforces their order when they are set, and passes opening on to a
 * worker together with a callback that builds the model.
 */
#include "object_store/schema.h"

#include "common/deployment_settings.h"

namespace objectstore {

const ModelEntity& StoreSchemaBase::entity(quint32 entityId) const {
  for (const auto& e : entities_)
    if (e.id.id == entityId) return e;
  throw StoreError("The store has no entity " + std::to_string(entityId));
}

QCoro::Task<std::shared_ptr<Store>> StoreSchemaBase::open(QString directory) const {
  return open(std::move(directory), DeploymentSettings::current().applicationGroup);
}

QCoro::Task<std::shared_ptr<Store>> StoreSchemaBase::open(QString directory,
                                                          QString applicationGroup) const {
  // The callback holds a plain pointer to this schema, so the schema must still exist when it
  // runs.
  return openStoreOnWorker([this] { return model(); }, std::move(directory),
                           std::move(applicationGroup));
}

void StoreSchemaBase::setEntities(std::vector<ModelEntity> entities) {
  // Equal ids fail as well, so no id occurs twice: 1, 4, 4 stops at the second 4.
  for (std::size_t i = 1; i < entities.size(); ++i)
    if (entities[i].id.id <= entities[i - 1].id.id)
      throw StoreError("The entities of a store are listed in ascending id: " + entities[i].name +
                       " comes after " + entities[i - 1].name);
  entities_ = std::move(entities);
}

}  // namespace objectstore
