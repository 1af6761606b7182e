#include "notifications/notifications_pages.h"

#include "desktop/app_router.h"

void registerNotificationsPages() {
  AppRouter::registerPage(QStringLiteral("NotificationsPage"),
                          QStringLiteral("qrc:/Tarvo/Notifications/NotificationsPage.qml"));
  AppRouter::registerPage(QStringLiteral("ActivityPage"),
                          QStringLiteral("qrc:/Tarvo/Notifications/ActivityPage.qml"));
}
