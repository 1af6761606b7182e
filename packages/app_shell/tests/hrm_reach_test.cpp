// The hiring mini-app as a member reaches it: "openHrm" on the app-wide bus (the launcher's hiring
// tile posts it) goes through the entry view to the module registry, and every arrival pushes the
// hiring main page ("HrmMainPage") on the main navigator, where it is drawn.
#include "app_shell/entry_controller.h"
#include "app_shell/modules.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include "reach_window.h"
#include "support/async.h"
#include "support/qml_view.h"

namespace {

class HrmReach : public ::testing::Test {
protected:
  void SetUp() override {
    Translations::instance().initialise();
    Translations::instance().changeLanguage("en");
    setUpKitEngine(engine);
    navigator = DesktopWindows::instance().mainNavigator();
    view = QmlView::fromText(kMainWindow, {{"navigator", QVariant::fromValue(navigator)}}, &engine);
    ASSERT_TRUE(view && view->window());
    DesktopWindows::instance().setMainWindow(view->window());
    QObject::connect(navigator, &Navigator::pushRequested, &guard,
                     [this](const QString& name, const QString& url, const QVariantMap&, bool) {
                       pushed << name + " " + url;
                     });
  }
  void TearDown() override {
    while (!navigator->routes().isEmpty()) navigator->pop();
    view.reset();
    DesktopWindows::instance().setMainWindow(nullptr);
  }

  // Posts the tag as a launcher or a link would, and waits until the bus delivered it.
  void post(EntryController& entry) {
    entry.openAppDelayMs = 0;
    entry.listen(rootPersistentController());
    bool delivered = false;
    Subscription seen = rootPersistentController().eventBus.stream().listen(
        [&](const EventViewModel& event) { delivered |= event.tag == "openHrm"; });
    rootPersistentController().addNewEvent({QStringLiteral("openHrm"), {}});
    ASSERT_TRUE(waitUntil([&] { return delivered; }));
  }

  QQmlEngine engine;
  Navigator* navigator = nullptr;
  std::unique_ptr<QmlView> view;
  QObject guard;
  QStringList pushed;
};

TEST_F(HrmReach, EachOpenHrmOnTheBusPushesTheHiringMainPage) {
  EntryController entry(moduleRegistry(), getIt(), servicesFor(true));
  const QString expected = QStringLiteral("HrmMainPage qrc:/Tarvo/Hrm/HrmMainPage.qml");
  for (int arrival = 1; arrival <= 2; ++arrival) {
    post(entry);
    ASSERT_TRUE(waitUntil([&] { return pushed.size() == arrival; })) << "arrival " << arrival;
    EXPECT_EQ(pushed.last(), expected);
  }
  EXPECT_EQ(navigator->routes(), QStringList({"HrmMainPage", "HrmMainPage"}))
      << "every arrival stacks a page of its own";
  EXPECT_EQ(AppRouter::pageUrl("HrmMainPage"), "qrc:/Tarvo/Hrm/HrmMainPage.qml");

  // The page on top is the real one, drawn with its way to the tasks.
  QQuickItem* section = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    section = view->item("hrmTasksSection");
    return section && section->isVisible() && section->width() > 0;
  }));
  view->settle();
  view->snapshot("hrm_main_page_from_the_bus");
}

TEST_F(HrmReach, WithoutAMemberTheTagOpensNothing) {
  EntryController entry(moduleRegistry(), getIt(), servicesFor(false));
  post(entry);
  // Let whatever the dispatch might start run out before looking.
  QEventLoop loop;
  QTimer::singleShot(100, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(pushed.isEmpty());
  EXPECT_TRUE(navigator->routes().isEmpty());
}

}  // namespace
