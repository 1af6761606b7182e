#include "app_shell/main.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/injector.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "support/async.h"

TEST(StartUp, FillsTheContainerAndOpensTheMainWindow) {
  // The update check at start-up goes to a closed local port, never off the machine.
  auto settings = *DeploymentSettings::fromJson(R"({"hosts": {"releaseFeedHost": "127.0.0.1:9"}})");
  DeploymentSettings::setCurrent(settings);
  QQmlApplicationEngine engine;
  LogCapture log;
  runTask(appMain(engine));

  EXPECT_TRUE(getIt().isRegistered<AuthSession>());
  ASSERT_EQ(engine.rootObjects().size(), 1);
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title(), "Tarvo");
  EXPECT_EQ(window->size(), QSize(1280, 820));
  EXPECT_EQ(window->minimumSize(), QSize(900, 640));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(log.contains("Tarvo starting"));
  EXPECT_TRUE(log.contains("main window open: 1280 x 820"));
  EXPECT_TRUE(waitUntil([&] { return log.contains("Update check failed"); }))
      << "the start-up check ran and failed quietly: " << log.text().toStdString();

  if (const QString dir = qEnvironmentVariable("TARVO_SNAPSHOT_DIR"); !dir.isEmpty()) {
    QDir().mkpath(dir);
    window->grabWindow().save(QDir(dir).filePath("main_window.png"));
  }
}
