/*
 * An abstract interface that treats contacts, companies and leads in parallel: a paged list, a
 * record by id, a one-field change and a custom-field change. Each operation returns a CrmResult,
 * so the caller awaits it and then checks for a failure before using the value.
 */
#pragma once
// Contacts, companies and leads at the CRM service: the three lists, the records, one-field and
// custom-field changes (each answered with the record read again), a lead type's statuses and a
// contact's GDPR permission record.
#include "crm_domain/entities/record_entities.h"
#include "crm_domain/repositories/crm_repositories.h"

class CrmContactsRepository {
public:
  virtual ~CrmContactsRepository() = default;
  // The order here is page, perPage, search, while CrmRecordsPageUseCaseParams declares search
  // first.
  virtual CrmResult<CrmRecordsPageEntity<CrmContactListItemEntity>> getContacts(
      std::optional<qint64> page, qint64 perPage, std::optional<QString> search) = 0;
  virtual CrmResult<CrmContactDetailEntity> getContact(qint64 id) = 0;
  virtual CrmResult<CrmContactPermissionsEntity> getPermissions(qint64 id) = 0;
  // The result is the plain record, without the separate state CrmOpportunitySaved has for a
  // change that was saved but not read again.
  virtual CrmResult<CrmContactDetailEntity> updateContact(qint64 id, CrmContactChange change) = 0;
  virtual CrmResult<CrmContactDetailEntity> updateContactCustomFields(
      qint64 id, QList<CrmCustomFieldValue> values) = 0;

  virtual CrmResult<CrmRecordsPageEntity<CrmCompanyListItemEntity>> getCompanies(
      std::optional<qint64> page, qint64 perPage, std::optional<QString> search) = 0;
  virtual CrmResult<CrmCompanyDetailEntity> getCompany(qint64 id) = 0;
  virtual CrmResult<CrmCompanyDetailEntity> updateCompany(qint64 id, CrmCompanyChange change) = 0;
  virtual CrmResult<CrmCompanyDetailEntity> updateCompanyCustomFields(
      qint64 id, QList<CrmCustomFieldValue> values) = 0;

  virtual CrmResult<CrmRecordsPageEntity<CrmLeadListItemEntity>> getLeads(
      std::optional<qint64> page, qint64 perPage, std::optional<QString> search) = 0;
  virtual CrmResult<CrmLeadDetailEntity> getLead(qint64 id) = 0;
  virtual CrmResult<CrmLeadDetailEntity> updateLead(qint64 id, CrmLeadChange change) = 0;
  virtual CrmResult<CrmLeadDetailEntity> updateLeadCustomFields(
      qint64 id, QList<CrmCustomFieldValue> values) = 0;
  // Takes the lead's type (CrmLeadDetailEntity::leadTypeId), not the lead's own id.
  virtual CrmResult<QList<CrmFilterOptionEntity>> getLeadStatuses(qint64 leadTypeId) = 0;
};
