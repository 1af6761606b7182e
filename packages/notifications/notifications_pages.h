#pragma once
// The page names the routers open: "NotificationsPage" (the main router pushes it from the home
// page's bell) and "ActivityPage" (the desktop shell's activity section).
void registerNotificationsPages();
