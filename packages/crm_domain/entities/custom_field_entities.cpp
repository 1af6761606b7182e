#include "crm_domain/entities/custom_field_entities.h"

QString crmLabelIn(const CrmLabels& labels, const QString& language, const QString& fallback) {
  if (auto label = labels.value(language)) return *label;
  if (auto english = labels.value(QStringLiteral("en"))) return *english;
  if (labels.isEmpty()) return fallback;
  return labels.begin()->second;
}

QString CrmCustomFieldEntity::labelIn(const QString& language) const {
  return crmLabelIn(labels, language, code);
}

QString CrmCustomFieldDisplay::labelIn(const QString& language) const {
  return crmLabelIn(labels, language, '#' + QString::number(fieldId));
}

Json CrmCustomFieldValue::toJson() const {
  Json list = Json::array();
  for (const auto& v : values) list.push_back(v);
  return Json{{"field_id", fieldId}, {"values", list}};
}
