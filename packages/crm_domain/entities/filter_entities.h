#pragma once
// The short lists CRM choices are made from, and the connected channel accounts opportunities
// come from.
#include "common/value_type.h"

enum class CrmFilterOptionKind {
  sources,
  tags,
  products,
  users,
  lostReasons,
  industries,
  companySizes,
  countries
};
QString enumText(CrmFilterOptionKind kind);

struct CrmFilterOptionEntity {
  qint64 id = 0;
  QString name;
  TARVO_STRICT_VALUE(CrmFilterOptionEntity, id, name)
};

// A plain holder: no value equality of its own is relied on.
struct CrmSourceAssetEntity {
  QString id;
  QString label;
  QString platform;
  TARVO_VALUE(CrmSourceAssetEntity, id, label, platform)
};
