#include "object_store/model.h"

namespace objectstore {

const ModelProperty& ModelEntity::idProperty() const {
  for (const auto& p : properties)
    if (p.flags & PropertyFlags::Id) return p;
  throw StoreError("Entity " + name + " has no id property");
}

const ModelProperty* ModelEntity::property(quint32 propertyId) const {
  for (const auto& p : properties)
    if (p.id.id == propertyId) return &p;
  return nullptr;
}

const ModelProperty* ModelEntity::property(const std::string& n) const {
  for (const auto& p : properties)
    if (p.name == n) return &p;
  return nullptr;
}

}  // namespace objectstore
