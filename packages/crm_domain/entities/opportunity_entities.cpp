/*
 * Turns an opportunity field into one of two texts through a single table: the enumerator's name
 * or its request key.
 */
#include "crm_domain/entities/opportunity_entities.h"

namespace {
struct FieldName {
  CrmOpportunityField field;
  const char* name;
  const char* key;
};
constexpr FieldName kFields[] = {
    {CrmOpportunityField::owner, "owner", "owner"},
    {CrmOpportunityField::source, "source", "source"},
    {CrmOpportunityField::notes, "notes", "notes"},
    {CrmOpportunityField::closeDate, "closeDate", "close_date"},
    {CrmOpportunityField::reason, "reason", "reason"},
    {CrmOpportunityField::closeComment, "closeComment", "close_comment"},
    {CrmOpportunityField::isTender, "isTender", "is_tender"},
    {CrmOpportunityField::company, "company", "company"},
    {CrmOpportunityField::contact, "contact", "contact"},
    {CrmOpportunityField::tags, "tags", "tags"},
    {CrmOpportunityField::phone, "phone", "phone_number"},
};
const FieldName& entry(CrmOpportunityField field) {
  for (const auto& e : kFields)
    if (e.field == field) return e;
  // Reached only for a value without a row, which then reads as owner in both texts; a new
  // enumerator needs its own row.
  return kFields[0];
}
}  // namespace

QString enumText(CrmOpportunityField field) {
  // closeDate gives "CrmOpportunityField.closeDate" here but "close_date" as its key.
  return QStringLiteral("CrmOpportunityField.") + QLatin1String(entry(field).name);
}

QString crmOpportunityFieldKey(CrmOpportunityField field) {
  return QLatin1String(entry(field).key);
}
