// The meeting screens' routes of CrmAppRouter.
#include "crm/crm_app_router.h"

// The calendar passes a background of its own; the new-meeting page below keeps openFullScreen()'s
// default.
QCoro::Task<void> CrmAppRouter::openMeetingsPage() {
  const QVariantMap none;
  co_await openFullScreen("CrmCalendarPage", none, kCalendarBackground);
}

QCoro::Task<void> CrmAppRouter::openNewMeetingPage() {
  const QVariantMap none;
  co_await openFullScreen("CrmNewMeetingPage", none);
}
