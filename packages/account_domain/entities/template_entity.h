#pragma once
#include "common/value_type.h"

#include <QString>
#include <optional>

// A support-message template shipped with the application. The kind stays a text; readers match
// it by name against the template kinds and take `custom` when none has that name.
struct TemplateEntity {
  std::optional<qint64> id;
  std::optional<QString> titleKey;
  std::optional<QString> templateType;
  std::optional<QString> subject;
  std::optional<QString> body;
  TARVO_VALUE(TemplateEntity, id, titleKey, templateType, subject, body)
};
