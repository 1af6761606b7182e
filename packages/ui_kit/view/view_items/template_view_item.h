#pragma once
// A message template offered to the member.
#include "ui_kit/view/view_items/edit_text_view_item.h"

#include <QString>
#include <optional>

enum class TemplateType {
  custom,
  shareLink,
  grateful,
  collaboration,
  catchUp,
  authFailed,
  organizations
};

QString enumText(TemplateType type);
// The type named by a template-type text from the services; `custom` for any other text.
TemplateType templateTypeFromText(const QString& text);

struct TemplateViewItem : BaseViewItem {
  qint64 id = 0;
  QString titleKey;
  QString subject;
  QString body;
  TemplateType type = TemplateType::custom;
};
