// The whole program against the fake core service, in a window narrower than 900: the compact
// layout's top bar shows the current tab's bar (the pages draw none of their own), swaps it with a
// cross-fade when the member taps another tab while the tab itself shows at once, and switching
// rebuilds neither the pages nor their bars. Without the chat the calendar tab has no bar, and the
// tabs then start right under the window's top.
#include "account/current_user_controller.h"
#include "app_shell/main.h"
#include "common/deployment_settings.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "workspace/main_home/main_included_controller.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "whole_program.h"

// Named, so that its names stay its own beside the other tests in one unity build.
namespace compact_top_bar {
namespace {

using whole_program::application;

// The first item of that name under `item`, shown or not.
QQuickItem* findNamed(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findNamed(child, name)) return found;
  return nullptr;
}

// Whether `item` and every item above it are visible.
bool isShown(const QQuickItem* item) {
  for (; item; item = item->parentItem())
    if (!item->isVisible()) return false;
  return true;
}

// The names of the bars shown under `item`.
QStringList shownBars(QQuickItem* item) {
  static const QStringList kBars{"conversationsNavBar", "taskNavBar", "officeNavBar",
                                 "calendarNavBar", "homeNavBar"};
  QStringList shown;
  const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (!at->isVisible()) return;
    if (kBars.contains(at->objectName())) shown << at->objectName();
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(item);
  return shown;
}

void clickAt(QQuickWindow* window, QQuickItem* target) {
  const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

}  // namespace

TEST(CompactTopBar, ShowsTheTabsBarCrossFadesToTheNextAndKeepsThePages) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  whole_program::withoutSessionBus();
  FakeCoreService core;
  const Json chatAndTasks =
      Json::array({application(1, "chat", "app-chat"), application(2, "tms", "app-tms")});
  whole_program::addAna(core, chatAndTasks);
  DeploymentSettings settings = whole_program::settingsFor(core);
  // Every other service on a closed local port: the pages show, their lists stay empty.
  for (QString* host : {&settings.squadHost, &settings.tmsHost, &settings.crmHost,
                        &settings.hrmHost, &settings.relationshipHost})
    *host = QStringLiteral("127.0.0.1:9");
  DeploymentSettings::setCurrent(settings);

  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NO_FATAL_FAILURE(whole_program::signInAna(*navigator));
  QQuickWindow* window = DesktopWindows::instance().mainWindow();
  ASSERT_NE(window, nullptr);
  auto& user = currentUserController();
  ASSERT_TRUE(waitUntil([&] { return user.hasChatApp() && user.hasTmsApp(); }, 20000));

