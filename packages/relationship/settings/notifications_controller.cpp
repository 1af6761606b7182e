/*
 * Turns the member's stored notifications into day groups and filter chips for QML. The stream
 * opened in initItem delivers entities, onData groups them into groups_, and setFilter derives
 * shown_ from that full set, so changing a filter needs no new read. The rows sent to QML and the
 * indexes it passes back both refer to shown_. initItem has to run before tapFilter can have an
 * effect, because it gives selected_ its entries.
 */
#include "relationship/settings/notifications_controller.h"

#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/routing/app_popup.h"
#include "relationship_domain/usecases/usecases.h"

#include "common/detached_task.h"
#include "common/parser.h"
#include "localization/translations.h"

#include <QLocale>
#include <algorithm>

namespace networking {

namespace {
// Must equal the number of NotificationType values, none included. It sizes selected_ and bounds
// the search in notificationTypeOf, so a type added without raising it gets no chip and its code
// is read as an added contact.
constexpr int kTypeCount = 5;

// These are the title keys of the chips, not the service's codes: sortContact is "Sorted" here but
// "sort_contact" in notificationCode.
const char* filterTitle(NotificationType type) {
  switch (type) {
    case NotificationType::none:
      return "All";
    case NotificationType::addContact:
      return "add_contact";
    case NotificationType::remindContact:
      return "Upcoming Reminder";
    case NotificationType::sortContact:
      return "Sorted";
    case NotificationType::shareContact:
      return "Shared Contact";
  }
  return "";
}

// Rows built through toItem never show the icon of none, since notificationTypeOf does not return
// that type.
const char* notificationIcon(NotificationType type) {
  switch (type) {
    case NotificationType::none:
      return "bellRing";
    case NotificationType::addContact:
      return "userFilled";
    case NotificationType::remindContact:
      return "clockAvailability";
    case NotificationType::sortContact:
      return "smsFilled";
    case NotificationType::shareContact:
      return "infoCircle";
  }
  return "";
}
}  // namespace

QString notificationCode(NotificationType type) {
  switch (type) {
    case NotificationType::none:
      return {};
    case NotificationType::addContact:
      return QStringLiteral("add_contact");
    case NotificationType::remindContact:
      return QStringLiteral("remind_contact");
    case NotificationType::sortContact:
      return QStringLiteral("sort_contact");
    case NotificationType::shareContact:
      return QStringLiteral("share_contact");
  }
  return {};
}

// The search starts at 1 to leave out none, which has no code of its own. "share_contact" matches
// at i = 4, while a missing code matches nothing and falls through to the last line.
NotificationType notificationTypeOf(const std::optional<QString>& code) {
  for (int i = 1; i < kTypeCount; ++i)
    if (code && *code == notificationCode(NotificationType(i))) return NotificationType(i);
  return NotificationType::addContact;
}

NotificationViewItem toItem(const NotificationEntity& entity) {
  return {
      entity.id,        entity.title, entity.body, entity.dateTime, notificationTypeOf(entity.type),
      entity.contactIds};
}

QList<NotificationListViewItem> assignNotifications(QList<NotificationViewItem> items,
                                                    const QDate& today) {
  // The loop below appends in this order, so sorting first is what puts both the days and the rows
  // within a day newest first. A stable sort keeps equal times in the order they came.
  std::stable_sort(items.begin(), items.end(),
                   [](const NotificationViewItem& a, const NotificationViewItem& b) {
                     return a.dateTime > b.dateTime;
                   });
  QList<NotificationListViewItem> groups;
  NotificationListViewItem todays{QStringLiteral("today"), {}};
  for (const auto& item : items) {
    // The day is taken in local time: at UTC+2, 23:30 UTC on 4 May counts as 5 May.
    const QDate day = item.dateTime.toLocalTime().date();
    if (day == today) {
      todays.notifications.append(item);
      continue;
    }
    const QString title = day.toString(QStringLiteral("d/M/yyyy"));
    // The title doubles as the group's key, so its format must keep day, month and year.
    auto group =
        std::find_if(groups.begin(), groups.end(),
                     [&title](const NotificationListViewItem& g) { return g.title == title; });
    if (group == groups.end())
      groups.append({title, {item}});
    else
      group->notifications.append(item);
  }
  // An empty "today" group is left out, because empty() tests for the absence of groups and not of
  // rows.
  if (!todays.notifications.isEmpty()) groups.prepend(todays);
  return groups;
}

void remindContact(const std::optional<QList<qint64>>& contactIds) {
  if (!contactIds || contactIds->isEmpty()) return;
  AppPopup::openRelationshipPopUpWidget(contactIds->first(), std::nullopt);
}

NotificationsController::NotificationsController(QObject* parent)
    : today_([] { return QDate::currentDate(); }) {
  setParent(parent);
}

NotificationsController::~NotificationsController() { subscription_.cancel(); }

QVariantList NotificationsController::filters() const {
  QVariantList out;
  for (int i = 0; i < selected_.size(); ++i)
    out.append(QVariantMap{{"type", i},
                           {"titleKey", QString::fromLatin1(filterTitle(NotificationType(i)))},
                           {"selected", selected_[i]}});
  return out;
}

QVariantList NotificationsController::groupRows() const {
  QVariantList out;
  for (const auto& group : shown_) {
    QVariantList rows;
    for (const auto& n : group.notifications)
      rows.append(QVariantMap{
          {"id", n.id},
          {"title", n.title},
          {"body", n.body},
          // The time of day as the app's language writes hours and minutes (never the process's
          // own locale, which a desktop without a language setting leaves at seconds too).
          {"time", n.dateTime.isValid()
                       ? formatHourOnly(n.dateTime.toLocalTime(),
                                        QLocale(Translations::instance().language()))
                       : QString()},
          {"icon", QString::fromLatin1(notificationIcon(n.type))},
          {"type", int(n.type)}});
    out.append(QVariantMap{{"title", group.title}, {"rows", rows}});
  }
  return out;
}

void NotificationsController::initItem() {
  selected_ = QList<bool>(kTypeCount, false);
  selected_[0] = true;
  auto sync = getUseCase<SyncNotificationsUseCase>();
  detachLogged(sync->call(), "synchronising the relationship notifications");
  subscription_.cancel();
  addPendingIds({QStringLiteral("getNotifications")});
  const auto userId = appUserController().memberUserId();
  // Remembers the last list across deliveries so that a repeat does not redraw the sheet. It
  // starts without a value, so even an empty first list gets through and clears the pending id.
  auto last = std::make_shared<std::optional<QList<NotificationEntity>>>();
  QPointer<NotificationsController> self(this);
  auto stream = getUseCase<StreamNotificationsUseCase>();
  // The old subscription was cancelled above, so running initItem again does not leave two streams
  // feeding onData. The callback checks self before touching the controller.
  subscription_ = stream->callStream(userId ? QString::number(*userId) : QString())
                      .listen([self, last](const QList<NotificationEntity>& stored) {
                        if (!self || (*last && **last == stored)) return;
                        *last = stored;
                        self->removePendingIds({QStringLiteral("getNotifications")});
                        QList<NotificationViewItem> items;
                        for (const auto& entity : stored) items.append(toItem(entity));
                        self->onData(items);
                      });
  emit rowsChanged();
}

void NotificationsController::onData(const QList<NotificationViewItem>& items) {
  // New data shows every group again, whatever filter is still marked.
  groups_ = assignNotifications(items, today_());
  shown_ = groups_;
  emit rowsChanged();
}

// Index 0 stands for all. From all, a tap on 2 leaves {2}, a tap on 3 gives {2, 3}, and a tap on 0
// returns to {0}. Switching off the last selected chip, even 0 itself, also ends at {0}.
void NotificationsController::tapFilter(int type) {
  if (type < 0 || type >= selected_.size()) return;
  selected_[type] = !selected_[type];
  if (!selected_.contains(true)) {
    selected_[0] = true;
  } else if (type == 0) {
    for (int i = 1; i < selected_.size(); ++i) selected_[i] = false;
  } else {
    selected_[0] = false;
  }
  setFilter();
}

// Filters groups_ rather than shown_, since rows dropped by an earlier filter could not come back
// otherwise. The kept rows are grouped afresh so that days left without rows disappear.
void NotificationsController::setFilter() {
  if (selected_.value(0)) {
    shown_ = groups_;
  } else {
    QList<NotificationViewItem> kept;
    for (const auto& group : groups_)
      for (const auto& n : group.notifications)
        if (selected_.value(int(n.type))) kept.append(n);
    shown_ = assignNotifications(kept, today_());
  }
  emit rowsChanged();
}

// The indexes come from QML and are checked against the current shown_. Types other than a
// reminder have nothing to open.
void NotificationsController::openNotification(int group, int row) {
  if (group < 0 || group >= shown_.size()) return;
  const auto& rows = shown_[group].notifications;
  if (row < 0 || row >= rows.size()) return;
  if (rows[row].type == NotificationType::remindContact) remindContact(rows[row].contactIds);
}

}  // namespace networking

#include "moc_notifications_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
