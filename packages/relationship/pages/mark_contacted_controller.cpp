/*
 * Gathers a tile, a date choice and a note, sends them as one interaction and, if a reminder was
 * chosen, adds that once the interaction has succeeded. getUserDetails must have delivered a
 * contact with an id first, as saving does nothing without one. Setters and validation report
 * through the single changed signal, and errors are kept as text keys. After a save, closeLater
 * starts a timer that calls the sheet's callback and blocks further presses until it fires.
 */
#include "relationship/pages/mark_contacted_controller.h"

#include "desktop/app_router.h"
#include "localization/translations.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/util/pending_saves.h"
#include "relationship_domain/usecases/usecases.h"

namespace networking {

namespace {
// Runs parallel to kTileValues: selectedTile_ and the loop in tiles() use one index for both, so a
// tile must be added or moved in both lists. Index 2 is email in each.
const QList<InteractionActionType> kTiles{InteractionActionType::call, InteractionActionType::text,
                                          InteractionActionType::email,
                                          InteractionActionType::meet};
const QStringList kTileValues{QStringLiteral("call"), QStringLiteral("text"),
                              QStringLiteral("email"), QStringLiteral("meet")};
// Also the time for which markAsContacted refuses presses after a save, since it checks whether
// this timer is active.
constexpr int kCloseDelayMs = 300;
}  // namespace

// The reminder item gets this controller as its parent and is deleted with it.
MarkContactedController::MarkContactedController(QObject* parent)
    : reminderItem_(
          new SetReminderViewItem(0, QStringLiteral("contactedReminder"), 1, true, this)) {
  setParent(parent);
  connect(reminderItem_, &SetReminderViewItem::chosen, this,
          [this](const QString&, const QString& note, const QDateTime& date) {
            setReminderParams(note, date);
          });
  closing_.setSingleShot(true);
  closing_.setInterval(kCloseDelayMs);
  connect(&closing_, &QTimer::timeout, this, [this] {
    // The callback object may vanish during the delay; the guarded pointer is then null and
    // nothing is called. The method is found by name at run time, so it must be invokable as
    // "call".
    if (closeTarget_) QMetaObject::invokeMethod(closeTarget_, "call");
  });
}

QVariantMap MarkContactedController::contactData() const {
  return contact_ ? contactMap(*contact_) : QVariantMap();
}

QVariantList MarkContactedController::tiles() const {
  QVariantList out;
  for (int i = 0; i < kTiles.size(); ++i)
    out.append(QVariantMap{{"value", kTileValues[i]},
                           {"actionType", int(kTiles[i])},
                           {"icon", iconName(kTiles[i])},
                           {"selected", i == selectedTile_}});
  return out;
}

// Only a custom choice shows its date, as 5/3/2024 for 5 March 2024; other kinds show their
// translated title even when a date is stored with them.
QString MarkContactedController::dateText() const {
  if (!dateType_) return {};
  if (*dateType_ == ContactedDateType::custom && date_)
    return date_->toString(QStringLiteral("d/M/yyyy"));
  return Translations::instance().translate(titleKey(*dateType_));
}

void MarkContactedController::setContactForTest(const ContactViewItem& contact) {
  contact_ = contact;
  reminderItem_->setContactId(contact.id.value_or(0));
  emit changed();
}

void MarkContactedController::getUserDetails(qint64 contactId) {
  // The details may arrive after the sheet has gone, so the callback checks the guarded pointer
  // before it touches a member.
  QPointer<MarkContactedController> self(this);
  contactsController().getContactDetails(contactId, [self](const ContactViewItem& contact) {
    if (!self) return;
    self->contact_ = contact;
    self->reminderItem_->setContactId(contact.id.value_or(0));
    emit self->changed();
  });
}

void MarkContactedController::selectTile(int index) {
  if (index < 0 || index >= kTiles.size()) return;
  selectedTile_ = index;
  tilesError_.clear();
  emit changed();
}

void MarkContactedController::chooseDate(int type, const QDateTime& date) {
  // The kind arrives from QML as a plain int and is checked before the cast. The last kind
  // accepted is never, so one placed after it in the enum would be refused.
  if (type < 0 || type > int(ContactedDateType::never)) return;
  dateType_ = ContactedDateType(type);
  // A valid date from the sheet wins; otherwise the date is worked out from the kind and the
  // controller's clock.
  date_ = date.isValid() ? std::optional<QDateTime>(date) : contactedDate(*dateType_, now());
  dateError_.clear();
  emit changed();
}

void MarkContactedController::setReminderParams(const QString& note, const QDateTime& date) {
  reminderNote_ = note;
  // A stored date is what makes markAsContacted add a reminder, so an invalid one becomes the
  // current time instead of leaving the field empty.
  reminderDate_ = date.isValid() ? date : now();
  emit changed();
}

// Goes through all the checks without an early return, so that every missing field shows its error
// at once. A note of blanks alone counts as empty.
bool MarkContactedController::validate(const QString& note) {
  bool valid = true;
  tilesError_.clear();
  dateError_.clear();
  noteError_.clear();
  if (selectedTile_ < 0) {
    tilesError_ = QStringLiteral("select_an_option");
    valid = false;
  }
  if (!dateType_) {
    dateError_ = QStringLiteral("select_an_option");
    valid = false;
  }
  if (note.trimmed().isEmpty()) {
    noteError_ = QStringLiteral("make_note");
    valid = false;
  }
  emit changed();
  return valid;
}

void MarkContactedController::closeLater(QObject* close) {
  // A later call replaces the target and restarts the delay, so at most one callback is pending.
  closeTarget_ = close;
  closing_.start();
}

void MarkContactedController::markAsContacted(const QString& note, QObject* close) {
  // A press while the save is on its way (a double click) sends nothing more.
  if (closing_.isActive() ||
      saveOnItsWay({this, &remindersController()},
                   {QStringLiteral("addInteraction"), QStringLiteral("addReminder")}) ||
      !contact_ || !contact_->id)
    return;
  if (!dateType_) {
    closeLater(close);
    return;
  }
  if (!validate(note)) return;
  AddInteractionParams params;
  params.contactId = *contact_->id;
  // The index is in range only because validate has refused -1 and selectTile accepts nothing
  // outside 0 to 3.
  params.interactionType = wireText(kTiles[selectedTile_]);
  // date_ is empty until chooseDate runs, while the kind starts as today, so an untouched date
  // field sends the current time.
  params.dateTime = date_.value_or(now());
  params.dateOption = wireText(*dateType_);
  params.message = note;
  QPointer<MarkContactedController> self(this);
  QPointer<QObject> target(close);
  launchUseCase<InteractionEntity, AddInteractionParams>(
      getUseCase<AddInteractionUseCase>(), std::move(params), {QStringLiteral("addInteraction")},
      [self, target](const Either<InteractionEntity>& result) {
        if (!self) return;
        // A failed interaction adds no reminder and doesn't start the closing timer: the sheet
        // stays open with its input and can be saved again.
        if (!result) return;
        // Ends both successful paths, with or without a reminder. It checks self again because it
        // may run only when the reminder's answer arrives.
        const auto done = [self, target] {
          if (!self) return;
          AppRouter::showSnackBar(QStringLiteral("mark_contacted_done"));
          emit self->saved();
          self->closeLater(target);
        };
        if (!self->reminderDate_) {
          done();
          return;
        }
        // The next reminder chosen on this sheet is set as well, for this contact.
        ReminderEntity reminder;
        reminder.contact = *self->contact_->id;
        reminder.contactCrmId = self->contact_->crmId;
        reminder.dateStart = *self->reminderDate_;
        reminder.repetitionInterval = 1;
        // The reminder carries the note typed for it in the reminder popup; the interaction's note
        // stays with the interaction.
        reminder.message = self->reminderNote_;
        reminder.statusType = QStringLiteral("active");
        reminder.name = self->contact_->firstName;
        reminder.specificDays = QStringList();
        // The contact was marked either way: a refused reminder (its failure shown) closes the
        // sheet too, since saving again would mark the contact a second time.
        remindersController().addReminder(
            std::move(reminder), [done](const ReminderEntity&) { done(); },
            [self, target] {
              // Same ending as done, but without the success message.
              if (!self) return;
              emit self->saved();
              self->closeLater(target);
            });
      });
}

}  // namespace networking

#include "moc_mark_contacted_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
