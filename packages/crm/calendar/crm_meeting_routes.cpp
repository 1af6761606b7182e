// The meeting screens' routes of CrmAppRouter.
#include "crm/crm_app_router.h"

QCoro::Task<void> CrmAppRouter::openMeetingsPage() {
  co_await openFullScreen("calendar/CrmCalendarPage.qml", {}, kCalendarBackground);
}

QCoro::Task<void> CrmAppRouter::openNewMeetingPage() {
  co_await openFullScreen("calendar/CrmNewMeetingPage.qml", {});
}
