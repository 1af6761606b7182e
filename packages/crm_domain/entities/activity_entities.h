#pragma once
// The CRM's log of what happened: notes, chats, tasks, documents and lifecycle changes.
#include "common/value_type.h"

struct CrmActivityPersonEntity {
  QString id;
  QString name;
  std::optional<QString> photoUrl;
  TARVO_STRICT_VALUE(CrmActivityPersonEntity, id, name, photoUrl)
};

struct CrmActivityRecordEntity {
  QString kind;
  qint64 id = 0;
  QString name;
  TARVO_STRICT_VALUE(CrmActivityRecordEntity, kind, id, name)
};

struct CrmActivityEntity {
  qint64 id = 0;
  QString category;
  QString type;
  QString action;
  QString channel;
  QString description;
  ReadOnlyMap<QString, QString> descriptions;  // by language code, non-empty ones only
  std::optional<QString> comment;
  bool isSystem = false;
  QDateTime createdAt;
  std::optional<CrmActivityPersonEntity> createdBy;
  std::optional<CrmActivityRecordEntity> record;
  TARVO_STRICT_VALUE(CrmActivityEntity, id, category, type, action, channel, description,
                     descriptions, comment, isSystem, createdAt, createdBy, record)

  // The description in `language` when there is a non-empty one, else the default description.
  QString describedIn(const QString& language) const;
};

struct CrmActivityPageEntity {
  std::optional<qint64> next;
  ReadOnlyList<CrmActivityEntity> activities;
  TARVO_STRICT_VALUE(CrmActivityPageEntity, next, activities)
};
