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

TEST(StartUp, AnApplicationGroupNoStoreAcceptsStopsBeforeAnyStep) {
  auto settings = *DeploymentSettings::fromJson(
      R"({"applicationGroup": "group.app.tarvo.far-too-long", "hosts": {"releaseFeedHost": "127.0.0.1:9"}})");
  DeploymentSettings::setCurrent(settings);
  QQmlApplicationEngine engine;
  LogCapture log;
  try {
    runTask(appMain(engine));
    ADD_FAILURE() << "start-up went on";
  } catch (const StartUpError& e) {
    EXPECT_STREQ(e.what(),
                 "The deployment settings name the application group "
                 "\"group.app.tarvo.far-too-long\" (28 characters); it must be 1 to 19 characters "
                 "long.");
  }
  EXPECT_TRUE(engine.rootObjects().isEmpty());
  EXPECT_FALSE(log.contains("dependencies ready"));
  DeploymentSettings::setCurrent(DeploymentSettings{});
}
