/*
 * Holds the state of a date and time pop-up: at most one chosen day, a time of day and a mode that
 * admits either future or past days. Setters and choices change that state and emit changed;
 * pickTime fills the time from a dialog without blocking. Saving joins day and time in future
 * mode, and onSave hands the result to QML as ISO texts.
 */
#include "calendar_kit/calendar_popup.h"

#include "calendar_kit/time_dialog.h"
#include "common/detached_task.h"
#include "common/logger.h"

#include <QLocale>
#include <QPointer>
#include "common/time/clock.h"

namespace {
QDateTime now() { return Clock::current().now(); }
}  // namespace

CalendarPopUpModel::CalendarPopUpModel(QObject* parent) : QObject(parent) {
  time_ = now().addSecs(300).time();
  // Rebuilt from hour and minute to drop the seconds.
  time_ = QTime(time_.hour(), time_.minute());
}

void CalendarPopUpModel::setFutureMode(bool future) {
  futureMode_ = future;
  emit changed();
}

void CalendarPopUpModel::setInitDate(const QString& date) {
  const QDateTime parsed = QDateTime::fromString(date, Qt::ISODate);
  // Text that does not parse leaves no initial date, and the selection is then emptied as well.
  initDate_ = parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
  consoleLog(QStringLiteral("get init date ") +
             (initDate_ ? initDate_->toString(Qt::ISODate) : QStringLiteral("null")));
  selected_.clear();
  if (initDate_) selected_ << initDate_;
  emit changed();
}

QString CalendarPopUpModel::initDateText() const {
  return initDate_ ? initDate_->toString(Qt::ISODate) : QString();
}

QString CalendarPopUpModel::selectedDay() const {
  if (selected_.isEmpty() || !selected_.first()) return {};
  return selected_.first()->date().toString(Qt::ISODate);
}

QStringList CalendarPopUpModel::weekdays() const {
  const QStringList sundayFirst{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  // Moves Sunday to the end, so the week starts on Monday.
  return sundayFirst.mid(1) + sundayFirst.mid(0, 1);
}

QDate CalendarPopUpModel::firstDay() const { return QDate(1970, 1, 1); }

QDate CalendarPopUpModel::lastDay() const { return QDate(now().date().year() + 50, 1, 1); }

bool CalendarPopUpModel::isSelectable(const QString& day) const {
  const QDate d = QDate::fromString(day, Qt::ISODate);
  if (!d.isValid() || d < firstDay() || d > lastDay()) return false;
  const QDate today = now().date();
  // Today belongs to future mode only; the other mode ends with yesterday.
  return futureMode_ ? d >= today : d < today;
}

bool CalendarPopUpModel::canShowMonth(const QString& month) const {
  const QDate first = QDate::fromString(month, Qt::ISODate);
  if (!first.isValid()) return false;
  // Reduced to the first of the month, so any day of a month gives the same answer. In 2030 the
  // last day is 1 January 2080, so January 2080 can be shown and February 2080 cannot.
  const QDate shown(first.year(), first.month(), 1);
  return shown >= QDate(firstDay().year(), firstDay().month(), 1) &&
         shown <= QDate(lastDay().year(), lastDay().month(), 1);
}

void CalendarPopUpModel::choose(const QString& day) {
  const QDate d = QDate::fromString(day, Qt::ISODate);
  if (!d.isValid()) return;
  const QDateTime chosen(d, QTime(0, 0));
  consoleLog(QStringLiteral("select dates ") + chosen.toString(Qt::ISODate));
  // A day before now is taken in future mode only when it is today.
  if (futureMode_ && chosen < now() && d != now().date()) return;
  selected_ = {chosen};
  emit changed();
}

void CalendarPopUpModel::setTime(int hour, int minute) {
  time_ = QTime(hour, minute);
  emit changed();
}

// Cancelling does not keep the earlier time but sets the current minute. At 14:30:20 that is
// 14:30, which for today is already past, so a save in that minute moves it to five minutes from
// now.
void CalendarPopUpModel::timeCancelled() {
  const QTime t = now().time();
  time_ = QTime(t.hour(), t.minute());
  emit changed();
}

void CalendarPopUpModel::pickTime() {
  detachLogged(
      [](QPointer<CalendarPopUpModel> self, QTime start) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QTime>> picking = TimeDialog::pick(start);
        const std::optional<QTime> picked = co_await std::move(picking);
        // The model may have been destroyed while the dialog was open; the QPointer is then null.
        if (!self) co_return;
        if (picked)
          self->setTime(picked->hour(), picked->minute());
        else
          self->timeCancelled();
      }(this, time_),
      "calendar pop-up time");
}

QString CalendarPopUpModel::timeText() const {
  return QLocale::system().toString(time_, QLocale::ShortFormat);
}

// Outside future mode the selection is returned as it is, without the time. In future mode the
// joined value also replaces the selection, so selectedDay can change when the shift crosses
// midnight.
QList<std::optional<QDateTime>> CalendarPopUpModel::save() {
  if (futureMode_ && !selected_.isEmpty()) {
    std::optional<QDateTime> first = selected_.first();
    if (first) {
      QDateTime at(first->date(), time_, first->timeSpec());
      // Five minutes from the opening can roll past midnight: today at that time would already
      // be over, so a moment in the past becomes five minutes from now.
      if (at < now()) at = now().addSecs(300);
      first = at;
    }
    selected_ = {first};
  }
  return selected_;
}

QVariantList CalendarPopUpModel::onSave() {
  QVariantList list;
  // A missing date becomes an invalid QVariant, so the list keeps its length.
  for (const auto& d : save()) list << (d ? QVariant(d->toString(Qt::ISODate)) : QVariant());
  emit datesChosen(list);
  return list;
}

#include "moc_calendar_popup.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
