/*
 * Prepares the texts of one calendar entry and carries the member's answer to the opener's
 * callback. choose checks the index from QML and starts send as a detached task; send marks the
 * answer first, waits for the callback, then keeps the mark or puts the previous one back. open
 * creates the model, shows the sheet and schedules the model's deletion after it closes, so a send
 * still waiting by then has to find out whether its model exists.
 */
#include "calendar_kit/mobile_event_sheet.h"

#include "calendar_kit/calendar_base_controller.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"

#include <QPointer>

// The response is read from the member entry_, as the parameter has already been moved from;
// entry_ must therefore stay declared before answer_.
MobileEventSheetModel::MobileEventSheetModel(CalendarEntry entry, std::function<void()> onJoin,
                                             RsvpCallback onRsvp, QObject* parent)
    : QObject(parent),
      entry_(std::move(entry)),
      onJoin_(std::move(onJoin)),
      onRsvp_(std::move(onRsvp)),
      answer_(entry_->response) {}

QVariantMap MobileEventSheetModel::entryMap() const {
  return CalendarBaseController::entryMap(entry_);
}

QString MobileEventSheetModel::dateText() const {
  return formatDatePattern(entry_->startsAt, QStringLiteral("EEEE, d MMMM"));
}

QString MobileEventSheetModel::lengthText(const QDateTime& start, const QDateTime& end) {
  // Leftover seconds are dropped by the integer division.
  const qint64 minutes = start.secsTo(end) / 60;
  // Whole hours only: 120 minutes give "2 h", 90 stay "90 min", and the lower bound keeps an entry
  // of no length at "0 min" rather than "0 h".
  if (minutes >= 60 && minutes % 60 == 0)
    return QString::number(minutes / 60) + QStringLiteral(" h");
  return QString::number(minutes) + QStringLiteral(" min");
}

QString MobileEventSheetModel::timeText() const {
  // An entry without an end is treated as lasting all day, so the end may be dereferenced below.
  if (!entry_->endsAt) return Translations::instance().t(QStringLiteral("calendar_all_day"));
  const auto hm = [](const QDateTime& t) { return formatDatePattern(t, QStringLiteral("HH:mm")); };
  return hm(entry_->startsAt) + QStringLiteral(" – ") + hm(*entry_->endsAt) +
         QStringLiteral(" · ") + lengthText(entry_->startsAt, *entry_->endsAt);
}

QVariantList MobileEventSheetModel::guests() const {
  QVariantList list;
  // At most the first four guests are handed over.
  for (qsizetype i = 0; i < entry_->guests.size() && i < 4; ++i)
    list << QVariantMap{{"name", entry_->guests.at(i).name},
                        {"photoUrl", entry_->guests.at(i).photoUrl.value_or(QString())}};
  return list;
}

void MobileEventSheetModel::choose(int answer) {
  // The index is checked before it is cast to the enum.
  if (answer < 0 || answer > 2) return;
  detachLogged(send(CalendarRsvp(answer)), "calendar sheet answer");
}

QCoro::Task<void> MobileEventSheetModel::send(CalendarRsvp answer) {
  // One answer is sent at a time, so the previous answer kept below is the right one to return to
  // after a refusal.
  if (!onRsvp_ || busy_ || answer_ == answer) co_return;
  const std::optional<CalendarRsvp> previous = answer_;
  answer_ = answer;
  busy_ = true;
  emit changed();
  // Taken before the wait, because the model can be deleted while the callback runs.
  QPointer<MobileEventSheetModel> self(this);
  QCoro::Task<bool> sending = onRsvp_(answer);
  const bool accepted = co_await std::move(sending);
  // From here on members are reached only after this check; without it a closed sheet would mean
  // touching a deleted object.
  if (!self) co_return;
  self->busy_ = false;
  if (!accepted) self->answer_ = previous;
  emit self->changed();
  if (!accepted) AppRouter::showSnackBar(QStringLiteral("calendar_rsvp_failed"), true);
}

void MobileEventSheetModel::join() {
  if (onJoin_) onJoin_();
}

namespace MobileEventSheet {

QCoro::Task<void> open(CalendarEntry entry, std::function<void()> onJoin,
                       MobileEventSheetModel::RsvpCallback onRsvp) {
  auto* model = new MobileEventSheetModel(std::move(entry), std::move(onJoin), std::move(onRsvp));
  // The model has no parent, so this function disposes of it; the guard turns null if something
  // else deletes it first.
  QPointer<MobileEventSheetModel> guard(model);
  QCoro::Task<QVariant> showing = AppRouter::showSheet(
      QString::fromLatin1(url), QVariantMap{{"sheetModel", QVariant::fromValue(model)}});
  co_await std::move(showing);
  // An answer still being sent completes without the sheet.
  if (guard) guard->deleteLater();
}

}  // namespace MobileEventSheet

#include "moc_mobile_event_sheet.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
