#include "relationship/pages/set_reminder_item.h"

#include "common/parser.h"
#include "relationship/routing/app_popup.h"

#include <QPointer>

namespace networking {

SetReminderViewItem::SetReminderViewItem(qint64 contactId, QString externalKey,
                                         std::optional<qint64> reminderId, bool returnOnly,
                                         QObject* parent)
    : QObject(parent),
      contactId_(contactId),
      externalKey_(std::move(externalKey)),
      reminderId_(reminderId),
      returnOnly_(returnOnly) {}

void SetReminderViewItem::initDate(const QString& text) {
  valueText_ = text;
  error_.clear();
  emit changed();
}

void SetReminderViewItem::initReminder(const QString& note, std::optional<qint64> reminderId) {
  note_ = note;
  reminderId_ = reminderId;
}

void SetReminderViewItem::open() {
  IntentViewItem intent;
  intent.id = reminderId_;
  // The shown text is a date only when it was written as one; the sheet's own texts ("today
  // 14:05") are not, and then the sheet starts on no date.
  intent.date = toDateTime(valueText_.isEmpty() ? std::nullopt : std::optional(valueText_));
  intent.pageType = InteractionPageType::reminder;
  intent.message = note_;
  intent.contactId = contactId_;
  QPointer<SetReminderViewItem> self(this);
  AppPopup::newInteractionPopUpWidget(
      returnOnly_, intent,
      [self](const QString& text, const QString& note, qint64 id, const QDateTime& date) {
        if (!self) return;
        self->initReminder(note, id > 0 ? std::optional(id) : self->reminderId_);
        self->initDate(text);
        emit self->chosen(text, note, date);
      });
}

}  // namespace networking

#include "moc_set_reminder_item.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