  window->resize(600, 800);
  QQuickItem* root = window->contentItem();
  QQuickItem* topBar = nullptr;
  QQuickItem* tabs = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        topBar = findNamed(root, QStringLiteral("compactTopBar"));
        tabs = findNamed(root, QStringLiteral("compactTabs"));
        return topBar && tabs && isShown(topBar) &&
               shownBars(topBar) == QStringList{"conversationsNavBar"};
      },
      20000))
      << (topBar ? shownBars(topBar).join(", ").toStdString() : "no top bar");
  auto* controller = findNamed(root, QStringLiteral("mainIncludedPage"))
                         ->property("controller")
                         .value<MainIncludedController*>();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->currentIndex(), MainIncludedController::Conversations);

  // The slot of each tab index in the top bar, and the tab's page.
  const auto slot = [&](int index) {
    return findNamed(topBar, QStringLiteral("compactTopBar_%1").arg(index));
  };
  const char* const pageLoaders[] = {"tab_conversations", "tab_tasks", "tab_office", "tab_calendar",
                                     "tab_home"};
  const auto pageAt = [&](int index) -> QObject* {
    QQuickItem* tab = findNamed(tabs, QString::fromLatin1(pageLoaders[index]));
    if (!tab) return nullptr;
    const QVariant item = tab->property("item");
    return item.isValid() ? item.value<QObject*>() : tab;
  };
  QList<QPointer<QObject>> pages;
  for (int index = 0; index < 5; ++index) pages << QPointer<QObject>(pageAt(index));
  for (int index = 0; index < 5; ++index) ASSERT_TRUE(pages[index]) << index;

  // The bar order with the chat and the tasks: conversations, office, tasks, calendar, home.
  const struct {
    int position;
    int index;
    const char* bar;
  } steps[] = {{1, MainIncludedController::Office, "officeNavBar"},
               {2, MainIncludedController::Tasks, "taskNavBar"},
               {3, MainIncludedController::Calendar, "calendarNavBar"},
               {4, MainIncludedController::Home, "homeNavBar"},
               {0, MainIncludedController::Conversations, "conversationsNavBar"},
               {4, MainIncludedController::Home, "homeNavBar"}};
  QHash<int, QPointer<QQuickItem>> barItems;
  int before = MainIncludedController::Conversations;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.bar);
    // A snack bar over the tab bar (the notice that no keyring is at hand) is waited away first,
    // then the tab, once it is shown and still, as a person waits for it: the bar's pills still
    // move just after a change of tab.
    ASSERT_TRUE(waitUntil(
        [&] {
          QQuickItem* snack = findNamed(root, QStringLiteral("topSnackBar"));
          return !snack || !isShown(snack);
        },
        20000));
    QQuickItem* tab = nullptr;
    QPointF lastPlace(-1e9, -1e9);
    ASSERT_TRUE(waitUntil([&] {
      tab = findNamed(root, QStringLiteral("bottomNavTab%1").arg(step.position));
      if (!tab || !isShown(tab) || tab->width() <= 0) return false;
      const QPointF place = tab->mapToScene(QPointF(0, 0));
      return std::exchange(lastPlace, place) == place;
    }));
    QQuickItem* old = slot(before);
    ASSERT_TRUE(old && isShown(old));
    clickAt(window, tab);
    // The tab shows at once; its bar fades in while the old one fades out, both shown meanwhile.
    EXPECT_EQ(controller->currentIndex(), step.index);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), step.index);
    QQuickItem* next = slot(step.index);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(isShown(next));
    EXPECT_TRUE(isShown(old)) << "the old bar went without fading";
    EXPECT_TRUE(old->property("fading").toBool());
    EXPECT_TRUE(next->property("fading").toBool());
    ASSERT_TRUE(waitUntil([&] { return !isShown(old); })) << "the old bar stayed";
    ASSERT_TRUE(waitUntil([&] { return !next->property("fading").toBool(); }));
    EXPECT_DOUBLE_EQ(next->opacity(), 1.0);
    EXPECT_EQ(shownBars(topBar), QStringList{QString::fromLatin1(step.bar)});
    // The page under it draws no bar of its own, and the tabs start under the top bar, whose
    // height is the bar's own rounded up to whole pixels.
    EXPECT_TRUE(shownBars(tabs).isEmpty()) << shownBars(tabs).join(", ").toStdString();
    QQuickItem* bar = findNamed(next, QString::fromLatin1(step.bar));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(topBar->height(), std::ceil(bar->height() - 1e-6));
    EXPECT_DOUBLE_EQ(tabs->y(), topBar->height());
    // A bar seen before is the same bar: it was kept, not made again.
    if (barItems.contains(step.index)) {
      EXPECT_EQ(barItems[step.index].data(), bar) << "the bar was made again";
    }
    barItems[step.index] = bar;
    before = step.index;
  }
  for (int index = 0; index < 5; ++index)
    EXPECT_EQ(pageAt(index), pages[index].data()) << "tab " << index << " was rebuilt";

  // Without the chat, the calendar tab is a placeholder with no bar: the top bar takes no room
  // and the tabs start at the top. The chats' and the calendar's bars went with their pages.
  whole_program::pinApplications(core, Json::array({application(2, "tms", "app-tms")}));
  runTask(user.syncMyProfile(), 20000);
  ASSERT_TRUE(waitUntil([&] { return !user.hasChatApp(); }, 20000));
  EXPECT_TRUE(waitUntil([&] {
    return !barItems[MainIncludedController::Conversations] &&
           !barItems[MainIncludedController::Calendar];
  })) << "a bar outlived its page";
  EXPECT_TRUE(barItems[MainIncludedController::Tasks]) << "the tasks' bar went with the chat";
  controller->onSelectBottomItem(MainIncludedController::Calendar);
  ASSERT_TRUE(waitUntil([&] { return shownBars(topBar).isEmpty(); }));
  EXPECT_EQ(topBar->height(), 0);
  EXPECT_EQ(tabs->y(), 0);
}

}  // namespace compact_top_bar
