/*
 * Fills three sections of one screen, each with its own rows, loading flag and failed flag, and
 * emits `changed` as a load starts and as it ends. Tasks and meetings are asked for with the id
 * that `CrmMember` gives; the activity feed goes without it. A load that fails marks its section
 * failed only when there are no earlier rows to keep. A later `CrmMember::changed` starts the
 * failed loads that depend on the id again.
 */
#include "crm/crm_overview_controller.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm_domain/usecases/crm_usecases.h"

#include <QPointer>
#include <algorithm>

CrmMember& CrmMember::instance() {
  static CrmMember member;
  return member;
}

void CrmOverviewController::onInit() {
  BaseGetXController::onInit();
  // A card that could not load for want of the member loads as soon as the member is known.
  memberChanges_ = connect(&CrmMember::instance(), &CrmMember::changed, this, [this] {
    if (!CrmMember::instance().ssoId()) return;
    // `loading` is checked so that a second signal does not start another load beside one under
    // way.
    if (tasks_.failed && tasks_.items.isEmpty() && !tasks_.loading)
      detachLogged(loadTasks(), "loading the CRM overview's tasks");
    if (meetings_.failed && meetings_.items.isEmpty() && !meetings_.loading)
      detachLogged(loadMeetings(), "loading the CRM overview's meetings");
  });
  detachLogged(load(), "loading the CRM overview");
}

QCoro::Task<void> CrmOverviewController::load() {
  // The three cards load side by side.
  QCoro::Task<void> tasks = loadTasks();
  // A QCoro task runs from the call up to its first suspension, so all three loads are started
  // before the first wait below; awaiting each call in turn would run them one after another.
  QCoro::Task<void> meetings = loadMeetings();
  QCoro::Task<void> activity = loadActivity();
  co_await std::move(tasks);
  co_await std::move(meetings);
  co_await std::move(activity);
}

QCoro::Task<void> CrmOverviewController::loadTasks() {
  const std::optional<QString> sso = CrmMember::instance().ssoId();
  if (!sso) {
    // Without the member nothing can be asked; the card says so and offers to try again.
    tasks_.failed = tasks_.items.isEmpty();
    emit changed();
    co_return;
  }
  tasks_.loading = true;
  emit changed();
  QPointer<CrmOverviewController> self(this);
  // Tomorrow's local midnight, exclusive: on 14 May a task due at 23:59 that day is taken, and one
  // due on 15 May at 00:00 is not.
  const QDateTime limit(Clock::current().now().toLocalTime().date().addDays(1), QTime(0, 0));
  auto useCase = getUseCase<crm::GetTasksUseCase>();
  QList<crm::TaskEntity> result;
  bool failed = false;
  std::optional<qint64> page;
  for (int i = 0; i < kMaxTaskPages; ++i) {
    crm::GetTasksUseCaseParams params;
    params.owner = sso;
    params.page = page;
    const Either<crm::TasksPageEntity> answer = co_await useCase->call(std::move(params));
    // The controller may be gone after the wait, and no member can be touched then.
    if (!self) co_return;
    if (!answer) {
      failed = true;
      break;
    }
    for (const auto& task : answer->tasks)
      if (!task.completedAt && task.deadline && *task.deadline < limit) result << task;
    page = answer->next;
    if (!page) break;
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const auto& a, const auto& b) { return *a.deadline < *b.deadline; });
  tasks_.loading = false;
  // Rows found before a page failed still count: four from page one and an error on page two show
  // as four rows without a failure. An error on page one leaves the rows of an earlier load in
  // place.
  if (!failed || !result.isEmpty()) {
    tasks_.failed = false;
    tasks_.items = result;
  } else {
    tasks_.failed = tasks_.items.isEmpty();
  }
  emit changed();
}

QCoro::Task<void> CrmOverviewController::loadMeetings() {
  const std::optional<QString> sso = CrmMember::instance().ssoId();
  if (!sso) {
    meetings_.failed = meetings_.items.isEmpty();
    emit changed();
    co_return;
  }
  meetings_.loading = true;
  emit changed();
  QPointer<CrmOverviewController> self(this);
  const QDateTime today(Clock::current().now().toLocalTime().date(), QTime(0, 0));
  GetCrmMeetingsUseCaseParams params{today, today, sso};
  auto useCase = getUseCase<GetCrmMeetingsUseCase>();
  const Either<QList<CrmMeetingEntity>> answer = co_await useCase->call(std::move(params));
  if (!self) co_return;
  meetings_.loading = false;
  if (answer) {
    meetings_.failed = false;
    QList<CrmMeetingEntity> sorted = *answer;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.startsAt < b.startsAt; });
    meetings_.items = sorted;
  } else {
    meetings_.failed = meetings_.items.isEmpty();
  }
  emit changed();
}

QCoro::Task<void> CrmOverviewController::loadActivity() {
  activity_.loading = true;
  emit changed();
  QPointer<CrmOverviewController> self(this);
  GetCrmActivityFeedUseCaseParams params{kActivityCategories, std::nullopt};
  auto useCase = getUseCase<GetCrmActivityFeedUseCase>();
  const Either<CrmActivityPageEntity> answer = co_await useCase->call(std::move(params));
  if (!self) co_return;
  activity_.loading = false;
  if (answer) {
    activity_.failed = false;
    activity_.items = QList<CrmActivityEntity>(answer->activities.begin(), answer->activities.end())
                          .mid(0, kActivityRows);
  } else {
    activity_.failed = activity_.items.isEmpty();
  }
  emit changed();
}

#include "moc_crm_overview_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
