/*
 * Turns the choices made in the new-meeting sheet into one create request. Setters store a value
 * and emit changed(), after which QML reads the lists and labels again, built afresh from the
 * fields. Searching, creating and picking a date or time are coroutines started detached from the
 * invokable methods or setters. Since the form can be destroyed while one of them waits, they hold
 * a QPointer to it and test that before touching a member again. Creating takes in a typed guest
 * address first, then snapshots the parameters, sends them through the calendar controller and
 * reports with created() or a snack bar.
 */
#include "calendar/new_meeting_form.h"

#include "calendar_kit/calendar_dates.h"
#include "calendar_kit/date_sheet.h"
#include "calendar_kit/time_sheet.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <array>

namespace {

// The position matters: avatarColor picks by hash modulo the array's size, so reordering or adding
// a colour changes the colours people already have.
constexpr std::array<QRgb, 5> kAvatarColors{0xFF0F766E, 0xFFB54708, 0xFFDB2777, 0xFF2F6FED,
                                            0xFF7C3AED};

// Whole values lose their fraction: 60 minutes arrive as 1.0 and give "1", 90 arrive as 1.5 and
// give "1.5".
QString decimal(double value) {
  return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value);
}

}  // namespace

// The table is indexed by the enum's value, so its order must match the declaration of
// MeetingRepeat; everyTwoWeeks is 3 and gives "biweekly".
QString meetingRepeatValue(MeetingRepeat repeat) {
  static const char* values[] = {"none", "weekdays", "weekly", "biweekly", "monthly"};
  return QLatin1String(values[int(repeat)]);
}

NewMeetingForm::NewMeetingForm(QObject* parent) : QObject(parent) {
  start_ = seedStart(Clock::current().now().date(), Clock::current().now());
}

// Moves the start to the calendar's day, replacing whatever start was held, unless the opener gave
// one. That makes the order in which QML sets the two properties irrelevant: a start given first
// is kept here, one given later overwrites the seed.
void NewMeetingForm::setCalendarController(CalendarController* controller) {
  controller_ = controller;
  if (!initialStart_ && controller_)
    start_ = seedStart(controller_->cursor(), Clock::current().now());
  emit changed();
}

// Text that does not parse leaves the start and any earlier initial start as they were. Text
// without an offset is read as local time.
void NewMeetingForm::setInitialStart(const QString& start) {
  const QDateTime parsed = QDateTime::fromString(start, Qt::ISODate);
  if (parsed.isValid()) {
    initialStart_ = parsed;
    start_ = parsed;
  }
  emit changed();
}

QString NewMeetingForm::initialStartText() const {
  return initialStart_ ? initialStart_->toString(Qt::ISODate) : QString();
}

// Setting the same text emits nothing, so a field that writes its text back on changed() does not
// loop.
void NewMeetingForm::setTitleText(const QString& text) {
  if (titleText_ == text) return;
  titleText_ = text;
  emit changed();
}

// Only 1 means link-only; any other number falls back to scheduled.
void NewMeetingForm::setKindIndex(int kind) {
  kind_ = kind == 1 ? MeetingKind::linkOnly : MeetingKind::scheduled;
  emit changed();
}

void NewMeetingForm::setStart(const QDateTime& start) {
  start_ = start;
  emit changed();
}

void NewMeetingForm::setDurationMinutes(int minutes) {
  durationMinutes_ = minutes;
  emit changed();
}

// Clamping keeps the cast inside the enum, and with it the table lookup in meetingRepeatValue: 7
// becomes 4, monthly.
void NewMeetingForm::setRepeatIndex(int repeat) {
  repeat_ = MeetingRepeat(std::clamp(repeat, 0, 4));
  emit changed();
}

void NewMeetingForm::setReminderMinutes(int minutes) {
  reminderMinutes_ = minutes;
  emit changed();
}

// The query must be stored before the search starts, because searchPeople reads it from the field.
// An unchanged query starts no new search.
void NewMeetingForm::setPickerQuery(const QString& query) {
  if (pickerQuery_ == query) return;
  pickerQuery_ = query;
  emit changed();
  detachLogged(searchPeople(), "colleague search");
}

