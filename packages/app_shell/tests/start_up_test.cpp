#include "app_shell/main.h"
#include "app_shell/modules.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/injector.h"
#include "conversation_data/store/store_schema.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "object_store/store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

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
  // 1280 x 820, made to fit a smaller screen (the test platform's is), never under 400 x 600.
  const QSize fitted = QSize(1280, 820)
                           .boundedTo(window->screen()->availableGeometry().size())
                           .expandedTo(QSize(400, 600));
  EXPECT_EQ(window->size(), fitted);
  EXPECT_EQ(window->minimumSize(), QSize(400, 600));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(log.contains("Tarvo starting"));
  EXPECT_TRUE(log.contains(
      QStringLiteral("main window open: %1 x %2").arg(fitted.width()).arg(fitted.height())));
  // Nobody is signed in: the start-up line says so, and the onboarding is the one page.
  EXPECT_TRUE(log.contains("get user session null"));
  auto* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->routes(), QStringList{"OnboardingPage"});
  // Pages hang in the scene by their visual parent only: search the item tree.
  std::function<QQuickItem*(QQuickItem*, const QString&)> find = [&](QQuickItem* item,
                                                                     const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return static_cast<QQuickItem*>(nullptr);
  };
  EXPECT_TRUE(waitUntil([&] {
    QQuickItem* onboarding = find(window->contentItem(), "onboardingPage");
    return onboarding && onboarding->isVisible() && onboarding->opacity() == 1.0;
  })) << "the onboarding page shows";
  EXPECT_EQ(find(window->contentItem(), "mainIncludedPage"), nullptr);
  EXPECT_TRUE(AppRouter::isPageRegistered("OnboardingPage"));
  EXPECT_TRUE(AppRouter::isPageRegistered("MainIncludedPage"));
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

// The chat's cache store cannot be made (a file stands where its folder goes): the program still
// starts, and the log says why the chat's screens will not open.
TEST(StartUp, AChatThatCannotStartIsLoggedAndTheRestStarts) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
  DeploymentSettings::setCurrent(
      *DeploymentSettings::fromJson(R"({"hosts": {"releaseFeedHost": "127.0.0.1:9"}})"));
  const QString chatStore =
      objectstore::storeDirectory(QString::fromLatin1(conversation_store::kStoreDirectoryName));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(chatStore).path()));
  QFile blocker(chatStore);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  QQmlApplicationEngine engine;
  LogCapture log;
  runTask(registerApp(engine));

  EXPECT_TRUE(log.contains("chat start-up failed")) << log.text().toStdString();
  EXPECT_TRUE(log.contains("dependencies ready"));
  EXPECT_TRUE(QFileInfo(chatStore).isFile()) << "nothing was put in the blocker's place";
  // The chat stays failed: a later opening of it hears the same failure, not a fresh start.
  EXPECT_FALSE(runTask(moduleRegistry().ensureInit(QStringLiteral("openConversations"), getIt())));
  EXPECT_TRUE(AppRouter::isPageRegistered("OnboardingPage"));
  DeploymentSettings::setCurrent(DeploymentSettings{});
}
