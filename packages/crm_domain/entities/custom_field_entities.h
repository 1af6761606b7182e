#pragma once
// An organisation's own fields: their definitions, a record's values as shown, and a value to
// store.
#include "common/value_type.h"

using CrmLabels = ReadOnlyMap<QString, QString>;

struct CrmCustomFieldOptionEntity {
  QString code;
  QString value;
  QString label;
  TARVO_STRICT_VALUE(CrmCustomFieldOptionEntity, code, value, label)
};

struct CrmCustomFieldGroupEntity {
  qint64 id = 0;
  QString name;
  double order = 0;
  TARVO_STRICT_VALUE(CrmCustomFieldGroupEntity, id, name, order)
};

struct CrmCustomFieldEntity {
  qint64 id = 0;
  QString code;
  CrmLabels labels;  // "en", "ro", "ru", "it": the non-blank ones, trimmed
  QString fieldType;
  std::optional<CrmCustomFieldGroupEntity> group;
  double order = 0;
  bool isRequired = false;
  ReadOnlyList<CrmCustomFieldOptionEntity> options;
  Json defaultValue;
  TARVO_STRICT_VALUE(CrmCustomFieldEntity, id, code, labels, fieldType, group, order, isRequired,
                     options, defaultValue)

  // The label in `language`, else in English, else the code when there is none, else the first.
  QString labelIn(const QString& language) const;
};

struct CrmCustomFieldDisplay {
  qint64 fieldId = 0;
  CrmLabels labels;
  QString fieldType;
  std::optional<QString> groupName;
  QString valueText;
  ReadOnlyList<Json> values;  // the stored values as the service sent them (objects)
  TARVO_STRICT_VALUE(CrmCustomFieldDisplay, fieldId, labels, fieldType, groupName, valueText,
                     values)

  // The label in `language`, else in English, else "#<fieldId>" when there is none, else the
  // first.
  QString labelIn(const QString& language) const;
};

// One field's new value: {"field_id": fieldId, "values": values} on the wire.
struct CrmCustomFieldValue {
  qint64 fieldId = 0;
  QList<Json> values;
  TARVO_STRICT_VALUE(CrmCustomFieldValue, fieldId, values)
  Json toJson() const;
};

// The label lookup both kinds share: `language`, else "en", else `fallback` when there are no
// labels, else the first label.
QString crmLabelIn(const CrmLabels& labels, const QString& language, const QString& fallback);
