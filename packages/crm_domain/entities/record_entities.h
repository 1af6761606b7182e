/*
 * Contacts, companies and leads each come in two shapes: a flat list row and a detail record with
 * nested references, tags and custom fields. Lists travel in one page template, and an edit
 * travels as a field enumerator paired with a variant value. The person, link, tag and contact
 * references are those of the opportunities, so changing one of them reaches these records too.
 * Two helpers give a contact's name and the main number of a phone list.
 */
#pragma once
// The CRM's records besides opportunities: contacts (people), companies and leads, as their lists
// and pages show them, the pages of the three lists and the one-field changes the pages make.
#include "crm_domain/entities/custom_field_entities.h"
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/opportunity_entities.h"

#include <variant>

// One page shape for the three lists, filled with contact, company or lead rows. Unlike the
// opportunities page it has no previous page number, so a caller that wants to go back has to
// remember where it came from.
template <class T>
struct CrmRecordsPageEntity {
  QList<T> items;
  qint64 count = 0;  // the service's count, else the rows of this page
  std::optional<qint64> next;
};

// A default-built value has no search text, no page number and 50 rows per page.
struct CrmRecordsPageUseCaseParams {
  std::optional<QString> search;
  std::optional<qint64> page;
  qint64 perPage = 50;
  TARVO_VALUE(CrmRecordsPageUseCaseParams, search, page, perPage)
};

struct CrmContactPhoneEntity {
  std::optional<qint64> id;  // none for a number not stored yet
  QString number;            // "+" and digits
  // This type does not stop a list from holding several primaries or none; crmMainPhoneIndex()
  // settles it. Flags false, true, true give index 1, and three times false gives index 0.
  bool isPrimary = false;
  TARVO_VALUE(CrmContactPhoneEntity, id, number, isPrimary)
};

// First name and last name, each kept when not blank, joined by one space.
QString crmPersonName(const QString& firstName, const std::optional<QString>& lastName);

// name() is worked out from the two name parts on each call and is not a field, so it follows any
// change to them. With a blank first name and no last name it is empty.
struct CrmContactListItemEntity {
  qint64 id = 0;
  QString firstName;
  std::optional<QString> lastName, avatarUrl, jobTitle, companyName, email, phone;
  bool isClient = false;
  TARVO_VALUE(CrmContactListItemEntity, id, firstName, lastName, avatarUrl, jobTitle, companyName,
              email, phone, isClient)
  QString name() const { return crmPersonName(firstName, lastName); }
};

struct CrmContactCompanyRef {
  qint64 id = 0;
  QString name;
  bool isClient = false;
  TARVO_VALUE(CrmContactCompanyRef, id, name, isClient)
};

struct CrmContactDetailEntity {
  qint64 id = 0;
  QString firstName;
  std::optional<QString> lastName, avatarUrl, email;
  QStringList additionalEmails;
  std::optional<QString> landline, jobTitle, linkedin;
  // The main number can stand anywhere in this list, so find it with crmMainPhoneIndex() instead
  // of taking the first.
  QList<CrmContactPhoneEntity> phones;
  QList<CrmOpportunityTagRef> tags;
  std::optional<CrmOpportunityPersonRef> responsible, createdBy, modifiedBy;
  QList<CrmContactCompanyRef> companies;
  // Both lists share one reference type, so an id alone does not tell an opportunity from a lead;
  // the list it came from does.
  QList<CrmOpportunityLinkRef> opportunities, leads;
  bool isClient = false;
  qint64 wonDealsCount = 0;
  bool gdprBlocked = false;
  QStringList undocumentedFields;
  std::optional<QDateTime> createdAt, modifiedAt;
  QList<CrmCustomFieldDisplay> customFields;
  TARVO_VALUE(CrmContactDetailEntity, id, firstName, lastName, avatarUrl, email, additionalEmails,
              landline, jobTitle, linkedin, phones, tags, responsible, createdBy, modifiedBy,
              companies, opportunities, leads, isClient, wonDealsCount, gdprBlocked,
              undocumentedFields, createdAt, modifiedAt, customFields)
  QString name() const { return crmPersonName(firstName, lastName); }
};

struct CrmCompanyListItemEntity {
  qint64 id = 0;
  QString name;
  bool isClient = false;
  std::optional<QString> industryName, city, countryName, email, phone;
  TARVO_VALUE(CrmCompanyListItemEntity, id, name, isClient, industryName, city, countryName, email,
              phone)
};

struct CrmCompanyContactRef {
  qint64 id = 0;
  QString name;
  std::optional<QString> jobTitle, phone, email;
  bool isPrimary = false;
  TARVO_VALUE(CrmCompanyContactRef, id, name, jobTitle, phone, email, isPrimary)
};

