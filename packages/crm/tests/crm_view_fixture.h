#pragma once
// The CRM's pages and sheets offscreen over the fake CRM service: a QML engine with the kit, the
// page loaded at a size, and what is shown. Snapshots go to TARVO_SNAPSHOT_DIR.
#include "crm/crm_app_router.h"
#include "crm/crm_overview_controller.h"
#include "crm_fixture.h"
#include "desktop/app_router.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/qml_view.h"
#include "support/registered_page.h"

// Runs `task` (a sheet the CRM opens, say) while the test draws and taps what it opened; its value
// lands in `into` when it ends.
template <class T>
QCoro::Task<void> keepAnswer(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> into) {
  *into = co_await std::move(task);
}

class CrmViewFixture : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    CrmMember::instance().ssoIdLookup = [] { return std::optional<QString>("sso-ana"); };
    engine = kitEngine();
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    AppRouter::setPresenter({});
    CrmMember::instance().ssoIdLookup = nullptr;
  }
  // A page or sheet the CRM registered under `page`, opened by that name as the program does.
  QmlView& loadPage(const char* page, const QVariantMap& properties, int width, int height) {
    registerCrmPages();
    return showUrl(registeredPageUrl(QLatin1String(page)), properties, width, height);
  }
  // A part of a page (a tab, a bubble) on its own: parts have no name, as no router opens them.
  QmlView& loadPart(const char* file, const QVariantMap& properties, int width, int height) {
    return showUrl(QUrl(QStringLiteral("qrc:/Tarvo/Crm/") + QLatin1String(file)), properties, width,
                   height);
  }
  QmlView& showUrl(const QUrl& url, const QVariantMap& properties, int width, int height) {
    view = QmlView::fromUrl(url, properties, engine.get());
    EXPECT_TRUE(view && view->root());
    view->showAt(width, height);
    return *view;
  }
  QList<QQuickItem*> shownItems() { return view->shownItems(); }
  QQuickItem* shown(const QString& name) {
    for (auto* item : shownItems())
      if (item->objectName() == name) return item;
    return nullptr;
  }
  QStringList texts() { return view->shownTexts(); }
  // Clicks a tab of the main page and waits for its slide to end.
  void tab(int index) {
    ASSERT_TRUE(view->click(QStringLiteral("crmNavPill%1").arg(index)));
    ASSERT_TRUE(waitUntil([&] { return !view->root()->property("animating").toBool(); }));
    view->settle();
  }
  bool showsText(const QString& text) {
    view->settle();
    return texts().contains(text);
  }
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList snacks;
};
