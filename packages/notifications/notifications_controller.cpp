/*
 * Fetches the member's notifications a page at a time, turns them into rows and hands them to QML
 * as maps. Both load() and loadMore() go through fetch(), which asks for the member on each
 * request, and then change the shared rows, next page number and flags. Reads are marked only in a
 * local set laid over the service's own flag. Coroutines hold a QPointer to the controller and
 * check it after each wait, before touching a member. Changes are announced through touch().
 */
#include "notifications/notifications_controller.h"

#include "account/main_app_router.h"
#include "desktop/app_router.h"

#include "account/current_user_controller.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "notifications_domain/usecases/notifications_usecases.h"

#include <QPointer>

namespace {
std::optional<QString> signedInMemberSsoId() {
  const auto& user = currentUserController().currentUser();
  if (!user) return std::nullopt;
  return user->ssoId;
}

// A function-local static, so it is built on first use; an empty function stands for the signed-in
// member.
NotificationsController::MemberLookup& pageMemberLookup() {
  static NotificationsController::MemberLookup lookup;
  return lookup;
}

// Any position outside the enum gives none, which itemsFor() and unreadCount() take as all
// applications: -1 and 4 both do, while 1 is crm.
std::optional<NotificationApp> appFromIndex(int app) {
  if (app < int(NotificationApp::chat) || app > int(NotificationApp::hrm)) return std::nullopt;
  return NotificationApp(app);
}

// `unread` comes separately because the item holds only the service's flag, not the local read
// marks. Missing values become empty strings, so `hasChange` tells whether there is a change to
// show.
QVariantMap rowMap(const NotificationViewItem& item, bool unread) {
  return {
      {QStringLiteral("id"), item.id},
      {QStringLiteral("app"), item.app ? int(*item.app) : -1},
      {QStringLiteral("kind"), int(item.kind)},
      {QStringLiteral("period"), int(item.period)},
      {QStringLiteral("subject"), item.subject},
      {QStringLiteral("body"), item.body},
      {QStringLiteral("time"), item.time},
      {QStringLiteral("actionKey"), item.action ? notificationActionKey(*item.action) : QString()},
      {QStringLiteral("hasChange"), item.oldValue.has_value() && item.newValue.has_value()},
      {QStringLiteral("oldValue"), item.oldValue.value_or(QString())},
      {QStringLiteral("newValue"), item.newValue.value_or(QString())},
      {QStringLiteral("unread"), unread}};
}
}  // namespace

// The page lookup is copied here, so replacing it later leaves controllers already made as they
// are.
NotificationsController::NotificationsController(QObject* parent)
    : BaseGetXController(parent),
      member_(pageMemberLookup() ? pageMemberLookup() : MemberLookup(signedInMemberSsoId)) {}

void NotificationsController::setPageMemberLookup(MemberLookup lookup) {
  pageMemberLookup() = std::move(lookup);
}

void NotificationsController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading the notifications");
}

// The revision rises before the signal, so a binding that refreshes on it reads the new number.
void NotificationsController::touch() {
  ++revision_;
  emit changed();
}

QList<NotificationViewItem> NotificationsController::viewItems(
    const QList<NotificationEntity>& entities) const {
  // One clock reading serves the whole batch, so midnight passing midway cannot split its rows
  // between two ideas of today.
  const QDateTime now = Clock::current().now();
  QList<NotificationViewItem> rows;
  rows.reserve(entities.size());
  for (const auto& e : entities) rows.append(notificationViewItem(e, now));
  return rows;
}

QCoro::Task<std::optional<NotificationsPageEntity>> NotificationsController::fetch(qint64 page) {
  const std::optional<QString> ssoId = member_ ? member_() : std::nullopt;
  // Without a member no request is made and `failed_` keeps its earlier value.
  if (!ssoId || ssoId->isEmpty()) co_return std::nullopt;
  QPointer<NotificationsController> self(this);
  auto useCase = getUseCase<GetNotificationsUseCase>();
  const GetNotificationsParams params{*ssoId, page};
  Either<NotificationsPageEntity> result = co_await useCase->call(params);
  if (!self) co_return std::nullopt;
  failed_ = !result.has_value();
  if (!result) co_return std::nullopt;
  co_return std::optional<NotificationsPageEntity>(std::move(*result));
}

QCoro::Task<void> NotificationsController::load() {
  if (loading_) co_return;
  QPointer<NotificationsController> self(this);
  // Set before touch(), so a reload asked for by a handler of the signal is ignored.
  loading_ = true;
  touch();
  const std::optional<NotificationsPageEntity> page = co_await fetch(1);
  if (!self) co_return;
  // A failed reload keeps the rows, the next page number and the local read marks; only a page
  // that arrived replaces them.
  if (page) {
    items_ = viewItems(page->items);
    nextPage_ = page->nextPage;
    readIds_.clear();
    ++generation_;
  }
  loading_ = false;
  touch();
}

