/*
 * Keeps one version text for the whole process in a function-local static and builds the same
 * one-field context from it in two forms, a QVariantMap and a Json. An empty text still counts as
 * set; only std::nullopt leaves the field out.
 */
#include "conversation/module/support_controller.h"

namespace {
std::optional<QString>& version() {
  static std::optional<QString> text;
  return text;
}
}  // namespace

void SupportController::setVersionText(std::optional<QString> text) { version() = std::move(text); }

const std::optional<QString>& SupportController::versionText() { return version(); }

QVariantMap SupportController::pageContext() {
  QVariantMap context;
  if (version()) context.insert(QStringLiteral("frontend_version"), *version());
  return context;
}

Json SupportController::pageContextJson() {
  Json context = Json::object();
  if (version()) context["frontend_version"] = toStd(*version());
  return context;
}
