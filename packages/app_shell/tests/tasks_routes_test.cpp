// The tasks tab's more menu over the program's own registrations: it opens the chat's action
// sheet the program registered, with a new task always and a new list with the task service.
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "tasks/task_view_item.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QQuickWindow>

#include "production_registrations.h"
#include "support/async.h"
#include "support/qml_view.h"

namespace {

TEST(TasksRoutes, TheMoreMenuOpensTheChatsActionSheetWithTheTaskServicesActionsOnlyWithIt) {
  QQmlApplicationEngine& engine = useProductionRegistrations();
  engine.addImportPath(QStringLiteral("qrc:/"));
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
  // The task service answers nothing here: its web application's address never comes.
  for (const bool service : {true, false}) {
    SCOPED_TRACE(service ? "with the task service" : "without it");
    tms::taskServiceProbe() = [service] { return service; };
    auto view =
        QmlView::fromUrl(QUrl(QStringLiteral("qrc:/Tarvo/Tasks/TaskPage.qml")), {}, &engine);
    ASSERT_TRUE(view && view->root());
    view->window()->resize(420, 860);
    qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(420, 860));
    view->show();
    view->settle();
    keys.clear();
    ASSERT_TRUE(view->click(QStringLiteral("taskMoreButton")));
    ASSERT_TRUE(waitUntil([&] { return !keys.isEmpty(); }));
    EXPECT_EQ(url, "qrc:/Tarvo/Conversation/ConversationsMoreSheet.qml");
    EXPECT_EQ(keys, service ? (QStringList{"task_new", "list_add"}) : QStringList{"task_new"});
    while (!navigator->routes().isEmpty()) navigator->pop();
  }
  tms::taskServiceProbe() = nullptr;
  DesktopWindows::instance().setMainWindow(nullptr);
}

}  // namespace
