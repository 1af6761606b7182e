/*
 * Flattens relationship view items into variant maps and builds the date and repetition texts that
 * go with them. Optional texts become empty strings while absent ids become null variants, so QML
 * can read a key without testing that it exists. The functions hold no state; those that depend on
 * the time take it as an argument, so one list can be judged against a single moment. The map keys
 * are read by name elsewhere, so renaming one changes what its readers find.
 */
#include "relationship/pages/qml_items.h"

#include "localization/translations.h"
#include "relationship/util/reminder_rules.h"
#include "relationship/util/vocabulary.h"

#include <QLocale>

namespace networking {

QVariantMap contactMap(const ContactViewItem& c) {
  const QString first = c.firstName;
  const QString last = c.lastName;
  // What names the contact in a list: its network id, else its CRM id, else what the address book
  // gave (a key that repeats is told apart by its order).
  const QString key = c.id      ? QStringLiteral("id:") + QString::number(*c.id)
                      : c.crmId ? QStringLiteral("crm:") + QString::number(*c.crmId)
                                : QStringLiteral("book:") + c.phone.value_or(QString()) +
                                      QLatin1Char('/') + c.getFullName();
  // The phone counts as invalid only when a formatted form is present but empty; a contact with no
  // formatted form at all stays valid.
  return {{"key", key},
          {"id", c.id ? QVariant(*c.id) : QVariant()},
          {"crmId", c.crmId ? QVariant(*c.crmId) : QVariant()},
          {"firstName", first},
          {"lastName", last},
          {"name", c.getFullName()},
          {"jobTitle", c.jobTitle.value_or(QString())},
          {"companyName", c.companyName.value_or(QString())},
          {"phone", c.phone.value_or(QString())},
          // A phone the address book gave no readable form of is drawn red.
          {"phoneValid", !(c.formattedPhoneNumber && c.formattedPhoneNumber->isEmpty())},
          {"email", c.email.value_or(QString())},
          {"photo", c.photo ? c.photo->url.value_or(QString()) : QString()},
          {"crm", c.actionType == ContactActionType::crm},
          {"reminderId", c.reminderId ? QVariant(*c.reminderId) : QVariant()},
          {"reminderStatus", int(c.reminderStatus)},
          {"hasOwner", c.contactId.has_value()},
          {"localData", c.localData},
          {"lastInteraction", c.lastInteractionText.value_or(QString())}};
}

QVariantList contactList(const QList<ContactViewItem>& contacts, int limit) {
  QVariantList out;
  for (const auto& contact : contacts) {
    // The limit is tested before adding, so 0 gives an empty list and a negative limit takes every
    // contact.
    if (limit >= 0 && out.size() >= limit) break;
    out.append(contactMap(contact));
  }
  return out;
}

QVariantList leadMaps(const QList<LeadViewItem>& leads) {
  const auto id = [](const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); };
  QVariantList out;
  for (const auto& lead : leads) {
    QVariantList opportunities;
    // An opportunity's id is a plain number, so here 0 stands for absent and becomes null, as a
    // missing lead id does.
    for (const auto& o : lead.opportunities)
      opportunities.append(QVariantMap{{"id", o.id != 0 ? QVariant(o.id) : QVariant()},
                                       {"name", o.name.value_or(QString())},
                                       {"product", o.product.value_or(QString())},
                                       {"owner", o.owner},
                                       {"price", o.price.value_or(QString())}});
    out.append(QVariantMap{{"id", id(lead.id)},
                           {"leadName", lead.leadName.value_or(QString())},
                           {"ownerName", lead.ownerName.value_or(QString())},
                           {"phoneNumber", lead.phoneNumber.value_or(QString())},
                           {"opportunities", opportunities}});
  }
  return out;
}

bool isReminderAvailable(const ReminderViewItem& reminder, const QDateTime& now) {
  // The division drops the seconds: 659 seconds ahead count as 10 minutes and are not enough, 660
  // count as 11 and are. A past start gives zero or less, and so does an invalid one, for which
  // secsTo returns 0.
  return now.secsTo(reminder.start) / 60 > 10 && reminder.status == ReminderStatusType::active;
}

QString repetitionLine(const ReminderViewItem& head) {
  const auto frequency = head.frequency.value_or(RecurrenceType::day);
  // A missing frequency reads as daily and a missing interval as 1, so a label is always looked
  // up.
  QString line =
      Translations::instance().translate(getRecurrenceFreq(frequency, head.interval.value_or(1)));
  if (frequency != RecurrenceType::day && !head.weekDays.isEmpty())
    line += QStringLiteral(", (") + head.weekDays.join(QStringLiteral(", ")) + QLatin1Char(')');
  return line;
}

QString displayStart(const QDateTime& start) {
  if (!start.isValid()) return {};
  const QLocale us(QStringLiteral("en_US"));
  // The month name is taken from the US English locale whatever the system's language, and the
  // time is in 24-hour form. Both parts use the time zone the value already carries; nothing is
  // converted here.
  return us.toString(start.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" - ") +
         start.toString(QStringLiteral("HH:mm"));
}

QString reminderDescription(const ReminderViewItem& r) {
  // The reminder's own frequency decides, not its parent's.
  if (!r.frequency) return displayStart(r.start);
  return repetitionLine(r) + QStringLiteral(" | ") + displayStart(r.start);
}

QVariantMap reminderMap(const ReminderViewItem& r, const QDateTime& now) {
  // The repetition text comes from the parent, the recurring flag from the reminder itself. An
  // occurrence linked to its series head therefore shows the series' repetition while its own flag
  // stays false; without a linked parent the text is empty.
  return {{"id", r.id},
          {"contactId", r.contactId},
          {"startText", displayStart(r.start)},
          {"available", isReminderAvailable(r, now)},
          {"repetition", r.parent ? repetitionLine(*r.parent) : QString()},
          {"recurring", r.frequency.has_value()},
          {"message", r.message.value_or(QString()).trimmed()}};
}

QVariantMap interactionMap(const InteractionViewItem& i) {
  return {{"id", i.id ? QVariant(*i.id) : QVariant()},
          {"titleKey", titleKey(i.interactionType)},
          {"icon", iconName(i.interactionType)},
          {"dateText", i.dateText},
          {"message", i.message.value_or(QString())}};
}

}  // namespace networking
