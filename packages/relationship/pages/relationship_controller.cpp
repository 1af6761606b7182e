/*
 * Holds one contact's details and serves them to the page as lists and maps rebuilt on each read.
 * Data enters through initContact, which fetches the contact and hands it to loaded; that stores
 * it, fixes the tabs once and asks for the group chips. Edits do not touch the stored contact:
 * they go out through updateRelationship, a popup or the reminders controller, and success leads
 * back to initContact for a fresh copy. Callbacks that outlive a call hold a QPointer to the
 * controller and do nothing to it once it is gone.
 */
#include "relationship/pages/relationship_controller.h"

#include "common/logger.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/pages/custom_reminder_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/pages/select_groups_controller.h"
#include "relationship/profile_card/profile_card_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "relationship/util/vocabulary.h"
#include "relationship_domain/usecases/usecases.h"

#include <QLocale>
#include <algorithm>

namespace networking {

namespace {
const QString kGeneralNotes = QStringLiteral("general_notes");

// The field's own debounce, then the wait of the details tab before it sends.
constexpr int kNotesDebounceMs = 400;
// Together the two waits send a note about one second after the last keystroke.
constexpr int kNotesSendDelayMs = 600;
}  // namespace

RelationshipController::RelationshipController(QObject* parent) {
  setParent(parent);
  notesTimer_.setSingleShot(true);
  notesTimer_.setInterval(kNotesDebounceMs);
  // The second wait captures the key and text by value, so typing during it cannot alter what is
  // about to be sent. Such typing starts a round of its own and is sent after it.
  connect(&notesTimer_, &QTimer::timeout, this, [this] {
    QPointer<RelationshipController> self(this);
    QTimer::singleShot(kNotesSendDelayMs, this,
                       [self, key = pendingNotesKey_, text = pendingNotes_] {
                         if (self) self->updateNotes(key, text);
                       });
  });
}

std::optional<QString> RelationshipController::formatDate(const std::optional<QDateTime>& date,
                                                          const QDateTime& now) {
  if (!date) return std::nullopt;
  // The words follow the hours left, not the calendar day: 7 h 59 min counts as 7 and gives
  // "today", 8 h up to just under 24 h gives "tomorrow", and from 24 h on the date itself is
  // shown. A moment already past gives zero or a negative count, hence "today".
  const qint64 hours = now.secsTo(*date) / 3600;
  if (hours < 8) return Translations::instance().translate(QStringLiteral("today"));
  if (hours < 24) return Translations::instance().translate(QStringLiteral("tomorrow"));
  return QLocale(QStringLiteral("en_US")).toString(date->toLocalTime().date(), "MMMM d");
}

QList<ReminderViewItem> RelationshipController::reminderList(const QList<ReminderViewItem>& all,
                                                             const QDateTime& now) {
  // Reminders with a frequency are series heads. They are not listed themselves, but are gathered
  // first so that an occurrence can find its head wherever it stands in the input.
  QList<ReminderViewItem> heads;
  for (const auto& r : all)
    if (r.frequency) heads.append(r);
  QList<ReminderViewItem> listed;
  for (auto r : all) {
    if (r.frequency) continue;
    // The division truncates toward zero, so a reminder that began 23 hours ago gives 0 and stays,
    // while one exactly 24 hours old gives -1 and is dropped.
    if (now.secsTo(r.start) / 86400 < 0) continue;  // a whole day or more past
    // Any earlier link is cleared first, so an occurrence whose head is not in this input ends up
    // with no parent. The loop variable is a copy, which leaves the caller's list unchanged.
    r.parent.reset();
    if (r.parentReminder)
      for (const auto& head : heads)
        if (head.id == *r.parentReminder) {
          // The head is copied into shared ownership because the local list of heads ends with
          // this call.
          r.parent = std::make_shared<ReminderViewItem>(head);
          break;
        }
    listed.append(r);
  }
  // A stable sort keeps reminders with the same start in their incoming order, so cards do not
  // swap places between reads.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const auto& a, const auto& b) { return a.start < b.start; });
  return listed;
}

// A chip with subgroups stands for those subgroups and its own id is left out: chip 5 with
// subgroups 7 and 8, followed by a plain chip 9, gives 7, 8, 9.
QList<qint64> RelationshipController::groupIdsOf(const QList<GroupChipViewItem>& chips) {
  QList<qint64> ids;
  for (const auto& chip : chips) {
    if (chip.subgroups.isEmpty()) {
      ids.append(chip.id);
      continue;
    }
    for (const auto& sub : chip.subgroups) ids.append(sub.id);
  }
  return ids;
}

QVariantMap RelationshipController::contactData() const {
  return contact_ ? contactMap(*contact_) : QVariantMap();
}

QVariantList RelationshipController::infoCards() const {
  if (!contact_) return {};
  // A missing value becomes an empty string; the placeholder key travels beside it in every card.
  const auto card = [](InteractionActionType type, const std::optional<QString>& value,
                       const QString& placeholder) {
    return QVariantMap{{"actionType", int(type)},
                       {"value", value.value_or(QString())},
                       {"placeholderKey", placeholder},
                       {"subtitleKey", subtitleKey(type).value_or(QString())},
                       {"icon", iconName(type)}};
  };
  // The stored recurrence text is a translation key, so it is translated here, unlike the last
  // interaction's text, which is passed on as it is.
  const auto frequency =
      contact_->recurrenceText
          ? std::optional<QString>(Translations::instance().translate(*contact_->recurrenceText))
          : std::nullopt;
  return {card(InteractionActionType::frequency, frequency, QStringLiteral("weekly")),
          card(InteractionActionType::nextReminder,
               formatDate(contact_->nextReminder, QDateTime::currentDateTime()),
               QStringLiteral("today")),
          card(InteractionActionType::lastInteraction, contact_->lastInteractionText,
               QStringLiteral("empty_interactions"))};
}

QVariantList RelationshipController::contactInfoItems() const {
  if (!contact_) return {};
  QVariantList items;
  // Absent and empty values add no row, so a row's index depends on which fields this contact has.
  // With only an email and a birthday, the birthday is at index 1.
  const auto add = [&items](const char* key, const std::optional<QString>& value) {
    if (value && !value->isEmpty())
      items.append(QVariantMap{{"labelKey", QString::fromLatin1(key)}, {"value", *value}});
  };
  add("mobile", contact_->phone);
  add("email", contact_->email);
  add("website", contact_->website);
  add("linkedin", contact_->linkedIn);
  add("birthday", contact_->birthday);
  if (const auto& a = contact_->address) add("home", fullAddressRelationships(*a));
  return items;
}

void RelationshipController::copyInfo(int index) const {
  // The list is rebuilt by the same function that feeds the page, so the index means the same row
  // here. An index outside it copies nothing.
  const QVariantList items = contactInfoItems();
  if (index < 0 || index >= items.size()) return;
  copyToClipboard(items[index].toMap().value(QStringLiteral("value")).toString());
}

QString RelationshipController::notes() const {
  return contact_ ? contact_->generalNotes.value_or(QString()) : QString();
}

QVariantList RelationshipController::interactions() const {
  QVariantList out;
  if (contact_)
    for (const auto& i : contact_->interactions) out.append(interactionMap(i));
  return out;
}

QVariantList RelationshipController::reminders() const {
  QVariantList out;
  if (!contact_) return out;
  // One moment serves both the filter and the availability flag, so all rows are judged against
  // the same time.
  const QDateTime now = QDateTime::currentDateTime();
  for (const auto& r : reminderList(contact_->reminders, now)) out.append(reminderMap(r, now));
  return out;
}

QVariantList RelationshipController::tags() const {
  QVariantList out;
  if (contact_)
    for (const auto& tag : contact_->tags)
      out.append(
          QVariantMap{{"id", tag.id.value_or(0)}, {"textKey", tag.title}, {"selected", true}});
  return out;
}

QVariantList RelationshipController::groups() const {
  return contact_ ? groupChipList(contact_->groups) : QVariantList();
}

QVariantList RelationshipController::leads() const {
  return contact_ ? leadMaps(contact_->leadViewItems) : QVariantList();
}

// Fetches the contact and passes it to loaded when the answer arrives. A value that is null or not
// a number is ignored. Only a failed load begun before the tabs were fixed shows the warning and
// emits notFound; a later failed refresh silently keeps the contact already held.
void RelationshipController::initContact(const QVariant& contactId) {
  bool ok = false;
  const qint64 id = contactId.toLongLong(&ok);
  if (!contactId.isValid() || contactId.isNull() || !ok) return;
  QPointer<RelationshipController> self(this);
  // Taken when the request starts, not when it ends, so several requests may carry it at once;
  // loaded checks the tabs again for that reason.
  const bool first = !tabsFixed_;
  launchUseCase<ContactEntity, GetContactDetailsParams>(
      getUseCase<GetContactDetailsUseCase>(), GetContactDetailsParams{id, std::nullopt},
      {QStringLiteral("getContactDetails")},
      [self, first](const Either<ContactEntity>& result) {
        if (!self) return;
        if (!result) {
          if (first) {
            AppRouter::showSnackBar(QStringLiteral("contact_not_found"), true);
            emit self->notFound();
          }
          return;
        }
        self->loaded(modelToViewItem(entityToModel(*result)), first);
      },
      false);
}

void RelationshipController::loaded(const ContactViewItem& contact, bool first) {
  // The contact must be stored before the groups are asked for, because the group callback writes
  // its chips into the stored contact. The page is told about the contact itself below and about
  // the chips by a signal of their own.
  contact_ = contact;
  QPointer<RelationshipController> self(this);
  groupController().initGroupViewItem(contact, [self](const QList<GroupChipViewItem>& chips) {
    if (!self || !self->contact_) return;
    self->contact_->groups = chips;
    emit self->contactChanged();
  });
  // The tabs are settled by the first contact that loads and then left alone, so a refresh neither
  // inserts the CRM tab twice nor moves the tabs under the member.
  if (first && !tabsFixed_) {
    tabsFixed_ = true;
    if (contact.crmId) tabs_.insert(1, QStringLiteral("crm"));
    emit tabsChanged();
  }
  emit contactChanged();
}

void RelationshipController::reload() {
  // A contact without a network id cannot be fetched again, so nothing happens.
  if (contact_ && contact_->id) initContact(*contact_->id);
}

std::optional<InteractionViewItem> RelationshipController::getCurrentInteraction() const {
  if (!contact_) return std::nullopt;
  // Both sides are reduced to their UTC date, so the time of day plays no part and the local zone
  // cannot split a matching pair. The first interaction of that date wins; with none there is no
  // current interaction.
  const QDate last = contact_->lastInteractionDate.toUTC().date();
  for (const auto& interaction : contact_->interactions)
    if (interaction.datetime.toUTC().date() == last) return interaction;
  return std::nullopt;
}

void RelationshipController::selectInteractionType(int index) {
  if (!contact_) return;
  QPointer<RelationshipController> self(this);
  // The index is the card's actionType as infoCards gives it, so the cases follow the enum and not
  // the card's place in the row. Other values do nothing.
  switch (InteractionActionType(index)) {
    case InteractionActionType::frequency: {
      // The contact's first series, when it has one; else a new one.
      std::optional<QVariantMap> recurrence;
      for (const auto& r : contact_->reminders)
        if (r.frequency) {
          recurrence = recurrenceMap(recurrenceOf(r));
          break;
        }
      // The sheet's result is not used here: the reload brings in whatever was saved.
      AppPopup::openCustomReminderPopupWidget(contact_->id.value_or(0), recurrence,
                                              [self](const RecurrenceViewItem&) {
                                                if (self) self->reload();
                                              });
      return;
    }
    case InteractionActionType::nextReminder:
      AppPopup::openCalendarWidgetPopUp(
          true, true, contact_->nextReminder,
          [self](const std::optional<QDateTime>& date) {
            // A calendar closed without a date changes nothing. A chosen date goes out as an added
            // reminder; no existing reminder's id is passed on.
            if (self && date) self->updateReminderStart(date);
          },
          QStringLiteral("select_next_reminder"));
      return;
    case InteractionActionType::lastInteraction: {
      if (contact_->id.value_or(0) == 0) return;
      IntentViewItem intent;
      intent.pageType = InteractionPageType::interaction;
      intent.contactId = *contact_->id;
      // When an interaction matches the last date, its id and contents go into the intent;
      // otherwise the intent carries only the page type and the contact.
      if (const auto current = getCurrentInteraction()) {
        intent.id = current->id;
        intent.date = current->datetime;
        intent.message = current->message;
        intent.interactionType = current->interactionType;
      }
      AppPopup::newInteractionPopUpWidget(
          false, intent, [self](const QString&, const QString&, qint64, const QDateTime&) {
            if (self) self->reload();
          });
      return;
    }
    default:
      return;
  }
}

void RelationshipController::detailsCallBack() {
  if (!contact_) return;
  QList<MenuItemType> rows{MenuItemType::editContact, MenuItemType::share};
  // The relationships row needs a CRM id. It is added before the remove row, which keeps remove at
  // the end of the menu.
  if (contact_->crmId) rows.append(MenuItemType::internalRelationships);
  rows.append(MenuItemType::remove);
  QPointer<RelationshipController> self(this);
  AppPopup::openMenuPopupWidget(rows, contactMap(*contact_), contact_->phone.value_or(QString()),
                                [self] {
                                  if (self) self->reload();
                                });
}

void RelationshipController::getInTouch() {
  if (!contact_) return;
  QPointer<RelationshipController> self(this);
  AppPopup::openMenuPopupWidget({MenuItemType::call, MenuItemType::email, MenuItemType::setReminder,
                                 MenuItemType::message, MenuItemType::whatsApp},
                                contactMap(*contact_), contact_->phone.value_or(QString()), [self] {
                                  if (self) self->reload();
                                });
}

void RelationshipController::markAsContacted() {
  if (!contact_ || contact_->id.value_or(0) == 0) return;
  QPointer<RelationshipController> self(this);
  AppPopup::openMarkAsContactedPopUp(*contact_->id, [self] {
    if (self) self->reload();
  });
}

// Each edit replaces the held pair and restarts the timer, so a burst of typing ends in one send
// with the last text.
void RelationshipController::notesEdited(const QString& key, const QString& text) {
  pendingNotesKey_ = key;
  pendingNotes_ = text;
  notesTimer_.start();
}

void RelationshipController::updateNotes(const QString& key, const QString& text) {
  PostContactEntity changes;
  if (key == kGeneralNotes) changes.generalNotes = text;
  // An empty text still fills the field and is sent, which lets the member clear the notes; only
  // an unknown key leaves it unset.
  if (!changes.generalNotes) return;  // a field without its key sends nothing
  updateRelationship(std::move(changes));
}

void RelationshipController::addGroups(const QVariantList& chips) {
  const QList<GroupChipViewItem> items = groupChipsFrom(chips);
  const QList<qint64> ids = groupIdsOf(items);
  QStringList texts;
  for (auto id : ids) texts.append(QString::number(id));
  consoleLog(QStringLiteral("update groups ") + texts.join(QLatin1Char(',')));
  // Only the group ids are filled in, so this change carries no other field of the contact.
  PostContactEntity changes;
  changes.groupIds = ids;
  updateRelationship(std::move(changes));
}

void RelationshipController::addTags(const QVariantList& tagIds) {
  QList<qint64> ids;
  for (const auto& id : tagIds) ids.append(id.toLongLong());
  PostContactEntity changes;
  changes.tagIds = ids;
  updateRelationship(std::move(changes));
}

void RelationshipController::updateRelationship(PostContactEntity changes) {
  QPointer<RelationshipController> self(this);
  // The id is read now, so the update goes to the contact held at this moment even if another one
  // loads before the answer. Without a contact the id is 0.
  const qint64 id = contact_ ? contact_->id.value_or(0) : 0;
  launchUseCase<ContactEntity, UpdateContactParams>(
      getUseCase<UpdateContactUseCase>(), UpdateContactParams{id, std::move(changes), std::nullopt},
      {QStringLiteral("updateContact")}, [self](const Either<ContactEntity>& result) {
        // A failed update, or an answer without an id, leaves the held contact as it was. A
        // successful one is followed by a full fetch, so the page shows the stored state and not
        // the answer itself.
        if (!self || !result || !result->id) return;
        self->initContact(*result->id);
      });
}

void RelationshipController::editGroups() {
  if (!contact_) return;
  QPointer<RelationshipController> self(this);
  AppPopup::openGroupPopupWidget(
      [self](const QList<GroupChipViewItem>& chips) {
        // The sheet is closed whether or not the controller still exists; only the saving depends
        // on it. The chips are turned into maps because addGroups takes the list form that QML
        // uses.
        AppRouter::back();
        if (self) self->addGroups(groupChipList(chips));
      },
      contact_->groups);
}

void RelationshipController::editTags() {
  if (!contact_) return;
  QPointer<RelationshipController> self(this);
  AppPopup::tagsPopUpWidget(
      [self](const QVariantList& chips) {
        AppRouter::back();
        QVariantList ids;
        // The sheet returns whole chip maps, of which only the ids are sent.
        for (const auto& chip : chips) ids.append(chip.toMap().value(QStringLiteral("id")));
        if (self) self->addTags(ids);
      },
      tags());
}

void RelationshipController::openReminderOptions(qint64 reminderId) {
  if (!contact_) return;
  QPointer<RelationshipController> self(this);
  // The search uses the same filtered list as the cards, so the reminder passed on has its parent
  // linked. An id that has dropped out since, for instance because its start is now a day past,
  // opens nothing.
  for (const auto& r : reminderList(contact_->reminders, QDateTime::currentDateTime()))
    if (r.id == reminderId) {
      AppPopup::openReminderMenuPopUpWidget(
          [self] {
            if (self) self->reload();
          },
          r);
      return;
    }
}

void RelationshipController::updateReminderStart(const std::optional<QDateTime>& date) {
  // The contact's id is needed as the reminder's owner, so a contact without one adds nothing.
  if (!date || !contact_ || !contact_->id) return;
  ReminderEntity entity;
  entity.contactCrmId = contact_->crmId;
  entity.dateStart = *date;
  entity.message = QStringLiteral(" ");
  entity.contact = *contact_->id;
  entity.statusType = QStringLiteral("active");
  entity.name = contact_->firstName + QStringLiteral("  ") + contact_->lastName;
  entity.specificDays = QStringList();
  QPointer<RelationshipController> self(this);
  // The contact is fetched again once the reminder is created, using the contact id from the
  // answer; this brings the new reminder into the list and cards.
  remindersController().addReminder(std::move(entity), [self](const ReminderEntity& created) {
    if (self) self->initContact(created.contact);
  });
}

}  // namespace networking

#include "moc_relationship_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
