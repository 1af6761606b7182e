/*
 * Opens the screens of the hiring mini-app through the desktop router. Page names are first
 * registered with their QML files, and each later lookup goes through `pageUrl`, which makes sure
 * of that registration. Pages are pushed as detached tasks, so the caller does not wait for them,
 * while a sheet is awaited and hands its result back.
 */
#include "hrm/hrm_app_router.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"

namespace hrm {

namespace {
QString fileUrl(const char* file) {
  return QStringLiteral("qrc:/Tarvo/Hrm/") + QLatin1String(file);
}
}  // namespace

void registerHrmPages() {
  // The initialiser of a function-local static runs once, even with several threads calling, so
  // repeated calls register nothing twice.
  static const bool once = [] {
    const std::pair<const char*, const char*> pages[] = {
        {"HrmMainPage", "HrmMainPage.qml"},
        {"HrmFullScreenFrame", "HrmFullScreenFrame.qml"},
        {"HrmTasksPage", "HrmTasksPage.qml"},
        {"HrmCandidatePage", "HrmCandidatePage.qml"},
        {"HrmOptionSheet", "HrmOptionSheet.qml"},
        {"HrmTaskFiltersSheet", "HrmTaskFiltersSheet.qml"},
        {"HrmRefuseSheet", "HrmRefuseSheet.qml"},
        {"HrmNewTaskSheet", "HrmNewTaskSheet.qml"},
    };
    for (const auto& [name, file] : pages)
      AppRouter::registerPage(QLatin1String(name), fileUrl(file));
    return true;
  }();
  (void)once;
}

QString HrmAppRouter::pageUrl(const char* pageName) {
  // Registering here means that no caller has to do it before asking for an address.
  registerHrmPages();
  return AppRouter::pageUrl(QLatin1String(pageName));
}

void HrmAppRouter::openMainPage() {
  // Every opening stacks a new main page; nothing checks for one already shown.
  detachLogged(AppRouter::pushSlideRight(pageUrl("HrmMainPage"), {}, kMainPageName),
               "opening the hiring mini-app");
}

void HrmAppRouter::openFullScreen(const char* pageName, QVariantMap properties) {
  // The route shows the frame, and the real page travels inside as data. For candidate 7 the frame
  // gets the candidate page's address as `pageUrl` and {candidateId: 7} as `pageProperties`.
  QVariantMap frame{{"pageUrl", pageUrl(pageName)},
                    {"pageProperties", properties},
                    {"background", QColor::fromRgba(kBackground)}};
  // No route name: the route is named after the moment it was pushed.
  detachLogged(AppRouter::pushSlideRight(pageUrl("HrmFullScreenFrame"), frame),
               "opening a hiring page");
}

void HrmAppRouter::openTasksPage() { openFullScreen("HrmTasksPage", {}); }

void HrmAppRouter::openCandidatePage(qint64 candidateId) {
  openFullScreen("HrmCandidatePage", {{"candidateId", candidateId}});
}

QCoro::Task<QVariant> HrmAppRouter::showSheet(const char* sheetName, QVariantMap properties) {
  const QString sheet = pageUrl(sheetName);
  const QColor barrier = QColor::fromRgba(kSheetBarrier);
  co_return co_await AppRouter::showSheet(sheet, properties, true, barrier);
}

}  // namespace hrm
