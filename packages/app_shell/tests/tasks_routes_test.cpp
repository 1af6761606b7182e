// The tasks tab's more menu over the program's own registrations: it opens the chat's action
// sheet the program registered, with a new task always, and a new list and the task service's web
// application with the service (the fake task service over TLS behind the program's own client).
#include "auth_data/local/auth_local_source.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/auth_session.h"
#include "common/domain_resources/injector.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "tasks/task_view_item.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QQuickWindow>

#include "production_registrations.h"
#include "support/async.h"
#include "support/fake_tasks_service.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/test_certificates.h"

namespace {

TEST(TasksRoutes, TheMoreMenuOpensTheChatsActionSheetWithTheTaskServicesActionsOnlyWithIt) {
  FakeTasksService service;
  service.projects << Json{
      {"id", 71}, {"name", "Website launch"}, {"web_url", "https://tms.example/projects/71/"}};
  DeploymentSettings settings = DeploymentSettings::current();
  settings.tmsHost = service.host();
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);
  QQmlApplicationEngine& engine = useProductionRegistrations();
  engine.addImportPath(QStringLiteral("qrc:/"));
  getIt().get<AuthSession>()->setApps({App{QStringLiteral("tms"), QStringLiteral("tms-token")}});
  runTask(getIt().get<AuthLocalSource>()->setTokens("access-1", "refresh-1"));
  QQuickWindow main;
  DesktopWindows::instance().setMainWindow(&main);
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  QObject guard;
  QString url;
  QStringList keys;
  QObject::connect(navigator, &Navigator::sheetRequested, &guard,
                   [&](const QString&, const QString& address, const QVariantMap& properties, bool,
                       bool, const QColor&, qreal) {
                     url = address;
                     keys.clear();
                     for (const QVariant& action : properties.value("actions").toList())
                       keys << action.toMap().value("key").toString();
                   });
  const QStringList withService{"task_new", "list_add", "task_open_tms"};
  for (const bool hasService : {true, false}) {
    SCOPED_TRACE(hasService ? "with the task service" : "without it");
    tms::taskServiceProbe() = [hasService] { return hasService; };
    auto view = openRegisteredPage("TaskPage", {}, &engine);
    ASSERT_TRUE(view && view->root());
    view->showAt(420, 860);
    // The web application's address comes with the lists: the menu is asked again until then.
    const QStringList expected = hasService ? withService : QStringList{"task_new"};
    EXPECT_TRUE(waitUntil([&] {
      keys.clear();
      view->settle();
      if (!view->click(QStringLiteral("taskMoreButton"))) return false;
      waitUntil([&] { return !keys.isEmpty(); });
      while (!navigator->routes().isEmpty()) navigator->pop();
      return keys == expected;
    })) << keys.join(", ").toStdString();
    EXPECT_EQ(url, "qrc:/Tarvo/Conversation/ConversationsMoreSheet.qml");
  }
  tms::taskServiceProbe() = nullptr;
  DeploymentSettings::setCurrent(DeploymentSettings{});
  DesktopWindows::instance().setMainWindow(nullptr);
}

}  // namespace
