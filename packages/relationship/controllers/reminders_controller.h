#pragma once
// The member's reminder lists (missed, due this week, upcoming, recently contacted) as contacts of
// the member's network, and every write on reminders.
#include "relationship/util/vocabulary.h"
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace networking {

class RemindersController : public BaseGetXController {
  Q_OBJECT
public:
  const QList<ContactViewItem>& missedReminders() const { return missed_; }
  const QList<ContactViewItem>& upcomingReminders() const { return upcoming_; }
  const QList<ContactViewItem>& thisWeekReminders() const { return thisWeek_; }
  const QList<ContactViewItem>& recentContacts() const { return recent_; }

  void getReminders();
  void getThisWeekReminders();
  void getUpcomingReminders();
  void getMissedReminders();
  void getRecentReminders(std::optional<QString> search = std::nullopt);
  // Builds the three reminder lists again from the answers last received, against the contacts
  // the store holds now.
  void remapContacts();

  // `onFailed` runs when the service refused or could not be reached (its failure shown).
  void addReminder(ReminderEntity entity, std::function<void(const ReminderEntity&)> onAdded,
                   std::function<void()> onFailed = {});
  void updateRecurrence(std::function<void(bool, std::optional<ReminderViewModel>)> onDone,
                        qint64 reminderId, ReminderEntity entity);
  void updateReminder(const QDateTime& start, std::function<void(qint64)> onUpdated,
                      qint64 reminderId, std::optional<QString> message = std::nullopt,
                      std::function<void()> onFailed = {});
  void dismissReminder(std::function<void()> onDismissed, qint64 reminderId);
  void customMarkContacted(qint64 contactId);

  static QList<ContactViewItem> mapContactsReminders(const QList<ContactViewModel>& contacts,
                                                     const QList<ReminderViewItem>& reminders,
                                                     ReminderStatusType status);

signals:
  void remindersChanged();

private:
  QList<ContactViewItem> missed_;
  QList<ContactViewItem> upcoming_;
  QList<ContactViewItem> thisWeek_;
  QList<ContactViewItem> recent_;
  // The last answer of each reminder query, kept to build its list again.
  QList<ReminderViewItem> missedItems_;
  QList<ReminderViewItem> upcomingItems_;
  QList<ReminderViewItem> thisWeekItems_;
};

}  // namespace networking
