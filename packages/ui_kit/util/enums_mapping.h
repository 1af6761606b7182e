#pragma once
#include "account_domain/entities/setting_type.h"
#include "common/value_type.h"
#include "ui_kit/view/view_items/section_filter_type.h"

#include <QString>
#include <optional>

// A picture of the icon set by name, as a settings row draws it. `height` is nominal: the drawing
// passes it through the screen-size scaler; absent means the icon's own size. `grey` tints it with
// the icon set's grey.
struct AppIconRef {
  QString name;
  std::optional<double> height;
  bool grey = false;
  TARVO_VALUE(AppIconRef, name, height, grey)
};

// The row icon of a setting kind, or none.
std::optional<AppIconRef> icon(SettingType type);

// The translated title of a section-filter kind.
QString title(SectionFilterType type);
