#pragma once
// The page names the routers open: "NotificationsPage" (the main router pushes it from the home
// page's bell) and "ActivityPage" (the desktop shell's activity section, built when the member
// first opens it). The rail's count of the feed's unread entries is given here, without the page.
void registerNotificationsPages();
