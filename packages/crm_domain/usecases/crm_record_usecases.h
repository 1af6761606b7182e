/*
 * Gives callers one object per operation on contacts, companies and leads, all built by the same
 * forwarding macro. A call takes a single argument: a bare id, or a parameter struct whose members
 * the macro's last argument spreads over the repository method. Change and custom-field calls
 * answer with the record's detail entity, the same type that the matching single-record read
 * returns, so a screen can handle both answers alike. Records go through CrmContactsRepository,
 * and the two meeting lists at the end go through CrmMeetingsRepository.
 */
#pragma once
// The records' use cases: lists, details, one-field and custom-field changes of contacts,
// companies and leads, a lead type's statuses, a contact's permissions and the meetings of a
// contact or a company. Each forwards to one repository operation.
#include "crm_domain/repositories/crm_contacts_repository.h"
#include "crm_domain/usecases/crm_usecases.h"

// Pairs a record's id with the change to apply to it. The change type is a template argument, so
// the contact, company and lead aliases below share this one layout while each carries its own
// kind of change.
template <class Id, class Change>
struct CrmRecordChangeParams {
  // The initialiser requires an Id type that can be set from 0; the three aliases use qint64. The
  // id is forwarded as it stands, so a caller that forgets to set it sends 0.
  Id id = 0;
  // Moved into the repository call, which is why call() takes the parameters by value. The id is a
  // separate member, so reading it in the same argument list is unaffected by the move.
  Change change;
};
using UpdateCrmContactUseCaseParams = CrmRecordChangeParams<qint64, CrmContactChange>;
using UpdateCrmCompanyUseCaseParams = CrmRecordChangeParams<qint64, CrmCompanyChange>;
using UpdateCrmLeadUseCaseParams = CrmRecordChangeParams<qint64, CrmLeadChange>;

// One struct serves contacts, companies and leads, because an id and a list of values is all that
// any of them needs. The three names below are aliases of the same type, so the compiler will not
// object when contact parameters reach the company use case; the use case chosen decides which
// kind of record is changed.
struct CrmRecordCustomFieldsParams {
  qint64 id = 0;
  // The list is moved on as given, without a check for emptiness or for a field that occurs twice.
  QList<CrmCustomFieldValue> values;
};
using UpdateCrmContactCustomFieldsUseCaseParams = CrmRecordCustomFieldsParams;
using UpdateCrmCompanyCustomFieldsUseCaseParams = CrmRecordCustomFieldsParams;
using UpdateCrmLeadCustomFieldsUseCaseParams = CrmRecordCustomFieldsParams;

// Shortens the page type, which each list use case below names both in its base and in its result.
template <class T>
using CrmRecordsPage = CrmRecordsPageEntity<T>;

// The macro's arguments are the class name, the repository, the base class, the signature of
// call() and the repository call to make. The base stands in parentheses because the comma between
// its template arguments would otherwise split it into two macro arguments. The signature has no
// such protection, so a result type with a comma outside parentheses would not fit there.
TARVO_FORWARDING_USECASE(
    GetCrmContactsUseCase, CrmContactsRepository,
    (UseCase<CrmRecordsPage<CrmContactListItemEntity>, CrmRecordsPageUseCaseParams>),
    CrmResult<CrmRecordsPage<CrmContactListItemEntity>> call(CrmRecordsPageUseCaseParams p),
    getContacts(p.page, p.perPage, p.search))
TARVO_FORWARDING_USECASE(GetCrmContactUseCase, CrmContactsRepository,
                         (UseCase<CrmContactDetailEntity, qint64>),
                         CrmResult<CrmContactDetailEntity> call(qint64 id), getContact(id))
TARVO_FORWARDING_USECASE(GetCrmContactPermissionsUseCase, CrmContactsRepository,
                         (UseCase<CrmContactPermissionsEntity, qint64>),
                         CrmResult<CrmContactPermissionsEntity> call(qint64 id), getPermissions(id))
TARVO_FORWARDING_USECASE(UpdateCrmContactUseCase, CrmContactsRepository,
                         (UseCase<CrmContactDetailEntity, UpdateCrmContactUseCaseParams>),
                         CrmResult<CrmContactDetailEntity> call(UpdateCrmContactUseCaseParams p),
                         updateContact(p.id, std::move(p.change)))
