// The whole program against the fake core service: the member works in the main page while the
// AI agents application is granted and then taken away at the service; the next profile
// synchronisation (what the home and launcher refreshes run) brings the conversation list's agents
// tab in and out, in the compact layout and in the desktop shell's chat pane, with no restart.
// The compact list keeps the tab bar's height free at its foot.
#include "account/current_user_controller.h"
#include "app_shell/main.h"
#include "common/deployment_settings.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "whole_program.h"

using whole_program::application;

namespace {

QQuickItem* findShown(QQuickItem* item, const QString& name) {
  if (!item->isVisible()) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findShown(child, name)) return found;
  return nullptr;
}

// The tab identifiers the shown conversation list offers; empty while none is shown.
QStringList shownTabs(QQuickWindow* window) {
  QQuickItem* page = findShown(window->contentItem(), QStringLiteral("conversationsPage"));
  if (!page) return {};
  QStringList ids;
  for (const QVariant& tab : page->property("tabs").toList())
    ids << tab.toMap().value(QStringLiteral("id")).toString();
  return ids;
}

void click(QQuickWindow* window, const QString& name) {
  QQuickItem* target = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    target = findShown(window->contentItem(), name);
    return target && target->width() > 0;
  })) << name.toStdString();
  const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void snapshot(QQuickWindow* window, const char* name) {
  const QString dir = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  window->grabWindow().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
}

}  // namespace

TEST(AgentsTab, FollowsTheAgentsApplicationGrantedAndTakenAwayInBothLayouts) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  whole_program::withoutSessionBus();
  FakeCoreService core;
  const Json chatOnly = Json::array({application(1, "chat", "app-chat")});
  Json withAgents = chatOnly;
  withAgents.push_back(application(4, "squad", "app-squad"));
  whole_program::addAna(core, chatOnly);
  DeploymentSettings settings = whole_program::settingsFor(core);
  settings.squadHost = QStringLiteral("127.0.0.1:9");  // the agents service: a closed local port
  DeploymentSettings::setCurrent(settings);

  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NO_FATAL_FAILURE(whole_program::signInAna(*navigator));
  QQuickWindow* window = DesktopWindows::instance().mainWindow();
  ASSERT_NE(window, nullptr);
  auto& user = currentUserController();
  ASSERT_TRUE(waitUntil([&] { return user.hasChatApp(); }, 20000));

  // The compact layout: the chats tab is the first, its list without the agents tab.
  window->resize(600, 800);
  ASSERT_TRUE(waitUntil([&] { return shownTabs(window).contains("all"); }, 20000));
  EXPECT_FALSE(shownTabs(window).contains("agent")) << shownTabs(window).join(", ").toStdString();
  // The list keeps the floating tab bar's height free at its foot.
  QQuickItem* list = findShown(window->contentItem(), QStringLiteral("conversationsPage"));
  QQuickItem* bar = findShown(window->contentItem(), QStringLiteral("compactTabBar"));
  ASSERT_TRUE(list && bar);
  EXPECT_GT(bar->height(), 0);
  EXPECT_EQ(list->property("bottomInset").toReal(), bar->height());

  const struct {
    const Json* applications;
    bool agents;
  } steps[] = {{&withAgents, true}, {&chatOnly, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.agents ? "granted, compact" : "taken away, compact");
    whole_program::pinApplications(core, *step.applications);
    runTask(user.syncMyProfile(), 20000);
    ASSERT_TRUE(waitUntil([&] { return user.hasSquadApp() == step.agents; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return shownTabs(window).contains("agent") == step.agents; }))
        << shownTabs(window).join(", ").toStdString();
    if (step.agents) snapshot(window, "agents_tab_compact_granted");
  }

  // The desktop shell's chat pane, opened from the rail, follows the same way.
  window->resize(1280, 820);
  ASSERT_NO_FATAL_FAILURE(click(window, QStringLiteral("railChat")));
  ASSERT_TRUE(waitUntil([&] { return shownTabs(window).contains("all"); }, 20000));
  EXPECT_FALSE(shownTabs(window).contains("agent"));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.agents ? "granted, desktop" : "taken away, desktop");
    whole_program::pinApplications(core, *step.applications);
    runTask(user.syncMyProfile(), 20000);
    ASSERT_TRUE(waitUntil([&] { return user.hasSquadApp() == step.agents; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return shownTabs(window).contains("agent") == step.agents; }))
        << shownTabs(window).join(", ").toStdString();
    if (step.agents) snapshot(window, "agents_tab_desktop_granted");
  }
}