// For today, 14:20 gives 15:00, and so does 14:00 sharp. From 23:00 on, hour + 1 would be 24,
// which is no valid QTime, so the start moves to the next day.
QDateTime NewMeetingForm::seedStart(const QDate& calendarDay, const QDateTime& now) {
  if (calendarDay != now.date()) return QDateTime(calendarDay, QTime(10, 0));
  const int hour = now.time().hour();
  if (hour == 23) return calendar_dates::dayOf(calendarDay.addDays(1));
  return QDateTime(calendarDay, QTime(hour + 1, 0));
}

QString NewMeetingForm::startText() const { return start_.toString(Qt::ISODate); }

// 45 gives the minutes key with "45", 90 the hours key with "1.5".
LabelText NewMeetingForm::durationLabel(int minutes) {
  if (minutes < 60) return {QStringLiteral("meeting_minutes"), QString::number(minutes)};
  return {QStringLiteral("meeting_hours"), decimal(minutes / 60.0)};
}

// Everything above 60 reads as one day before, which fits kReminders because 1440 is its only
// value above 60. Another long choice needs its own branch.
LabelText NewMeetingForm::reminderLabel(int minutes) {
  if (minutes == 0) return {QStringLiteral("meeting_no_reminder"), {}};
  if (minutes < 60) return {QStringLiteral("meeting_minutes_before"), QString::number(minutes)};
  if (minutes == 60) return {QStringLiteral("meeting_hour_before"), {}};
  return {QStringLiteral("meeting_day_before"), {}};
}

// The weekly labels carry the start's weekday and the monthly one its day of the month, so they
// change with the start: 14 March gives "14".
LabelText NewMeetingForm::repeatLabel(MeetingRepeat repeat, const QDateTime& start) {
  const QString weekday = formatDatePattern(start, QStringLiteral("EEEE"));
  switch (repeat) {
    case MeetingRepeat::none:
      return {QStringLiteral("meeting_repeat_none"), {}};
    case MeetingRepeat::weekdays:
      return {QStringLiteral("meeting_repeat_weekdays"), {}};
    case MeetingRepeat::weekly:
      return {QStringLiteral("meeting_repeat_weekly"), weekday};
    case MeetingRepeat::everyTwoWeeks:
      return {QStringLiteral("meeting_repeat_two_weeks"), weekday};
    case MeetingRepeat::monthly:
      return {QStringLiteral("meeting_repeat_monthly"), QString::number(start.date().day())};
  }
  return {};
}

namespace {
QVariantMap labelMap(const LabelText& label, const QVariant& value, bool selected) {
  return QVariantMap{
      {"key", label.key}, {"arg", label.arg}, {"value", value}, {"selected", selected}};
}
}  // namespace

QVariantList NewMeetingForm::durations() const {
  QVariantList list;
  for (int m : kDurations) list << labelMap(durationLabel(m), m, m == durationMinutes_);
  return list;
}

// The loop index is at once the enum value, the row's value and the number setRepeatIndex accepts.
QVariantList NewMeetingForm::repeats() const {
  QVariantList list;
  for (int i = 0; i < 5; ++i)
    list << labelMap(repeatLabel(MeetingRepeat(i), start_), i, i == int(repeat_));
  return list;
}

QVariantList NewMeetingForm::reminders() const {
  QVariantList list;
  for (int m : kReminders) list << labelMap(reminderLabel(m), m, m == reminderMinutes_);
  return list;
}

QString NewMeetingForm::displayName(const UserEntity& user) {
  const QString full = user.fullName();
  return full.isEmpty() ? user.email : full;
}

// Takes the first character of at most two words: "Ana Maria Pop" gives "AM", an empty name gives
// no initials.
QString NewMeetingForm::initialsOf(const QString& name) {
  const QStringList pieces =
      name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QString initials;
  for (qsizetype i = 0; i < pieces.size() && i < 2; ++i) initials += pieces.at(i).left(1);
  return initials.toUpper();
}

