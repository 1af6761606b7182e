/*
 * Holds the state of a form that edits how a reminder repeats: start, frequency, interval and
 * seven weekday flags. initFromMap or initData fills it, the setters and the two menus change it,
 * and saveItem validates it, builds an entity and hands that to the reminders controller as an
 * addition or an update. Frequency and weekdays depend on each other: onUpdateFreq derives the
 * days from the frequency, selectedValues the frequency from the days. The free functions convert
 * a recurrence between reminders, view items and the maps QML passes around.
 */
#include "relationship/pages/custom_reminder_controller.h"

#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "relationship/util/pending_saves.h"

namespace networking {

// A reminder without a frequency or interval is read as repeating every 1 day.
RecurrenceViewItem recurrenceOf(const ReminderViewItem& reminder) {
  RecurrenceViewItem item;
  item.reminderId = reminder.id;
  item.start = reminder.start;
  item.frequency = reminder.frequency.value_or(RecurrenceType::day);
  item.interval = reminder.interval.value_or(1);
  item.days = reminder.weekDays;
  return item;
}

RecurrenceViewItem recurrenceOf(const ReminderViewModel& reminder) {
  RecurrenceViewItem item;
  item.reminderId = reminder.id;
  item.start = reminder.dateStart;
  item.frequency = reminder.repetitionFreq.value_or(RecurrenceType::day);
  item.interval = reminder.repetitionInterval;
  item.days = reminder.specificDays.toList();
  return item;
}

RecurrenceViewItem recurrenceFromMap(const QVariantMap& map) {
  RecurrenceViewItem item;
  // Without this check a missing id would read as 0, and saveItem would update reminder 0 instead
  // of adding a new one.
  if (map.value("reminderId").isValid() && !map.value("reminderId").isNull())
    item.reminderId = map.value("reminderId").toLongLong();
  const QDateTime start = map.value("start").toDateTime();
  if (start.isValid()) item.start = start;
  item.frequency = RecurrenceType(map.value("frequency").toInt());
  item.interval = map.value("interval").toLongLong();
  item.days = map.value("days").toStringList();
  return item;
}

// Absent values are written as invalid variants, so the keys are there in any case;
// recurrenceFromMap relies on that form for the id and the start.
QVariantMap recurrenceMap(const RecurrenceViewItem& item) {
  return {{"reminderId", item.reminderId ? QVariant(*item.reminderId) : QVariant()},
          {"start", item.start ? QVariant(*item.start) : QVariant()},
          {"frequency", int(item.frequency)},
          {"interval", item.interval ? QVariant(*item.interval) : QVariant()},
          {"days", item.days}};
}

CustomReminderController::CustomReminderController(QObject* parent) { setParent(parent); }

QVariantList CustomReminderController::days() const {
  QVariantList out;
  for (auto day : allWeekDays())
    out.append(
        QVariantMap{{"code", dayCode(day)}, {"key", dayName(day)}, {"selected", days_[int(day)]}});
  return out;
}

bool CustomReminderController::anyDay() const {
  return std::any_of(days_.begin(), days_.end(), [](bool d) { return d; });
}

// The locale is fixed, so the text does not follow the app's language: 5 March 2025 at five past
// two in the afternoon gives "3/5/2025 14:05".
QString CustomReminderController::startText() const {
  return start_ ? QLocale(QStringLiteral("en_US"))
                          .toString(start_->date(), QStringLiteral("M/d/yyyy")) +
                      QLatin1Char(' ') + start_->toString(QStringLiteral("HH:mm"))
                : QString();
}

QStringList CustomReminderController::selectedCodes() const {
  QStringList codes;
  for (auto day : allWeekDays())
    if (days_[int(day)]) codes.append(dayCode(day));
  return codes;
}

void CustomReminderController::initFromMap(const QVariantMap& map) {
  if (map.isEmpty()) {
    initData(std::nullopt);
    return;
  }
  initData(recurrenceFromMap(map));
}

// Without a recurrence the form starts as a new daily reminder with all days marked and no id,
// which later makes saveItem add one. With a recurrence, its listed days win; if it lists none,
// daily marks all seven and weekly marks the weekday of createdAt_. Monthly and yearly end with no
// days, even if some were listed.
void CustomReminderController::initData(const std::optional<RecurrenceViewItem>& recurrence) {
  start_ = recurrence && recurrence->start ? *recurrence->start : createdAt_;
  // Cleared so that entity() keeps the stored start of an existing series until setStart is
  // called.
  startChanged_ = false;
  days_.fill(false);
  if (!recurrence) {
    days_.fill(true);
    interval_ = 1;
    frequency_ = RecurrenceType::day;
    reminderId_.reset();
    emit changed();
    return;
  }
  reminderId_ = recurrence->reminderId;
  interval_ = recurrence->interval;
  frequency_ = recurrence->frequency;
  if (!recurrence->days.isEmpty()) {
    for (auto day : allWeekDays()) days_[int(day)] = recurrence->days.contains(dayCode(day));
  } else if (frequency_ == RecurrenceType::day) {
    days_.fill(true);
  } else if (frequency_ == RecurrenceType::week) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, while days_ starts at 0: a Wednesday
    // gives 3 and marks days_[2].
    days_[createdAt_.date().dayOfWeek() - 1] = true;
  }
  if (frequency_ == RecurrenceType::month) days_.fill(false);
  if (frequency_ == RecurrenceType::year) {
    days_.fill(false);
    interval_.reset();
  }
  emit changed();
}

