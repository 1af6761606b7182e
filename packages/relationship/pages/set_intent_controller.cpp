/*
 * Runs the sheet that either records an interaction (how and when) or sets a reminder (when next).
 * init() picks the mode and fills in what is known, and the select methods then mark a chip, put
 * one entry per kind into summary_ and move step_. publish() announces the result to the page.
 * save() is let through by canSave(), which counts the summary entries, and then hands the values
 * back or sends them to the service; finish() reports to the caller's QML object.
 */
#include "relationship/pages/set_intent_controller.h"

#include "localization/translations.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/pages/qml_items.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "relationship/util/pending_saves.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

namespace networking {

namespace {
// A chip's id is its position in its list, so these lists set both the order on screen and the
// meaning of the ids. Here init() compares enum values, so the order is free.
const QList<InteractionType> kHowOrder{InteractionType::contacted, InteractionType::emailed,
                                       InteractionType::messaged, InteractionType::called,
                                       InteractionType::inPerson};
// This order must match the enum's numeric values: init() uses int(type) directly as the chip id
// and as an index into when_ and this list.
const QList<ContactedDateType> kWhenOrder{
    ContactedDateType::today, ContactedDateType::yesterday, ContactedDateType::aWeekAgo,
    ContactedDateType::twoWeeksAgo, ContactedDateType::custom};
const QList<NextReminderType> kNextOrder{NextReminderType::today, NextReminderType::tomorrow,
                                         NextReminderType::nextWeek, NextReminderType::nextMonth};
const QString kSelectAnOption = QStringLiteral("select_an_option");
// The reminders controller moves a reminder under no pending id of its own, so the sheet holds
// this one while its change is on its way.
const QString kUpdateReminder = QStringLiteral("updateReminder");
// What the sheet's saves run under: a second press finds the first on its way.
const QStringList kSaves{QStringLiteral("addReminder"), QStringLiteral("addInteraction"),
                         QStringLiteral("updateInteraction"), kUpdateReminder};

QString translated(const QString& key) { return Translations::instance().translate(key); }
}  // namespace

SetIntentController::SetIntentController(QObject* parent) {
  setParent(parent);
  for (int i = 0; i < kHowOrder.size(); ++i) how_.append({i, false, {}});
  for (int i = 0; i < kWhenOrder.size(); ++i) when_.append({i, false, {}});
  for (int i = 0; i < kNextOrder.size(); ++i) next_.append({i, false, {}});
  // finish() passes nextDate_ along in both modes, so it holds a valid time before anything is
  // chosen.
  nextDate_ = now();
  // The save button follows the saves on their way.
  connect(this, &BaseGetXController::pendingIdsChanged, this, &SetIntentController::changed);
  // Reminders are saved by another controller with its own pending ids, which canSave() also looks
  // at; without this connection the button would miss their start and end.
  connect(&remindersController(), &BaseGetXController::pendingIdsChanged, this,
          &SetIntentController::changed);
}

// The chips are rebuilt on screen whenever their lists are announced, so they are announced only
// when they differ: a tap on a chip while the contact arrives then lands on the chip it aimed at.
void SetIntentController::publish() {
  const QVariantList chips{howChips(), whenChips(), nextChips()};
  if (chips != shownChips_) {
    shownChips_ = chips;
    emit chipsChanged();
  }
  // Sent even when the chips are the same, since the contact, summary, errors or step may have
  // changed.
  emit changed();
}

QVariantMap SetIntentController::contactData() const {
  return contact_ ? contactMap(*contact_) : QVariantMap();
}

QVariantList SetIntentController::howChips() const {
  QVariantList out;
  for (const auto& chip : how_)
    out.append(QVariantMap{{"textKey", titleKey(kHowOrder[chip.id])},
                           {"id", chip.id},
                           {"icon", iconName(kHowOrder[chip.id])},
                           {"selected", chip.selected}});
  return out;
}

QVariantList SetIntentController::whenChips() const {
  QVariantList out;
  for (const auto& chip : when_)
    out.append(QVariantMap{{"textKey", titleKey(kWhenOrder[chip.id])},
                           {"id", chip.id},
                           {"icon", "calendar"},
                           {"selected", chip.selected}});
  return out;
}

QVariantList SetIntentController::nextChips() const {
  QVariantList out;
  for (const auto& chip : next_)
    out.append(QVariantMap{
        {"textKey", titleKey(kNextOrder[chip.id])}, {"id", chip.id}, {"selected", chip.selected}});
  return out;
}

// Entries stand in the order in which their kinds were first chosen, because putSummary() replaces
// a repeated kind in place.
QVariantList SetIntentController::summary() const {
  QVariantList out;
  for (const auto& entry : summary_)
    out.append(QVariantMap{{"textKey", entry.titleKey}, {"id", entry.id}, {"selected", true}});
  return out;
}

// With no kind of catch-up chosen, the title is filled with an empty text.
QString SetIntentController::whenTitle() const {
  QString how;
  for (const auto& chip : how_)
    if (chip.selected) how = translated(titleKey(kHowOrder[chip.id]));
  return Translations::instance().translate(QStringLiteral("when_catch_up"), QStringList{how});
}

// putSummary() keeps one entry per kind, so the size tells how many questions are answered: an
// interaction needs how and when (2), a reminder only next (1).
bool SetIntentController::canSave() const {
  return !saveOnItsWay({this, &remindersController()}, kSaves) &&
         summary_.size() == (isReminder() ? 1 : 2);
}

void SetIntentController::setContactForTest(const ContactViewItem& contact) {
  contact_ = contact;
  publish();
}

// The prefilled choices are published at once, before the contact is requested, so the sheet does
// not wait for it. A contactId of 0 means there is no contact to load.
void SetIntentController::init(qint64 contactId, bool reminder, const QVariant& intentId,
                               const QVariant& intentDate, const QString& message,
                               const QVariant& interactionType) {
  pageType_ = reminder ? InteractionPageType::reminder : InteractionPageType::interaction;
  // Whether intentId_ is set later decides between updating and adding in save(), so an absent id
  // must stay unset rather than become 0.
  if (intentId.isValid() && !intentId.isNull()) intentId_ = intentId.toLongLong();
  initialNote_ = message;
  if (!reminder) {
    if (interactionType.isValid() && !interactionType.isNull()) {
      const int type = interactionType.toInt();
      // The type arrives as an enum value, not as a chip position. A value outside the list
      // selects no chip and adds no summary entry.
      for (auto& chip : how_) chip.selected = int(kHowOrder[chip.id]) == type;
      for (const auto& chip : how_)
        if (chip.selected) putSummary({SummaryEntry::how, chip.id, titleKey(kHowOrder[chip.id])});
    }
    const QDateTime date = intentDate.toDateTime();
    if (date.isValid()) {
      // The first kind whose date falls on the same day, else a custom date.
      int found = int(ContactedDateType::custom);
      for (auto type : kWhenOrder) {
        const auto day = contactedDate(type, now());
        // Compared as local days: 23:30 UTC on the 4th counts as the 5th for a member two hours
        // ahead of UTC.
        if (day && day->date() == date.toLocalTime().date()) {
          found = int(type);
          break;
        }
      }
      for (auto& chip : when_) chip.selected = chip.id == found;
      if (found == int(ContactedDateType::custom)) when_[found].date = date;
      putSummary({SummaryEntry::when, found, titleKey(kWhenOrder[found])});
      // A prefilled interaction opens on the summary, once its contact is there.
      prefilledStep_ = 2;
    }
  }
  publish();
  if (contactId == 0) return;
  QPointer<SetIntentController> self(this);
  contactsController().getContactDetails(contactId, [self](const ContactViewItem& contact) {
    if (!self) return;
    // The contact is stored and published before the step is reported, so whoever reacts to the
    // step already finds it.
    self->contact_ = contact;
    self->publish();
    if (self->prefilledStep_) emit self->stepReported(*self->prefilledStep_);
  });
}

// After how 2 and when 0, choosing when 3 leaves two entries, how 2 and when 3; appending instead
// would make the size 3 and canSave() false. Any choice also clears both option errors.
void SetIntentController::putSummary(const SummaryEntry& entry) {
  howError_.clear();
  whenError_.clear();
  for (auto& existing : summary_)
    if (existing.kind == entry.kind) {
      existing = entry;
      return;
    }
  summary_.append(entry);
}

void SetIntentController::selectHow(int index) {
  if (index < 0 || index >= how_.size()) return;
  // A new kind of catch-up starts the summary over.
  summary_.clear();
  for (auto& chip : how_) chip.selected = chip.id == index;
  // Matches the emptied summary: a when chip still marked without its entry would look answered
  // while saving stays blocked.
  for (auto& chip : when_) chip.selected = false;
  putSummary({SummaryEntry::how, index, titleKey(kHowOrder[index])});
  step_ = 1;
  publish();
}

// A second tap on the same chip keeps it chosen, and choosing another unmarks the first. For the
// fixed kinds the date is worked out from the current time and customDate is ignored.
void SetIntentController::selectWhen(int index, const QDateTime& customDate) {
  if (index < 0 || index >= when_.size()) return;
  const auto type = kWhenOrder[index];
  // The custom chip counts as chosen only with a date, which pickWhenDate() supplies from the
  // calendar.
  if (type == ContactedDateType::custom && !customDate.isValid()) return;
  for (auto& chip : when_) chip.selected = chip.id == index;
  when_[index].date =
      type == ContactedDateType::custom ? customDate : contactedDate(type, now()).value_or(now());
  putSummary({SummaryEntry::when, index, titleKey(type)});
  step_ = 2;
  publish();
}

void SetIntentController::selectNext(int index) {
  if (index < 0 || index >= next_.size()) return;
  for (auto& chip : next_) chip.selected = chip.id == index;
  // The clock is read once, so the date and its text cannot fall on different sides of midnight.
  const QDateTime at = now();
  nextDate_ = networking::nextReminderDate(kNextOrder[index], at);
  nextText_ = networking::nextReminderText(nextDate_, at);
  // One choice at a time: a second choice replaces the first, so the sheet can still be saved.
  putSummary({SummaryEntry::next, index, titleKey(kNextOrder[index])});
  step_ = 1;
  publish();
}

// Gives a text such as "March 5, 14:30", with English month names whatever the system locale. The
// chosen chip and its summary entry stay as they are.
void SetIntentController::setDateTime(const QDateTime& date) {
  if (!date.isValid()) return;
  nextDate_ = date;
  nextText_ = QLocale(QStringLiteral("en_US")).toString(date.date(), QStringLiteral("MMMM d")) +
              QStringLiteral(", ") + date.toString(QStringLiteral("HH:mm"));
  publish();
}

// The calendar opens on the date the chip already holds, if any. Closing it without a date changes
// nothing, and a chosen one goes through selectWhen() so that chip, summary and step move
// together.
void SetIntentController::pickWhenDate(int index) {
  if (index < 0 || index >= when_.size()) return;
  const QDateTime chosen = when_[index].date;
  QPointer<SetIntentController> self(this);
  AppPopup::openCalendarWidgetPopUp(
      false, false, chosen.isValid() ? std::optional<QDateTime>(chosen) : std::nullopt,
      [self, index](const std::optional<QDateTime>& date) {
        if (self && date) self->selectWhen(index, *date);
      });
}

void SetIntentController::pickNextReminder() {
  QPointer<SetIntentController> self(this);
  AppPopup::openCalendarWidgetPopUp(
      true, true, nextDate_.isValid() ? std::optional<QDateTime>(nextDate_) : std::nullopt,
      [self](const std::optional<QDateTime>& date) {
        if (self && date) self->setDateTime(*date);
      });
}

void SetIntentController::goToStep(int step) {
  step_ = step;
  publish();
}

// Reports at most one missing choice, since when is asked after how: a blank note with nothing
// chosen sets the note error and the how error, but not the when error. A note of spaces counts as
// blank. Option errors are cleared by putSummary(), not here.
bool SetIntentController::validate(const QString& note) {
  bool valid = true;
  noteError_.clear();
  if (note.trimmed().isEmpty()) {
    noteError_ = QStringLiteral("make_note");
    valid = false;
  }
  const bool how = std::any_of(how_.begin(), how_.end(), [](const Chip& c) { return c.selected; });
  const bool when =
      std::any_of(when_.begin(), when_.end(), [](const Chip& c) { return c.selected; });
  if (!how) {
    howError_ = kSelectAnOption;
    valid = false;
  } else if (!when) {
    whenError_ = kSelectAnOption;
    valid = false;
  }
  publish();
  return valid;
}

// The caller's object must offer a method named "call" that takes four QVariants; a null object is
// skipped. An id of 0 stands for no id.
void SetIntentController::finish(QObject* done, const QString& text, const QString& note,
                                 qint64 id) {
  if (done)
    QMetaObject::invokeMethod(done, "call", Q_ARG(QVariant, text), Q_ARG(QVariant, note),
                              Q_ARG(QVariant, id), Q_ARG(QVariant, nextDate_));
}

// Has three ways out: hand the values back unsaved, save a reminder, or save an interaction. The
// sheet and the caller's object may both be gone when an answer arrives, so the callbacks hold
// them through QPointers.
void SetIntentController::save(const QString& note, bool handBack, QObject* done) {
  if (!canSave()) return;
  QPointer<QObject> target(done);
  QPointer<SetIntentController> self(this);
  // Comes before the contact check because nothing is sent: the caller gets the values even when
  // no contact is loaded.
  if (handBack) {
    finish(done, nextText_, note, intentId_.value_or(0));
    return;
  }
  if (!contact_ || !contact_->id) return;
  if (isReminder()) {
    // Copied now, so the caller receives the wording as it was when save was pressed, even if
    // another chip is tapped meanwhile.
    const QString text = nextText_;
    if (intentId_) {
      // kSaves contains this id, so canSave() turns down a second press until release() runs.
      addPendingIds({kUpdateReminder});
      // Released by the sheet, or from the app-wide list when the sheet went meanwhile.
      const auto release = [self] {
        if (self)
          self->removePendingIds({kUpdateReminder});
        else
          rootPersistentController().removePendingIds({kUpdateReminder});
      };
      remindersController().updateReminder(
          nextDate_,
          [self, target, text, note, release](qint64 id) {
            // The caller is told first. If that closes the sheet, release() finds self empty and
            // clears the id from the app-wide list.
            if (self) self->finish(target, text, note, id);
            release();
          },
          *intentId_, note, release);
      return;
    }
    ReminderEntity entity;
    entity.contact = *contact_->id;
    entity.contactCrmId = contact_->crmId;
    entity.dateStart = nextDate_;
    entity.message = note;
    entity.statusType = QStringLiteral("active");
    entity.name = contact_->firstName + QLatin1Char(' ') + contact_->lastName;
    remindersController().addReminder(std::move(entity),
                                      [self, target, text, note](const ReminderEntity& saved) {
                                        if (self)
                                          self->finish(target, text, note, saved.id.value_or(0));
                                      });
    return;
  }
  // Only an interaction must have a note here; the reminder branch has already returned.
  if (!validate(note)) return;
  int how = 0;
  int when = 0;
  for (const auto& chip : how_)
    if (chip.selected) how = chip.id;
  for (const auto& chip : when_)
    if (chip.selected) when = chip.id;
  const auto whenType = kWhenOrder[when];
  // A fixed kind such as yesterday is sent as its wire text along with the date, while a custom
  // date goes without an option.
  const std::optional<QString> option = whenType == ContactedDateType::custom
                                            ? std::nullopt
                                            : std::optional<QString>(wireText(whenType));
  const QString type = interactionTypeText(kHowOrder[how]);
  const QDateTime date = when_[when].date.isValid() ? when_[when].date : now();
  const auto onSaved = [self, target](const Either<InteractionEntity>& result) {
    // A failed save does not call the caller's object, so the choices stay in place for another
    // try. On success the texts are empty and the id is 0, since nothing has to be shown from
    // them.
    if (self && result) self->finish(target, QString(), QString(), 0);
  };
  if (!intentId_) {
    launchUseCase<InteractionEntity, AddInteractionParams>(
        getUseCase<AddInteractionUseCase>(),
        AddInteractionParams{*contact_->id, type, date, option, note},
        {QStringLiteral("addInteraction")}, onSaved);
    return;
  }
  // Unlike adding, which passes a QDateTime, updating sends the date as text down to the
  // millisecond and without a time zone, for example "14:30:00.000" after the day.
  launchUseCase<InteractionEntity, UpdateInteractionUseCaseParams>(
      getUseCase<UpdateInteractionUseCase>(),
      UpdateInteractionUseCaseParams{*intentId_, *contact_->id, type,
                                     date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                     option, note},
      {QStringLiteral("updateInteraction")}, onSaved);
}

}  // namespace networking

#include "moc_set_intent_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