struct CrmCompanyDetailEntity {
  qint64 id = 0;
  QString name;
  bool isClient = false;
  std::optional<QString> vatCode;
  std::optional<CrmOpportunityPersonRef> responsible;
  std::optional<QString> industryName, subIndustryName, sizeName, countryName;
  // Each id is a separate optional from its name above, so test the one you are about to use. The
  // sub-industry has a name only.
  std::optional<qint64> industryId, sizeId, countryId;
  std::optional<QString> city, address, website, linkedin, email;
  // Plain texts without a primary flag: position alone marks the main number, so reordering the
  // list changes which one it is.
  QStringList phones;  // the main number first
  std::optional<QString> notes;
  QList<CrmOpportunityTagRef> tags;
  QList<CrmCompanyContactRef> contacts;
  QList<CrmOpportunityLinkRef> opportunities, leads;
  qint64 wonDealsCount = 0;
  std::optional<CrmOpportunityPersonRef> createdBy, modifiedBy;
  std::optional<QDateTime> createdAt, modifiedAt;
  QList<CrmCustomFieldDisplay> customFields;
  TARVO_VALUE(CrmCompanyDetailEntity, id, name, isClient, vatCode, responsible, industryName,
              subIndustryName, sizeName, countryName, industryId, sizeId, countryId, city, address,
              website, linkedin, email, phones, notes, tags, contacts, opportunities, leads,
              wonDealsCount, createdBy, modifiedBy, createdAt, modifiedAt, customFields)
};

// The status, contact, company and source are flattened to texts here; their ids are found only in
// the detail record.
struct CrmLeadListItemEntity {
  qint64 id = 0;
  QString name;
  std::optional<QString> statusName, statusColor, contactName, companyName, phone, sourceName;
  TARVO_VALUE(CrmLeadListItemEntity, id, name, statusName, statusColor, contactName, companyName,
              phone, sourceName)
};

struct CrmLeadStatusRef {
  qint64 id = 0;
  QString name;
  std::optional<QString> color;
  TARVO_VALUE(CrmLeadStatusRef, id, name, color)
};

struct CrmLeadDetailEntity {
  qint64 id = 0;
  QString name;
  std::optional<CrmLeadStatusRef> status;
  // This is the id CrmContactsRepository::getLeadStatuses() takes. That parameter is not optional,
  // so an absent value has to be handled before the call.
  std::optional<qint64> leadTypeId;
  std::optional<QString> leadTypeName;
  std::optional<qint64> engagementPipelineId;
  std::optional<CrmOpportunityPersonRef> owner;
  // The identifier in this reference is called contactId, while the company reference below calls
  // its own id.
  std::optional<CrmOpportunityContactRef> contact;
  std::optional<CrmOpportunityLinkRef> company;
  std::optional<QString> email, phone, website, linkedin, city, address, comment;
  std::optional<qint64> sourceId;
  std::optional<QString> sourceName;
  std::optional<qint64> industryId;
  std::optional<QString> industryName, subIndustryName;
  std::optional<qint64> sizeId;
  std::optional<QString> sizeName;
  std::optional<qint64> countryId;
  std::optional<QString> countryName, reason;
  std::optional<QDateTime> demoDate, convertedAt;
  QList<CrmOpportunityTagRef> tags;
  std::optional<CrmOpportunityPersonRef> createdBy, modifiedBy;
  std::optional<QDateTime> createdAt, modifiedAt;
  QList<CrmCustomFieldDisplay> customFields;
  TARVO_VALUE(CrmLeadDetailEntity, id, name, status, leadTypeId, leadTypeName, engagementPipelineId,
              owner, contact, company, email, phone, website, linkedin, city, address, comment,
              sourceId, sourceName, industryId, industryName, subIndustryName, sizeId, sizeName,
              countryId, countryName, reason, demoDate, convertedAt, tags, createdBy, modifiedBy,
              createdAt, modifiedAt, customFields)
};

// The contact's GDPR permission record: having it means it exists and could be read.
struct CrmContactPermissionsEntity {};

// These enumerators cover only part of the detail record. The names, for example, have no
// enumerator, so a CrmContactChange cannot express a new first or last name.
enum class CrmContactField {
  responsible,
  email,
  landline,
  jobTitle,
  linkedin,
  companies,
  phones,
  tags
};
enum class CrmCompanyField {
  responsible,
  email,
  website,
  address,
  city,
  country,
  industry,
  size,
  vatCode,
  linkedin,
  notes,
  phones,
  tags
};
// A lead has an owner where contacts and companies have a responsible, and a single phone where
// they have phones, so code for one enum cannot be carried over to another by name.
enum class CrmLeadField {
  owner,
  status,
  email,
  phone,
  website,
  linkedin,
  city,
  address,
  comment,
  source,
  industry,
  size,
  country,
  company,
  contact,
  tags
};

// A record field's new value: none, a text, an identifier, a list of identifiers or the phones.
using CrmRecordValue =
    std::variant<std::monostate, QString, qint64, QList<qint64>, QList<CrmContactPhoneEntity>>;

// The field and the value are set independently, and the compiler does not check that the variant
// holds the kind of value the field needs. A default-built change names email and holds
// std::monostate, the variant's first alternative, which means no value. The company and lead
// changes below work the same way.
struct CrmContactChange {
  CrmContactField field = CrmContactField::email;
  CrmRecordValue value;
};
struct CrmCompanyChange {
  CrmCompanyField field = CrmCompanyField::email;
  CrmRecordValue value;
};
struct CrmLeadChange {
  CrmLeadField field = CrmLeadField::email;
  CrmRecordValue value;
};

// The one main number of a phone list: the first primary, else the first; -1 for none.
qsizetype crmMainPhoneIndex(const QList<CrmContactPhoneEntity>& phones);