TARVO_FORWARDING_USECASE(
    UpdateCrmContactCustomFieldsUseCase, CrmContactsRepository,
    (UseCase<CrmContactDetailEntity, UpdateCrmContactCustomFieldsUseCaseParams>),
    CrmResult<CrmContactDetailEntity> call(UpdateCrmContactCustomFieldsUseCaseParams p),
    updateContactCustomFields(p.id, std::move(p.values)))

TARVO_FORWARDING_USECASE(
    GetCrmCompaniesUseCase, CrmContactsRepository,
    (UseCase<CrmRecordsPage<CrmCompanyListItemEntity>, CrmRecordsPageUseCaseParams>),
    CrmResult<CrmRecordsPage<CrmCompanyListItemEntity>> call(CrmRecordsPageUseCaseParams p),
    getCompanies(p.page, p.perPage, p.search))
TARVO_FORWARDING_USECASE(GetCrmCompanyUseCase, CrmContactsRepository,
                         (UseCase<CrmCompanyDetailEntity, qint64>),
                         CrmResult<CrmCompanyDetailEntity> call(qint64 id), getCompany(id))
TARVO_FORWARDING_USECASE(UpdateCrmCompanyUseCase, CrmContactsRepository,
                         (UseCase<CrmCompanyDetailEntity, UpdateCrmCompanyUseCaseParams>),
                         CrmResult<CrmCompanyDetailEntity> call(UpdateCrmCompanyUseCaseParams p),
                         updateCompany(p.id, std::move(p.change)))
TARVO_FORWARDING_USECASE(
    UpdateCrmCompanyCustomFieldsUseCase, CrmContactsRepository,
    (UseCase<CrmCompanyDetailEntity, UpdateCrmCompanyCustomFieldsUseCaseParams>),
    CrmResult<CrmCompanyDetailEntity> call(UpdateCrmCompanyCustomFieldsUseCaseParams p),
    updateCompanyCustomFields(p.id, std::move(p.values)))

TARVO_FORWARDING_USECASE(
    GetCrmLeadsUseCase, CrmContactsRepository,
    (UseCase<CrmRecordsPage<CrmLeadListItemEntity>, CrmRecordsPageUseCaseParams>),
    CrmResult<CrmRecordsPage<CrmLeadListItemEntity>> call(CrmRecordsPageUseCaseParams p),
    getLeads(p.page, p.perPage, p.search))
TARVO_FORWARDING_USECASE(GetCrmLeadUseCase, CrmContactsRepository,
                         (UseCase<CrmLeadDetailEntity, qint64>),
                         CrmResult<CrmLeadDetailEntity> call(qint64 id), getLead(id))
TARVO_FORWARDING_USECASE(UpdateCrmLeadUseCase, CrmContactsRepository,
                         (UseCase<CrmLeadDetailEntity, UpdateCrmLeadUseCaseParams>),
                         CrmResult<CrmLeadDetailEntity> call(UpdateCrmLeadUseCaseParams p),
                         updateLead(p.id, std::move(p.change)))
TARVO_FORWARDING_USECASE(
    UpdateCrmLeadCustomFieldsUseCase, CrmContactsRepository,
    (UseCase<CrmLeadDetailEntity, UpdateCrmLeadCustomFieldsUseCaseParams>),
    CrmResult<CrmLeadDetailEntity> call(UpdateCrmLeadCustomFieldsUseCaseParams p),
    updateLeadCustomFields(p.id, std::move(p.values)))
TARVO_FORWARDING_USECASE(GetCrmLeadStatusesUseCase, CrmContactsRepository,
                         (UseCase<QList<CrmFilterOptionEntity>, qint64>),
                         CrmResult<QList<CrmFilterOptionEntity>> call(qint64 leadTypeId),
                         getLeadStatuses(leadTypeId))

TARVO_FORWARDING_USECASE(GetCrmContactMeetingsUseCase, CrmMeetingsRepository,
                         (UseCase<QList<CrmMeetingEntity>, qint64>),
                         CrmResult<QList<CrmMeetingEntity>> call(qint64 id), getContactMeetings(id))
TARVO_FORWARDING_USECASE(GetCrmCompanyMeetingsUseCase, CrmMeetingsRepository,
                         (UseCase<QList<CrmMeetingEntity>, qint64>),
                         CrmResult<QList<CrmMeetingEntity>> call(qint64 id), getCompanyMeetings(id))