QColor NewMeetingForm::avatarColor(const QString& name) {
  // FNV-1a over the UTF-16 units: the same name always gets the same colour, in every run.
  quint32 hash = 2166136261u;
  // The unsigned 32-bit product wraps on overflow, and the hash relies on that.
  for (const QChar c : name) {
    hash ^= c.unicode();
    hash *= 16777619u;
  }
  // An empty name skips the loop, and 2166136261 % 5 is 1, so it gets the second colour.
  return QColor::fromRgba(kAvatarColors.at(hash % kAvatarColors.size()));
}

namespace {
// Initials and colour come from the displayed name, so a person without a full name gets those of
// the email address.
QVariantMap personMap(const UserEntity& user, bool chosen) {
  const QString name = NewMeetingForm::displayName(user);
  return QVariantMap{{"ssoId", user.ssoId.value_or(QString())},
                     {"name", name},
                     {"firstWord", name.section(QLatin1Char(' '), 0, 0)},
                     {"photoUrl", user.photoUrl.value_or(QString())},
                     {"initials", NewMeetingForm::initialsOf(name)},
                     {"color", NewMeetingForm::avatarColor(name)},
                     {"chosen", chosen}};
}
}  // namespace

// Walks the order list because a QHash has no stable order; toggleColleague keeps the two in step,
// so each id finds its user.
QVariantList NewMeetingForm::colleagueChips() const {
  QVariantList list;
  for (const QString& id : colleagueOrder_) list << personMap(colleagues_.value(id), true);
  return list;
}

QVariantList NewMeetingForm::guestRows() const {
  QVariantList list;
  for (const QString& email : guestEmails_) list << QVariantMap{{"email", email}};
  return list;
}

QVariantList NewMeetingForm::pickerRows() const {
  QVariantList list;
  for (const UserEntity& user : pickerResults_)
    list << personMap(user, colleagues_.contains(user.ssoId.value_or(QString())));
  return list;
}

bool NewMeetingForm::isValidEmail(const QString& text) {
  static const QRegularExpression rule(QStringLiteral(
      "^(([^<>()\\[\\]\\\\.,;:\\s@\"]+(\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*)|(\".+\"))@"
      "((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\])|(([a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,}))$"));
  return rule.match(text).hasMatch();
}

// Prefers the system's zone id; the abbreviation is used only when Qt reports no id.
QString NewMeetingForm::timezoneName() {
  const QByteArray id = QTimeZone::systemTimeZoneId();
  if (!id.isEmpty()) return QString::fromUtf8(id);
  return QDateTime::currentDateTime().timeZoneAbbreviation();
}

// A refused or already listed address stays in the input, without a signal, so that it can be
// corrected. The comparison is case-sensitive.
void NewMeetingForm::addGuest() {
  const QString text = guestInput_.trimmed();
  if (!isValidEmail(text) || guestEmails_.contains(text)) return;
  guestEmails_ << text;
  guestInput_.clear();
  emit changed();
}

void NewMeetingForm::removeGuest(const QString& email) {
  guestEmails_.removeAll(email);
  emit changed();
}

// Reopening shows the results already held; a search runs only when there are none.
void NewMeetingForm::togglePeople() {
  pickerOpen_ = !pickerOpen_;
  emit changed();
  if (pickerOpen_ && pickerResults_.isEmpty()) detachLogged(searchPeople(), "colleague search");
}

// Removing is tried first, so the same call selects and deselects. A newly chosen person must be
// among the current results, and the whole user is copied, so the chip survives when a later
// search replaces them. An unknown id changes no choice.
void NewMeetingForm::toggleColleague(const QString& ssoId) {
  if (colleagues_.remove(ssoId)) {
    colleagueOrder_.removeAll(ssoId);
  } else {
    for (const UserEntity& user : pickerResults_)
      if (user.ssoId == ssoId) {
        colleagues_.insert(ssoId, user);
        colleagueOrder_ << ssoId;
      }
  }
  emit changed();
}

QCoro::Task<void> NewMeetingForm::searchPeople() {
  // Typing "a" and then "an" gives serials 1 and 2; when the answer to 1 arrives, the field holds
  // 2 and that answer is dropped.
  const int serial = ++pickerSearchSerial_;
  pickerSearching_ = true;
  emit changed();
  QPointer<NewMeetingForm> self(this);
  if (!controller_) {
    pickerSearching_ = false;
    emit changed();
    co_return;
  }
  QCoro::Task<QList<UserEntity>> searching = controller_->searchColleagues(pickerQuery_);
  QList<UserEntity> found = co_await std::move(searching);
  // A superseded search also leaves pickerSearching_ alone, because the newer one is still running
  // and will clear it.
  if (!self || self->pickerSearchSerial_ != serial) co_return;
  self->pickerResults_ = std::move(found);
  self->pickerSearching_ = false;
  emit self->changed();
}

