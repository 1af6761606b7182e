// The launcher's tiles over the program's own registrations: a tile that opens a page by name
// opens the page the program registered under it.
#include "workspace/launcher/app_launcher.h"

#include <gtest/gtest.h>

#include "production_registrations.h"
#include "route_catcher.h"
#include "support/async.h"

namespace {

TEST(LauncherRoutes, TheAgentsTileWithoutAnAgentsActionOpensTheAgentsPage) {
  useProductionRegistrations();
  RouteCatcher routes(QSize(1200, 800));
  AppLauncher launcher;
  ApplicationEntity agents;
  agents.type = ApplicationType::squad;
  agents.name = QStringLiteral("AI agents");
  launcher.openApp(appViewItemOf(agents));
  ASSERT_TRUE(waitUntil([&] { return routes.opened(QStringLiteral("AgentsPage")); }));
  EXPECT_EQ(routes.routes.constLast().how, "push");
  EXPECT_EQ(routes.routes.constLast().url, "qrc:/Tarvo/Conversation/AgentsPage.qml");
  EXPECT_FALSE(launcher.tapped()) << "the tile runs no module";
}

}  // namespace
