#pragma once
// The QML engine the chat's screens are drawn in by the tests and benches that draw them: the
// kit's types, English texts, and the chat's views reading the signed-in member from `user`.
#include "app_shell/modules.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <memory>

inline std::unique_ptr<QQmlEngine> conversationViewEngine(const ICurrentUserProvider& user) {
  auto engine = kitEngine();
  Translations::instance().changeLanguage("en");
  wireConversationView(user);
  return engine;
}
