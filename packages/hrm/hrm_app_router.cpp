#include "hrm/hrm_app_router.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"

namespace hrm {

QString HrmAppRouter::url(const char* file) {
  return QStringLiteral("qrc:/Tarvo/Hrm/") + QLatin1String(file);
}

void registerHrmPages() {
  static const bool once = [] {
    const std::pair<const char*, const char*> pages[] = {
        {"HrmMainPage", "HrmMainPage.qml"},
        {"HrmTasksPage", "HrmTasksPage.qml"},
        {"HrmCandidatePage", "HrmCandidatePage.qml"},
        {"HrmOptionSheet", "HrmOptionSheet.qml"},
        {"HrmTaskFiltersSheet", "HrmTaskFiltersSheet.qml"},
        {"HrmRefuseSheet", "HrmRefuseSheet.qml"},
        {"HrmNewTaskSheet", "HrmNewTaskSheet.qml"},
    };
    for (const auto& [name, file] : pages)
      AppRouter::registerPage(QLatin1String(name), HrmAppRouter::url(file));
    return true;
  }();
  (void)once;
}

void HrmAppRouter::openMainPage() {
  registerHrmPages();
  // Every opening stacks a new main page; nothing checks for one already shown.
  detachLogged(AppRouter::pushSlideRight(url("HrmMainPage.qml"), {}, kMainPageName),
               "opening the hiring mini-app");
}

void HrmAppRouter::openFullScreen(const char* file, QVariantMap properties) {
  registerHrmPages();
  QVariantMap frame{{"pageUrl", url(file)},
                    {"pageProperties", properties},
                    {"background", QColor::fromRgba(kBackground)}};
  // No route name: the route is named after the moment it was pushed.
  detachLogged(AppRouter::pushSlideRight(url("HrmFullScreenFrame.qml"), frame),
               "opening a hiring page");
}

void HrmAppRouter::openTasksPage() { openFullScreen("HrmTasksPage.qml", {}); }

void HrmAppRouter::openCandidatePage(qint64 candidateId) {
  openFullScreen("HrmCandidatePage.qml", {{"candidateId", candidateId}});
}

QCoro::Task<QVariant> HrmAppRouter::showSheet(const char* file, QVariantMap properties) {
  registerHrmPages();
  const QString sheet = url(file);
  const QColor barrier = QColor::fromRgba(kSheetBarrier);
  co_return co_await AppRouter::showSheet(sheet, properties, true, barrier);
}

}  // namespace hrm