QCoro::Task<std::optional<bool>> NotificationsController::loadMore() {
  if (!nextPage_) co_return std::optional<bool>(false);
  // A request is already running, so nothing new is asked; true, because a next page is known.
  if (loading_ || loadingMore_) co_return std::optional<bool>(true);
  QPointer<NotificationsController> self(this);
  // load() may still start and finish during the wait below; comparing this copy afterwards
  // reveals it.
  const quint64 generation = generation_;
  loadingMore_ = true;
  const std::optional<NotificationsPageEntity> page = co_await fetch(*nextPage_);
  if (!self) co_return std::nullopt;
  loadingMore_ = false;
  if (!page) {
    touch();
    co_return std::nullopt;
  }
  if (generation != generation_) {
    // A reload replaced the rows while this page was on its way: it continues rows that are gone.
    touch();
    co_return std::optional<bool>(nextPage_.has_value());
  }
  // Ids already held are skipped, also within the page itself: with 5 and 6 held, a page of 6, 7,
  // 7 adds a single 7.
  QSet<QString> held;
  for (const auto& item : items_) held.insert(item.id);
  for (auto& item : viewItems(page->items))
    if (!held.contains(item.id)) {
      held.insert(item.id);
      items_.append(std::move(item));
    }
  nextPage_ = page->nextPage;
  touch();
  co_return std::optional<bool>(nextPage_.has_value());
}

QList<NotificationViewItem> NotificationsController::itemsFor(
    std::optional<NotificationApp> app) const {
  if (!app) return items_;
  QList<NotificationViewItem> rows;
  for (const auto& item : items_)
    if (item.app == app) rows.append(item);
  return rows;
}

bool NotificationsController::isUnread(const NotificationViewItem& item) const {
  return item.unread && !readIds_.contains(item.id);
}

int NotificationsController::unreadCount(std::optional<NotificationApp> app) const {
  int count = 0;
  for (const auto& item : items_)
    if (isUnread(item) && (!app || item.app == app)) ++count;
  return count;
}

void NotificationsController::markAsRead(const NotificationViewItem& item) {
  if (!isUnread(item)) return;
  readIds_.insert(item.id);
  touch();
}

QVariantList NotificationsController::rowsFor(int app) const {
  const QList<NotificationViewItem> rows = itemsFor(appFromIndex(app));
  QVariantList grouped;
  // One pass per period keeps the rows of a period in the order they are held. The period was
  // fixed when the row was built and does not move on with the clock until a reload.
  for (int period = int(NotificationPeriod::today); period <= int(NotificationPeriod::earlier);
       ++period)
    for (const auto& item : rows)
      if (int(item.period) == period) grouped.append(rowMap(item, isUnread(item)));
  return grouped;
}

int NotificationsController::unreadCountFor(int app) const {
  return unreadCount(appFromIndex(app));
}

void NotificationsController::reload() { detachLogged(load(), "reloading the notifications"); }

void NotificationsController::requestMore() {
  QPointer<NotificationsController> self(this);
  // The lambda captures nothing and takes the pointer as a parameter, which the coroutine keeps in
  // its own frame; a capture would die with the lambda when requestMore() returns.
  auto run = [](QPointer<NotificationsController> self) -> QCoro::Task<void> {
    const std::optional<bool> more = co_await self->loadMore();
    if (!self) co_return;
    emit self->moreLoaded(!more ? QStringLiteral("failed")
                                : (*more ? QStringLiteral("succeeded") : QStringLiteral("noMore")));
  };
  detachLogged(run(self), "loading more notifications");
}

void NotificationsController::markAsRead(const QString& id) {
  for (const auto& item : items_)
    if (item.id == id) return markAsRead(item);
}

void NotificationsController::markAllAsRead() {
  // Covers the rows of every application, not just one tab; rows loaded afterwards keep the
  // service's flag.
  for (const auto& item : items_) readIds_.insert(item.id);
  touch();
}

void NotificationsController::toggleCalls(const QString& id) {
  // remove() returns true when the id was there, so one call both tests and collapses; otherwise
  // the id is added.
  if (!expandedCallIds_.remove(id)) expandedCallIds_.insert(id);
  touch();
}

QString NotificationsController::appLabel(int app) const {
  const auto known = appFromIndex(app);
  return known ? notificationAppLabel(*known) : QString();
}

NotificationsPageState::NotificationsPageState(QObject* parent)
    : QObject(parent), controller_(std::make_shared<NotificationsController>()) {}

NotificationsPageState::~NotificationsPageState() {
  // An empty tag means componentComplete() never ran, so nothing was registered.
  if (!tag_.isEmpty()) ControllerRegistry::instance().remove<NotificationsController>(tag_);
}

void NotificationsPageState::componentComplete() {
  // The object's address makes the tag, so two pages alive at once cannot share one.
  tag_ = QStringLiteral("notifications:") + QString::number(reinterpret_cast<quintptr>(this), 16);
  ControllerRegistry::instance().put<NotificationsController>(controller_, tag_);
}

void NotificationsController::openSettings() const {
  MainAppRouter::openNotificationSettingsSheet();
}

void NotificationsController::showComingSoon() const {
  AppRouter::showSnackBar(QStringLiteral("coming_soon"));
}

#include "moc_notifications_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
