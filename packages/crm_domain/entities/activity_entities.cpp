#include "crm_domain/entities/activity_entities.h"

QString CrmActivityEntity::describedIn(const QString& language) const {
  const auto text = descriptions.value(language);
  return text && !text->isEmpty() ? *text : description;
}
