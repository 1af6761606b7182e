/*
 * Runs the reminder queries and writes as asynchronous use cases and turns the answers into
 * contact lists. Each of the three reminder queries stores its converted answer, then joins it by
 * contact id with the network contacts, so remapContacts can repeat the join without asking again.
 * A recent-contacts query fills its own list, unless it carries a search text: then its answer
 * goes to the search controller. The four lists share one signal, so a listener has to read them
 * all anew. The writes leave the lists alone.
 */
#include "relationship/controllers/reminders_controller.h"

#include "common/logger.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/util/mappings.h"
#include "relationship/util/reminder_rules.h"
#include "relationship_domain/usecases/usecases.h"

namespace networking {

namespace {
const QString kGetReminders = QStringLiteral("getReminders");

QList<ReminderViewItem> itemsOf(const QList<ReminderEntity>& entities) {
  QList<ReminderViewItem> items;
  for (const auto& entity : entities) items.append(modelToItem(entityToModel(entity)));
  return items;
}
}  // namespace

// Joins contacts and reminders on the contact id, in the order of the contacts; contacts without
// an id or without a reminder of the wanted status are left out. With contacts 5 and 7, active
// reminders 1 and 2 for contact 7 and missed reminder 3 for contact 5, asking for active gives one
// item: contact 7 carrying reminder 2.
QList<ContactViewItem> RemindersController::mapContactsReminders(
    const QList<ContactViewModel>& contacts, const QList<ReminderViewItem>& reminders,
    ReminderStatusType status) {
  // insert replaces an earlier entry of the same contact, so the last matching reminder wins. The
  // status test comes first, so a reminder of another status can't displace a wanted one.
  QHash<qint64, ReminderViewItem> byContact;
  for (const auto& reminder : reminders)
    if (reminder.status == status) byContact.insert(reminder.contactId, reminder);
  QList<ContactViewItem> result;
  for (const auto& contact : contacts) {
    if (!contact.id) continue;
    const auto found = byContact.find(*contact.id);
    if (found == byContact.end()) continue;
    // The reminder goes onto a copy, so one contact can carry a different reminder in each list
    // while the contact passed in stays unchanged.
    ContactViewModel copy =
        contact.copyWith(&ContactViewModel::reminderId, std::optional<qint64>(found->id));
    copy = copy.copyWith(&ContactViewModel::reminderStatus,
                         std::optional<ReminderStatusType>(found->status));
    result.append(modelToViewItem(copy));
  }
  return result;
}

// Starts four independent queries without waiting for their answers. Each success emits
// remindersChanged by itself, so a listener can meet some lists refreshed and others still old.
void RemindersController::getReminders() {
  getRecentReminders();
  getMissedReminders();
  getUpcomingReminders();
  getThisWeekReminders();
}

void RemindersController::getThisWeekReminders() {
  const auto [after, before] = thisWeekRange(QDate::currentDate());
  // The answer can arrive after this controller is destroyed; the QPointer is null then and the
  // callback leaves before it touches a member.
  QPointer<RemindersController> self(this);
  launchUseCase<QList<ReminderEntity>, GetWeekRemindersParams>(
      getUseCase<GetWeekRemindersUseCase>(), GetWeekRemindersParams{after, before}, {kGetReminders},
      [self](const Either<QList<ReminderEntity>>& result) {
        // A failed query keeps the previous items and list, and emits nothing.
        if (!self || !result) return;
        // Stored apart from the joined list, because reminders whose contact isn't in the network
        // list yet are lost in the join and can appear only through remapContacts.
        self->thisWeekItems_ = itemsOf(*result);
        self->thisWeek_ = mapContactsReminders(contactsController().myNetworkingModels(),
                                               self->thisWeekItems_, ReminderStatusType::active);
        emit self->remindersChanged();
      });
}

void RemindersController::getUpcomingReminders() {
  QPointer<RemindersController> self(this);
  launchUseCase<QList<ReminderEntity>, GetUpcomingRemindersParams>(
      getUseCase<GetUpcomingRemindersUseCase>(),
      GetUpcomingRemindersParams{dateText(QDate::currentDate())}, {kGetReminders},
      [self](const Either<QList<ReminderEntity>>& result) {
        if (!self || !result) return;
        self->upcomingItems_ = itemsOf(*result);
        self->upcoming_ = mapContactsReminders(contactsController().myNetworkingModels(),
                                               self->upcomingItems_, ReminderStatusType::active);
        emit self->remindersChanged();
      });
}

// The wanted status is given twice: as text to the query and as an enum value to the join, which
// drops answers of another status. Both have to change together.
void RemindersController::getMissedReminders() {
  QPointer<RemindersController> self(this);
  launchUseCase<QList<ReminderEntity>, GetMissedRemindersParams>(
      getUseCase<GetMissedRemindersUseCase>(),
      GetMissedRemindersParams{dateText(QDate::currentDate()), QStringLiteral("missed")},
      {kGetReminders}, [self](const Either<QList<ReminderEntity>>& result) {
        if (!self || !result) return;
        self->missedItems_ = itemsOf(*result);
        self->missed_ = mapContactsReminders(contactsController().myNetworkingModels(),
                                             self->missedItems_, ReminderStatusType::missed);
        emit self->remindersChanged();
      });
}

// Needed after the network contacts change. The status of each list must match the one its query
// callback uses. recent_ has no part in this, since it is built from contact entities without a
// join.
void RemindersController::remapContacts() {
  const auto& contacts = contactsController().myNetworkingModels();
  missed_ = mapContactsReminders(contacts, missedItems_, ReminderStatusType::missed);
  upcoming_ = mapContactsReminders(contacts, upcomingItems_, ReminderStatusType::active);
  thisWeek_ = mapContactsReminders(contacts, thisWeekItems_, ReminderStatusType::active);
  emit remindersChanged();
}

void RemindersController::getRecentReminders(std::optional<QString> search) {
  QPointer<RemindersController> self(this);
  const bool searching = search.has_value();
  // The number is drawn when the request starts, so age is judged by the start and not by the
  // answer. If startSearch returns 4 and a newer search raises the counter to 5, this answer is
  // dropped.
  const quint64 generation = searching ? searchContactsController().startSearch() : 0;
  launchUseCase<QList<ContactEntity>, GetRecentContactsUseCaseParams>(
      getUseCase<GetRecentContactsUseCase>(), GetRecentContactsUseCaseParams{std::move(search)},
      {QStringLiteral("getContacts")},
      [self, searching, generation](const Either<QList<ContactEntity>>& result) {
        if (!self || !result) return;
        QList<ContactViewItem> items;
        for (const auto& contact : *result) items.append(entityToViewItem(contact));
        if (searching) {
          searchContactsController().setSearchResults(generation, std::move(items));
          return;
        }
        self->recent_ = items;
        emit self->remindersChanged();
      },
      false);
}

// The lambda holds the two callbacks and not this controller, so callers must guard the objects
// their callbacks use. An empty callback is skipped. A caller that wants the new reminder in the
// lists has to query them again.
void RemindersController::addReminder(ReminderEntity entity,
                                      std::function<void(const ReminderEntity&)> onAdded,
                                      std::function<void()> onFailed) {
  launchUseCase<ReminderEntity, ReminderEntity>(
      getUseCase<AddReminderUseCase>(), std::move(entity), {QStringLiteral("addReminder")},
      [onAdded = std::move(onAdded),
       onFailed = std::move(onFailed)](const Either<ReminderEntity>& result) {
        if (result && onAdded) onAdded(*result);
        if (!result && onFailed) onFailed();
      });
}

// One callback serves both outcomes: true with the updated model, or false with nullopt.
void RemindersController::updateRecurrence(
    std::function<void(bool, std::optional<ReminderViewModel>)> onDone, qint64 reminderId,
    ReminderEntity entity) {
  launchUseCase<ReminderEntity, UpdateRecurrenceUseCaseParams>(
      getUseCase<UpdateRecurrenceUseCase>(),
      UpdateRecurrenceUseCaseParams{reminderId, std::move(entity)},
      {QStringLiteral("updateRecurrence")},
      [onDone = std::move(onDone)](const Either<ReminderEntity>& result) {
        if (!onDone) return;
        if (result)
          onDone(true, entityToModel(*result));
        else
          onDone(false, std::nullopt);
      });
}

void RemindersController::updateReminder(const QDateTime& start,
                                         std::function<void(qint64)> onUpdated, qint64 reminderId,
                                         std::optional<QString> message,
                                         std::function<void()> onFailed) {
  launchUseCase<ReminderEntity, UpdateReminderParams>(
      getUseCase<UpdateReminderUseCase>(),
      UpdateReminderParams{reminderId, std::move(message), start}, {},
      [onUpdated = std::move(onUpdated),
       onFailed = std::move(onFailed)](const Either<ReminderEntity>& result) {
        if (result && onUpdated) onUpdated(result->id.value_or(0));
        if (!result && onFailed) onFailed();
      });
}

// Only success is reported back, so a caller can't rely on onDismissed to end a waiting state.
void RemindersController::dismissReminder(std::function<void()> onDismissed, qint64 reminderId) {
  launchUseCaseNoReturn<DismissReminderUseCaseParams>(
      getUseCase<DismissReminderUseCase>(), DismissReminderUseCaseParams{reminderId},
      {QStringLiteral("dismissReminder")},
      [onDismissed = std::move(onDismissed)](const Either<void>& result) {
        if (result && onDismissed) onDismissed();
      });
}

// Records a call made now as an interaction. The answer is only logged, and no list is refreshed.
void RemindersController::customMarkContacted(qint64 contactId) {
  AddInteractionParams params;
  params.contactId = contactId;
  params.interactionType = interactionTypeText(InteractionType::called);
  params.dateTime = QDateTime::currentDateTime();
  params.dateOption = QStringLiteral("today");
  launchUseCase<InteractionEntity, AddInteractionParams>(
      getUseCase<AddInteractionUseCase>(), std::move(params), {QStringLiteral("addInteraction")},
      [](const Either<InteractionEntity>& result) {
        if (result) consoleLog(QStringLiteral("success ") + result->toString());
      });
}

}  // namespace networking

#include "moc_reminders_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