// A link-only meeting starts now and goes out without repetition or reminder, whatever was chosen
// before. The fields themselves are left alone, so switching back to scheduled brings the choices
// back.
CreateMeetingUseCaseParams NewMeetingForm::params(const QDateTime& now) const {
  const bool scheduled = kind_ == MeetingKind::scheduled;
  CreateMeetingUseCaseParams p;
  p.title = titleText_.trimmed();
  p.startsAt = scheduled ? start_ : now;
  p.durationMinutes = durationMinutes_;
  p.timezone = timezoneName();
  p.repeat = scheduled ? meetingRepeatValue(repeat_) : QStringLiteral("none");
  p.reminderMinutes = scheduled ? reminderMinutes_ : 0;
  p.remindGuests = !guestEmails_.isEmpty();
  p.memberSsoIds = colleagueOrder_;
  p.guestEmails = guestEmails_;
  if (!conversationId_.isEmpty()) p.conversationId = conversationId_;
  return p;
}

void NewMeetingForm::create() { detachLogged(runCreate(), "meeting create"); }

QCoro::Task<bool> NewMeetingForm::runCreate() {
  // canCreate() is false while a create is running, so a second press sends nothing.
  if (!canCreate() || !controller_) co_return false;
  // Takes in an address typed but not yet added; text that is no valid address stays in the input
  // and is not sent.
  addGuest();
  creating_ = true;
  emit changed();
  QPointer<NewMeetingForm> self(this);
  // Taken before the wait, so edits made while the request runs do not alter it.
  const CreateMeetingUseCaseParams p = params(Clock::current().now());
  QCoro::Task<Either<MeetingEntity>> creating = controller_->createMeeting(p);
  const Either<MeetingEntity> result = co_await std::move(creating);
  // With the form gone, the caller still learns the outcome, but no signal or snack bar follows.
  if (!self) co_return result.has_value();
  // Cleared on both outcomes, so a failed create can be tried again.
  self->creating_ = false;
  emit self->changed();
  if (!result) {
    AppRouter::showSnackBar(QStringLiteral("meeting_create_failed"), true);
    co_return false;
  }
  // Nothing touches the form after this signal, so a handler may close the sheet and delete it.
  emit self->created();
  co_return true;
}

void NewMeetingForm::pickDate() { detachLogged(runPickDate(), "meeting date pick"); }

QCoro::Task<void> NewMeetingForm::runPickDate() {
  QPointer<NewMeetingForm> self(this);
  const QDate today = Clock::current().now().date();
  QCoro::Task<std::optional<DateRange>> picking = DateSheet::pickDay(
      start_.date(), Translations::instance().t(QStringLiteral("select_date")), today, false);
  const std::optional<DateRange> picked = co_await std::move(picking);
  // Without a picked day the start stays as it was.
  if (!self || !picked || !picked->from) co_return;
  // Only the day changes: 12 March 15:00 with 14 March picked gives 14 March 15:00. The time is
  // read after the wait, so a change made meanwhile is kept.
  self->setStart(QDateTime(*picked->from, self->start_.time()));
}

void NewMeetingForm::pickTime() { detachLogged(runPickTime(), "meeting time pick"); }

QCoro::Task<void> NewMeetingForm::runPickTime() {
  QPointer<NewMeetingForm> self(this);
  QCoro::Task<std::optional<QTime>> picking =
      TimeSheet::pick(start_.time(), Translations::instance().t(QStringLiteral("time")));
  const std::optional<QTime> picked = co_await std::move(picking);
  if (!self || !picked) co_return;
  // The counterpart of the date pick: the day is kept and only the time replaced.
  self->setStart(QDateTime(self->start_.date(), *picked));
}

#include "moc_new_meeting_form.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
