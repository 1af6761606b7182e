// The task screens' routes of CrmAppRouter.
#include "common/time/clock.h"
#include "crm/crm_app_router.h"
#include "crm/tasks/crm_tasks_controller.h"

namespace {
QVariantMap taskProperties(const QString& controllerTag, qint64 taskId) {
  return {{"controllerTag", controllerTag}, {"taskId", taskId}};
}
}  // namespace

QCoro::Task<void> CrmAppRouter::openTasksPage() {
  const QVariantMap none;
  co_await openFullScreen("CrmTasksPage", none);
}

QCoro::Task<void> CrmAppRouter::openTaskPage(QString controllerTag, qint64 taskId) {
  const QVariantMap properties = taskProperties(controllerTag, taskId);
  co_await openFullScreen("CrmTaskDetailPage", properties);
}

QCoro::Task<void> CrmAppRouter::openTask(crm::TaskEntity task) {
  // The page's own controller: it loads the board and keeps this task on it whatever the board
  // holds. It lives as long as the push does, so it goes when the page closes and also when no
  // page could be shown.
  static quint64 pages = 0;
  const QString tag =
      QStringLiteral("crm_task_%1_%2").arg(++pages).arg(Clock::current().now().toMSecsSinceEpoch());
  auto controller = ControllerRegistry::instance().put(std::make_shared<CrmTasksController>(), tag);
  controller->pin(task);
  const QVariantMap properties = taskProperties(tag, task.id);
  co_await openFullScreen("CrmTaskDetailPage", properties);
  ControllerRegistry::instance().remove<CrmTasksController>(tag);
}

QCoro::Task<void> CrmAppRouter::openTaskActivityPage(QString controllerTag, qint64 taskId) {
  const QVariantMap properties = taskProperties(controllerTag, taskId);
  co_await openFullScreen("CrmTaskActivityPage", properties);
}

QCoro::Task<void> CrmAppRouter::openTaskCommentsPage(QString controllerTag, qint64 taskId) {
  const QVariantMap properties = taskProperties(controllerTag, taskId);
  co_await openFullScreen("CrmTaskCommentsPage", properties);
}

QCoro::Task<void> CrmAppRouter::openTaskCommentComposer(QString controllerTag, qint64 taskId) {
  const QVariantMap properties = taskProperties(controllerTag, taskId);
  co_await openFullScreen("CrmTaskCommentComposerPage", properties, 0xFFFFFFFF);
}
