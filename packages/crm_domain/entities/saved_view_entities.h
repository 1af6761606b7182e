#pragma once
// Saved opportunity views: a named filter set the member keeps on the CRM service.
#include "common/json.h"
#include "common/value_type.h"

#include <QDateTime>

struct CrmSavedViewEntity {
  QString key;  // "view:" followed by the view's identifier
  QString name;
  Json filters = Json::object();  // opaque here: the pipeline screens write and read it
  std::optional<QDateTime> createdAt;
  TARVO_VALUE(CrmSavedViewEntity, key, name, filters, createdAt)
};

struct SaveCrmViewUseCaseParams {
  QString entity;
  QString name;
  Json filters = Json::object();
  QString layout;
  std::optional<QString> scope;
  TARVO_VALUE(SaveCrmViewUseCaseParams, entity, name, filters, layout, scope)
};