// Overwrites the weekday flags, so days picked by hand are lost when the frequency or interval is
// set. It emits nothing; the setters emit changed() after it.
void CustomReminderController::onUpdateFreq() {
  if (!frequency_) return;
  switch (*frequency_) {
    case RecurrenceType::day:
      // Interval 1 marks all seven days; 2, 3 or no interval marks none.
      days_.fill(interval_.value_or(0) == 1);
      break;
    case RecurrenceType::week:
      days_.fill(false);
      days_[createdAt_.date().dayOfWeek() - 1] = true;
      break;
    case RecurrenceType::month:
      days_.fill(false);
      break;
    case RecurrenceType::year:
      days_.fill(false);
      // A yearly reminder has no interval, so a value setInterval has just stored is dropped
      // again; validate and entity make the same exception.
      interval_.reset();
      break;
  }
}

// The reverse of onUpdateFreq, which must not be called from here: it would replace the days just
// picked. Unmarking one of seven days leaves 6 and gives weekly; unmarking the last one gives
// monthly. The interval stays as it was, so after yearly it is still empty and validate asks for
// one.
void CustomReminderController::selectedValues() {
  const auto count = std::count(days_.begin(), days_.end(), true);
  frequency_ = count == 0   ? RecurrenceType::month
               : count == 7 ? RecurrenceType::day
                            : RecurrenceType::week;
  frequencyError_.clear();
}

void CustomReminderController::setFrequency(int type) {
  // Checked before the cast, which would accept any number; the bound relies on year being the
  // highest value of the enum.
  if (type < 0 || type > int(RecurrenceType::year)) return;
  frequency_ = RecurrenceType(type);
  frequencyError_.clear();
  onUpdateFreq();
  emit changed();
}

void CustomReminderController::setInterval(int interval) {
  if (interval < 1 || interval > 3) return;
  interval_ = interval;
  intervalError_.clear();
  onUpdateFreq();
  emit changed();
}

QString CustomReminderController::frequencyKey() const {
  return frequency_ ? unitKey(*frequency_) : QString();
}

void CustomReminderController::pickFrequency() {
  QVariantList rows;
  for (const auto type :
       {RecurrenceType::day, RecurrenceType::week, RecurrenceType::month, RecurrenceType::year})
    rows.append(QVariantMap{{"id", rows.size()}, {"titleKey", unitKey(type)}, {"type", int(type)}});
  QPointer<CustomReminderController> self(this);
  AppPopup::openSimpleMenuPopupWidget(
      rows,
      [self](const QVariantMap& chosen) {
        if (self) self->setFrequency(chosen.value(QStringLiteral("type")).toInt());
      },
      QStringLiteral("select_recurrence"));
}

