#pragma once
// The fixture of the kit's offscreen view tests: a QML engine that knows the shared QML types,
// English texts, and a view loaded from QML text written in the test.
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "kit_engine.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QList>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QTest>
#include <memory>

#include "support/async.h"
#include "support/qml_view.h"

class KitViewFixture : public ::testing::Test {
protected:
  // What load() puts before a body.
  static constexpr const char* kKitImports =
      "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Localization\nimport Tarvo.Desktop\n";

  void SetUp() override {
    engine_ = kitEngine();
    Translations::instance().changeLanguage("en");
  }
  void TearDown() override { view_.reset(); }

  // QML text as it stands (with its own imports), loaded and shown, not settled yet.
  QmlView& show(const QByteArray& qml, const QVariantMap& props = {}) {
    view_ = QmlView::fromText(qml, props, engine_.get());
    EXPECT_TRUE(view_ && view_->root());
    view_->show();
    return *view_;
  }
  // A body after the kit's imports, loaded, shown and settled.
  QmlView& load(const QByteArray& body, const QVariantMap& props = {}) {
    QmlView& v = show(kKitImports + body, props);
    v.settle();
    return v;
  }

  // The first item of that name under the given one, through the visual tree (a repeater's items
  // have no object parent).
  static QQuickItem* below(QQuickItem* p, const QString& name) {
    if (!p) return nullptr;
    for (QQuickItem* c : p->childItems()) {
      if (c->objectName() == name) return c;
      if (QQuickItem* found = below(c, name)) return found;
    }
    return nullptr;
  }
  QQuickItem* child(const QString& parent, const QString& name) {
    return below(view_->item(parent), name);
  }
  // A property of the loaded root.
  QVariant root(const char* name) { return view_->root()->property(name); }
  // Waits until no tappable of the window has a burst of presses open, so that the next press
  // counts as a tap of its own.
  bool burstsClosed() {
    // A root item loaded into a window of its own is the window's in the scene only, not as an
    // object: both are looked through.
    const QList<QObject*> tops{view_->window()->contentItem(), view_->root()};
    return waitUntil([&] {
      for (QObject* top : tops)
        for (QObject* o : top->findChildren<QObject*>())
          if (o->property("windowOpen").toBool()) return false;
      return true;
    });
  }

  // Drops every pending identifier; the removal applies on the next turn of the loop.
  static void clearPendingIds() {
    auto& root = rootPersistentController();
    root.removePendingIds(root.pendingIds());
    settleQueuedCalls();
  }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QmlView> view_;
};

// The same with a test window as the app's main window, showing the main navigator: the sheets,
// popups and snack bars the router opens.
class NavigatorWindowFixture : public KitViewFixture {
protected:
  // Loads and shows the window, `size` large, with `members` (properties and functions, which
  // know the window as `win`) added to it; a fatal failure when it does not load.
  void showMainWindow(const QByteArray& members = {}, QSize size = {1000, 700}) {
    const QByteArray qml = QString(R"(
import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
Window {
    id: win
    width: %1; height: %2; visible: true; color: "#f4f6f8"
    property Navigator navigator
    NavigatorHost { anchors.fill: parent; navigator: win.navigator }
%3
})")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(QString::fromUtf8(members))
                               .toUtf8();
    auto& windows = DesktopWindows::instance();
    windows.setEngine(engine_.get());
    view_ = QmlView::fromText(qml, {{"navigator", QVariant::fromValue(windows.mainNavigator())}},
                              engine_.get());
    ASSERT_TRUE(view_->root());
    view_->show();
    windows.setMainWindow(view_->window());
  }
  // Goes back until the main navigator holds no route.
  static void closeRoutes() {
    while (!DesktopWindows::instance().mainNavigator()->routes().isEmpty()) AppRouter::back();
  }
  void TearDown() override {
    closeRoutes();
    KitViewFixture::TearDown();
  }
};
