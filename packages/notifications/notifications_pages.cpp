/*
 * Registers the two QML pages by name and seeds the shared unread total from the sample feed, so
 * the total holds a count before a controller has started.
 */
#include "notifications/notifications_pages.h"

#include "desktop/app_router.h"
#include "notifications/activity_items.h"
#include "notifications_domain/unread/activity_unread.h"

void registerNotificationsPages() {
  AppRouter::registerPage(QStringLiteral("NotificationsPage"),
                          QStringLiteral("qrc:/Tarvo/Notifications/NotificationsPage.qml"));
  AppRouter::registerPage(QStringLiteral("ActivityPage"),
                          QStringLiteral("qrc:/Tarvo/Notifications/ActivityPage.qml"));
  ActivityUnread::instance().setEntriesTotal(unreadEntries(sampleActivity()));
}
