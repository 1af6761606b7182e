/*
 * Fetches the chat application's templates and its disabled categories, merges them into
 * templates_, and writes the whole map back when a switch is flipped. startPage() detaches load(),
 * which fills applicationToken_ and templates_; setEnabled() does nothing until both are there. A
 * flip changes the list first, then saves a map built from it, and the save's answer may undo the
 * flip. Requests can outlive the controller, so code that runs after an answer checks a QPointer
 * before touching members.
 */
#include "account/notification_settings_controller.h"

#include "account/current_user_controller.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "notifications_domain/usecases/notifications_usecases.h"

#include <QPointer>
#include <algorithm>

NotificationSettingsController::Services NotificationSettingsController::Services::defaults() {
  Services s;
  s.applications = [] { return currentUserController().applications(); };
  s.container = &getIt();
  return s;
}

// The one shared instance is returned by reference, so a replacement reaches controllers
// constructed afterwards; existing ones keep the copy they took.
NotificationSettingsController::Services& NotificationSettingsController::Services::current() {
  static Services services = defaults();
  return services;
}

NotificationSettingsController::NotificationSettingsController(QObject* parent)
    : NotificationSettingsController(Services::current(), parent) {}

NotificationSettingsController::NotificationSettingsController(Services services, QObject* parent)
    : BaseGetXController(parent), services_(std::move(services)) {}

QVariantList NotificationSettingsController::templatesForView() const {
  QVariantList rows;
  for (const NotificationTemplateEntity& t : templates_)
    rows << QVariantMap{
        {"id", t.id}, {"name", t.name}, {"description", t.description}, {"enabled", t.enabled}};
  return rows;
}

void NotificationSettingsController::setLoading(bool loading) {
  // loading_ starts as true, so the first setLoading(false) does emit, while repeated calls with
  // the same value stay silent.
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

void NotificationSettingsController::startPage() {
  start();
  detachLogged(load(), "notification settings load");
}

namespace {
// A request that throws on its way counts as failed, like one that answers a failure.
template <class R>
QCoro::Task<std::optional<R>> valueOrNothing(QCoro::Task<Either<R>> task, const char* what) {
  // Catching here lets load() await its second request even when the first one threw. A failure
  // answer also becomes nullopt, but without this log line.
  try {
    Either<R> result = co_await std::move(task);
    if (result) co_return std::optional<R>(std::move(*result));
  } catch (...) {
    consoleLog(QString::fromLatin1(what) + QStringLiteral(" failed: ") +
               exceptionText(std::current_exception()));
  }
  co_return std::nullopt;
}
}  // namespace

QCoro::Task<void> NotificationSettingsController::load() {
  QPointer<NotificationSettingsController> self(this);
  const QList<ApplicationEntity> applications = services_.applications();
  // The first chat application wins. With none in the list, a token found by an earlier load stays
  // in use.
  for (const ApplicationEntity& app : applications)
    if (app.type == ApplicationType::chat) {
      applicationToken_ = app.token;
      break;
    }
  if (!applicationToken_) {
    setLoading(false);
    co_return;
  }
  ServiceLocator& container = *services_.container;
  auto templatesUseCase = container.get<GetNotificationTemplatesUseCase>();
  auto disabledUseCase = container.get<GetDisabledNotificationsUseCase>();
  GetNotificationTemplatesParams templatesParams{applicationToken_};
  GetDisabledNotificationsParams disabledParams{applicationToken_};
  // Both requests are on their way before either answer is awaited.
  auto templatesTask =
      valueOrNothing(templatesUseCase->call(templatesParams), "getNotificationTemplates");
  auto disabledTask =
      valueOrNothing(disabledUseCase->call(disabledParams), "getDisabledNotifications");
  const std::optional<QList<NotificationTemplateEntity>> received =
      co_await std::move(templatesTask);
  const std::optional<DisabledCategories> disabled = co_await std::move(disabledTask);
  // This check comes before any member is touched again: the controller may have been destroyed or
  // closed during the two awaits.
  if (!self || self->isClosed()) co_return;
  // A switch state needs both answers. If either is missing, the former list stays and no
  // templatesChanged is emitted, yet loading still ends below.
  if (received && disabled) {
    QList<NotificationTemplateEntity> list;
    for (NotificationTemplateEntity t : *received) {
      // The service's own enabled value is not used: the category's entry decides.
      t.enabled = !disabled->isDisabled(t.category);
      list << t;
    }
    templates_ = list;
    emit templatesChanged();
  }
  setLoading(false);
}

// Templates without a category are left out. For example, category "a" switched off with channels
// x and y is stored as [x, y], and switched on as an empty list.
DisabledCategories NotificationSettingsController::disabledCategoriesOf(
    const QList<NotificationTemplateEntity>& list) {
  DisabledCategories map;
  for (const NotificationTemplateEntity& t : list)
    if (!t.category.isEmpty()) map.set(t.category, t.enabled ? QStringList() : t.channelsAvailable);
  return map;
}

void NotificationSettingsController::replaceEnabled(qint64 templateId, bool enabled) {
  // Stops at the first match, so ids are taken to be unique; an unknown id changes nothing and
  // emits nothing.
  for (NotificationTemplateEntity& t : templates_)
    if (t.id == templateId) {
      t = t.copyWith(&NotificationTemplateEntity::enabled, enabled);
      emit templatesChanged();
      return;
    }
}

void NotificationSettingsController::setEnabled(qint64 templateId, bool enabled) {
  if (!applicationToken_) return;
  const bool known = std::any_of(templates_.cbegin(), templates_.cend(),
                                 [&](const auto& t) { return t.id == templateId; });
  if (!known) return;
  // Must come before the map is built, because disabledCategoriesOf() reads the new value from
  // templates_.
  replaceEnabled(templateId, enabled);
  SaveDisabledNotificationsParams params{applicationToken_, disabledCategoriesOf(templates_)};
  QPointer<NotificationSettingsController> self(this);
  launchUseCaseNoReturn<SaveDisabledNotificationsParams>(
      services_.container->get<SaveDisabledNotificationsUseCase>(), std::move(params), {},
      [self, templateId, enabled](const Either<void>& result) {
        // Only this switch moves back; a later switch of another template keeps its value.
        if (!result && self) self->replaceEnabled(templateId, !enabled);
      });
}

#include "moc_notification_settings_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
