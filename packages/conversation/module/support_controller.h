#pragma once
// What a support chat's messages carry about this program: the version the desktop shell names
// when it starts the chat services.
#include "common/json.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class SupportController {
public:
  // "linux " and the application's version; none until the shell sets it.
  static void setVersionText(std::optional<QString> text);
  static const std::optional<QString>& versionText();
  // {"frontend_version": the version text}, or an empty map while no version is set; a new map on
  // every read.
  static QVariantMap pageContext();
  static Json pageContextJson();
};
