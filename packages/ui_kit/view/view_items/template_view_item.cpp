/*
 * Translates template types to texts and back through one table, so both directions agree.
 */
#include "ui_kit/view/view_items/template_view_item.h"

#include <array>
#include <utility>

namespace {
// A new type needs a row here and a larger count; without a row its text is "custom".
constexpr std::array<std::pair<TemplateType, const char*>, 7> kNames{{
    {TemplateType::custom, "custom"},
    {TemplateType::shareLink, "shareLink"},
    {TemplateType::grateful, "grateful"},
    {TemplateType::collaboration, "collaboration"},
    {TemplateType::catchUp, "catchUp"},
    {TemplateType::authFailed, "authFailed"},
    {TemplateType::organizations, "organizations"},
}};
}  // namespace

QString enumText(TemplateType type) {
  for (const auto& [t, name] : kNames)
    if (t == type) return QString::fromLatin1(name);
  return QStringLiteral("custom");
}

TemplateType templateTypeFromText(const QString& text) {
  // The comparison is exact and minds case: "catchUp" is found, while "CatchUp" gives custom.
  for (const auto& [t, name] : kNames)
    if (text == QLatin1String(name)) return t;
  return TemplateType::custom;
}