void CustomReminderController::pickInterval() {
  QVariantList rows;
  // Here the id is the interval itself, within the range setInterval accepts.
  for (int n = 1; n <= 3; ++n) rows.append(QVariantMap{{"id", n}, {"title", QString::number(n)}});
  QPointer<CustomReminderController> self(this);
  AppPopup::openSimpleMenuPopupWidget(
      rows,
      [self](const QVariantMap& chosen) {
        if (self) self->setInterval(chosen.value(QStringLiteral("id")).toInt());
      },
      QStringLiteral("select_frequency"));
}

void CustomReminderController::toggleDay(int index) {
  if (index < 0 || index > 6) return;
  days_[index] = !days_[index];
  selectedValues();
  emit changed();
}

void CustomReminderController::setStart(const QDateTime& start) {
  if (!start.isValid()) return;
  start_ = start;
  // Set even when the same time is picked again, so entity() then moves the start ahead.
  startChanged_ = true;
  startError_.clear();
  emit changed();
}

// Runs all three checks without stopping at the first failure, so that the form can show every
// error at once.
bool CustomReminderController::validate() {
  bool valid = true;
  startError_.clear();
  frequencyError_.clear();
  intervalError_.clear();
  if (!start_) {
    startError_ = QStringLiteral("select_date_error");
    valid = false;
  }
  if (!frequency_) {
    frequencyError_ = QStringLiteral("select_an_option");
    valid = false;
  }
  // An empty frequency also differs from year, so a missing interval is reported along with it.
  if (!interval_ && frequency_ != RecurrenceType::year) {
    intervalError_ = QStringLiteral("select_an_option");
    valid = false;
  }
  emit changed();
  return valid;
}

// Needs a validate() that returned true, because start_ and frequency_ are dereferenced unchecked.
ReminderEntity CustomReminderController::entity(qint64 contactId) const {
  ReminderEntity entity;
  // A series being edited keeps its start unless the member picked another one; a new start is
  // moved five minutes ahead so it does not fire at once.
  const bool moveAhead = !reminderId_ || startChanged_;
  // A new reminder set to 09:00 is stored as 09:05; an existing one whose start was not picked
  // again stays at 09:00.
  entity.dateStart = moveAhead ? start_->addSecs(5 * 60) : *start_;
  entity.repetitionFreq = frequencyText(*frequency_);
  if (frequency_ != RecurrenceType::year) entity.repetitionInterval = interval_;
  entity.contact = contactId;
  entity.statusType = QStringLiteral("active");
  entity.specificDays = selectedCodes();
  return entity;
}

void CustomReminderController::saveItem(qint64 contactId, QObject* done) {
  // A press while the save is on its way (a double click) sends nothing more.
  if (saveOnItsWay({&remindersController()},
                   {QStringLiteral("addReminder"), QStringLiteral("updateRecurrence")}) ||
      !validate())
    return;
  QPointer<CustomReminderController> self(this);
  QPointer<QObject> target(done);
  // Shared by the add and update paths. If the form is gone by the time the answer comes, neither
  // the signal nor the callback runs.
  const auto finished = [self, target](const ReminderViewModel& model) {
    if (!self) return;
    emit self->saved(model);
    // Tested after the signal, whose slots may have deleted the target. invokeMethod looks "call"
    // up by name and argument types, hence the empty variants that fill up its parameters.
    if (target)
      QMetaObject::invokeMethod(
          target, "call", Q_ARG(QVariant, QVariant(recurrenceMap(recurrenceOf(model)))),
          Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
  };
  if (!reminderId_) {
    remindersController().addReminder(entity(contactId), [finished](const ReminderEntity& saved) {
      finished(entityToModel(saved));
    });
    return;
  }
  remindersController().updateRecurrence(
      [finished](bool ok, std::optional<ReminderViewModel> model) {
        // A failed update, or one without a model, ends here without saved() or the callback, and
        // the form keeps its values.
        if (ok && model) finished(*model);
      },
      *reminderId_, entity(contactId));
}

}  // namespace networking

#include "moc_custom_reminder_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
