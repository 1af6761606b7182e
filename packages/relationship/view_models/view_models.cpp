/*
 * Converts the relationship enums to and from text, and defines the view-item and view-model
 * methods their headers only declare. The name tables are indexed by an enum's numeric value, so
 * their order must follow the declaration in the header: a value added or moved there has to be
 * added or moved here too. The reverse lookups walk the same tables, which keeps both directions
 * in step.
 */
#include "relationship/view_models/view_models.h"

#include "relationship/view_models/view_items.h"

#include "localization/translations.h"

namespace networking {

namespace {
// The index is not checked against N, so the enum must count up from 0 without gaps. For example,
// week has the value 1 and gives "RecurrenceType.week".
template <class E, std::size_t N>
QString enumName(const char* type, E value, const char* const (&names)[N]) {
  return QLatin1String(type) + '.' + QLatin1String(names[std::size_t(value)]);
}
const char* const kStatusNames[] = {"active", "missed", "canceled", "completed"};
const char* const kRecurrenceNames[] = {"day", "week", "month", "year"};
const char* const kFrequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
const char* const kInteractionNames[] = {"contacted", "emailed", "messaged", "called", "inPerson"};
const char* const kInteractionTexts[] = {"other", "email", "text", "call", "in_person"};
const char* const kActionNames[] = {"none", "addContact", "crm", "details"};
}  // namespace

QString enumText(ReminderStatusType type) {
  return enumName("ReminderStatusType", type, kStatusNames);
}
// Matches the bare name with case: "missed" gives a status, while "ReminderStatusType.missed" from
// enumText gives none.
std::optional<ReminderStatusType> reminderStatusOf(const QString& text) {
  for (int i = 0; i < 4; ++i)
    if (text == QLatin1String(kStatusNames[i])) return ReminderStatusType(i);
  return std::nullopt;
}

QString enumText(RecurrenceType type) { return enumName("RecurrenceType", type, kRecurrenceNames); }
QString frequencyText(RecurrenceType type) { return QLatin1String(kFrequencies[int(type)]); }
QString unitKey(RecurrenceType type) { return QLatin1String(kRecurrenceNames[int(type)]); }
// Reads frequencyText's form and not unitKey's: "WEEKLY" is found at index 1 and gives week,
// "week" gives none.
std::optional<RecurrenceType> recurrenceOf(const QString& frequency) {
  for (int i = 0; i < 4; ++i)
    if (frequency == QLatin1String(kFrequencies[i])) return RecurrenceType(i);
  return std::nullopt;
}

QString enumText(InteractionType type) {
  return enumName("InteractionType", type, kInteractionNames);
}
QString interactionTypeText(InteractionType type) {
  return QLatin1String(kInteractionTexts[int(type)]);
}

QString enumText(ContactActionType type) {
  return enumName("ContactActionType", type, kActionNames);
}

bool GroupViewModel::operator==(const GroupViewModel& other) const {
  return this == &other || value_type_detail::strictEqual(valueFields(), other.valueFields());
}
std::size_t GroupViewModel::hash() const {
  return value_type_detail::strictHash(valueTypeName, valueFields());
}
QString GroupViewModel::toString() const { return value_type_detail::describe(*this); }

QString fullAddressRelationships(const AddressViewItem& address) {
  const auto& tr = Translations::instance();
  QStringList lines;
  const auto add = [&](const char* key, const std::optional<QString>& value) {
    if (!value || value->isEmpty()) return;
    // A translation that comes out empty adds no line, so the joined text has no blank lines
    // between its parts.
    const QString line = tr.translate(QString::fromLatin1(key), {*value});
    if (!line.isEmpty()) lines.append(line);
  };
  if (address.addressType) add("address_type_label", tr.translate(QStringLiteral("work")));
  add("street_label", address.street);
  add("city_label", address.city);
  add("state_country_label", address.state);
  add("zip_code_label", address.zipCode);
  add("country_label", address.country);
  return lines.join(QLatin1Char('\n'));
}

QString ContactViewItem::getFullName() const {
  if (contactFullName && !contactFullName->isEmpty()) return *contactFullName;
  return firstName + ' ' + lastName;
}

// Load-more rows and nested sections are not counted, nor are the contacts inside a nested
// section.
qsizetype GroupParentViewItem::contactCount() const {
  qsizetype n = 0;
  for (const auto& entry : items)
    if (std::holds_alternative<ContactViewItem>(entry)) ++n;
  return n;
}

}  // namespace networking
