#pragma once
// A QML engine ready for the chat components (the kit's image providers, English texts, the light
// theme) and rows to show in them.
#include "chat_kit/model/chat_row_model.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/theme/theme.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

#include "support/qml_view.h"

class ChatViewFixture : public ::testing::Test {
public:
  static ChatRow row(ChatRowKind kind, const QString& id, const QString& author,
                     const QDateTime& at, const QString& text = {}) {
    ChatRow r;
    r.kind = kind;
    r.id = id;
    r.authorId = author;
    r.createdAt = at;
    r.text = text;
    return r;
  }
  // Every item under `root` (itself included) named `name`, in the order of the scene.
  static QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    if (root->objectName() == name) found << root;
    for (QQuickItem* child : root->childItems()) found << itemsNamed(child, name);
    return found;
  }

protected:
  void SetUp() override {
    engine = kitEngine();
    saved = Translations::instance().table();
    Translations::instance().changeLanguage("en");
    Theme::instance().setDark(false);
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    Translations::instance().setTable(saved);
  }

  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  Json saved;
};
