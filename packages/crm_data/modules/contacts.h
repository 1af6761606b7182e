#pragma once
// Contacts, companies and leads: the lenient readers of the service's answers (`CrmContactParser`),
// the service client with one operation per endpoint and the repository that fixes the list
// queries, turns a one-field change into its body and reads the record again after every change.
#include "crm_data/crm_data_module.h"
#include "crm_domain/repositories/crm_contacts_repository.h"

#include <functional>

class CrmContactParser {
public:
  template <class T>
  using RowReader = std::function<std::optional<T>(const Json&)>;

  template <class T>
  static CrmRecordsPageEntity<T> page(const Json& answer, const RowReader<T>& row) {
    CrmRecordsPageEntity<T> out;
    const Json& rows = answer.is_object() ? crmPageRows(answer) : answer;
    if (rows.is_array())
      for (const Json& item : rows)
        if (auto value = row(item)) out.items << std::move(*value);
    out.count = crmPageCount(answer).value_or(out.items.size());
    out.next = crmNextPage(answer);
    return out;
  }
  static std::optional<CrmContactListItemEntity> listItem(const Json& value);
  static std::optional<CrmCompanyListItemEntity> company(const Json& value);
  static std::optional<CrmLeadListItemEntity> lead(const Json& value);
  static std::optional<CrmContactDetailEntity> detail(const Json& answer);
  static std::optional<CrmCompanyDetailEntity> companyDetail(const Json& answer);
  static std::optional<CrmLeadDetailEntity> leadDetail(const Json& answer);
  static std::optional<CrmContactPermissionsEntity> permissions(const Json& answer);

  // The parts of `page` that need no template.
  static const Json& crmPageRows(const Json& answer);
  static std::optional<qint64> crmPageCount(const Json& answer);
  // "next" as a number, a numeric text or the address of the next page (its "page").
  static std::optional<qint64> crmNextPage(const Json& answer);
};

class CrmContactsApiService {
public:
  explicit CrmContactsApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  // `kind` is "contacts", "companies" or "leads".
  QCoro::Task<Json> list(QString kind, QueryList query);
  QCoro::Task<Json> get(QString kind, qint64 id);
  QCoro::Task<Json> update(QString kind, qint64 id, Json body);
  QCoro::Task<Json> updateCustomFieldValues(QString kind, qint64 id, Json body);
  QCoro::Task<Json> getPermissions(qint64 contactId);
  QCoro::Task<Json> detachLeadContact(qint64 leadId, Json body);
  QCoro::Task<Json> getLeadStatuses(qint64 leadTypeId);

private:
  CrmCaller caller_;
};

// A list's query: "search", the fixed "ordering", "fields" and "expand", "page", "per_page".
QueryList crmRecordsQuery(const QString& kind, std::optional<qint64> page, qint64 perPage,
                          const std::optional<QString>& search);
// The one-field bodies. They throw std::invalid_argument for a value the field cannot take: a
// phone whose digits start with 0 or number more than 15, phones that are not a list of phones, a
// lead's contact that is neither an identifier nor none.
Json crmContactChangeBody(const CrmContactChange& change);
Json crmCompanyChangeBody(const CrmCompanyChange& change);
Json crmLeadChangeBody(const CrmLeadChange& change);
// A lead type's statuses: elements whose "key" is a number, named by "label".
QList<CrmFilterOptionEntity> crmLeadStatuses(const Json& answer);

class CrmContactsRepositoryImpl : public CrmContactsRepository {
public:
  explicit CrmContactsRepositoryImpl(std::shared_ptr<CrmContactsApiService> api)
      : api_(std::move(api)) {}
  CrmResult<CrmRecordsPageEntity<CrmContactListItemEntity>> getContacts(
      std::optional<qint64> page, qint64 perPage, std::optional<QString> search) override;
  CrmResult<CrmContactDetailEntity> getContact(qint64 id) override;
  CrmResult<CrmContactPermissionsEntity> getPermissions(qint64 id) override;
  CrmResult<CrmContactDetailEntity> updateContact(qint64 id, CrmContactChange change) override;
  CrmResult<CrmContactDetailEntity> updateContactCustomFields(
      qint64 id, QList<CrmCustomFieldValue> values) override;
  CrmResult<CrmRecordsPageEntity<CrmCompanyListItemEntity>> getCompanies(
      std::optional<qint64> page, qint64 perPage, std::optional<QString> search) override;
  CrmResult<CrmCompanyDetailEntity> getCompany(qint64 id) override;
  CrmResult<CrmCompanyDetailEntity> updateCompany(qint64 id, CrmCompanyChange change) override;
  CrmResult<CrmCompanyDetailEntity> updateCompanyCustomFields(
      qint64 id, QList<CrmCustomFieldValue> values) override;
  CrmResult<CrmRecordsPageEntity<CrmLeadListItemEntity>> getLeads(
      std::optional<qint64> page, qint64 perPage, std::optional<QString> search) override;
  CrmResult<CrmLeadDetailEntity> getLead(qint64 id) override;
  CrmResult<CrmLeadDetailEntity> updateLead(qint64 id, CrmLeadChange change) override;
  CrmResult<CrmLeadDetailEntity> updateLeadCustomFields(qint64 id,
                                                        QList<CrmCustomFieldValue> values) override;
  CrmResult<QList<CrmFilterOptionEntity>> getLeadStatuses(qint64 leadTypeId) override;

private:
  QCoro::Task<CrmContactDetailEntity> contact(qint64 id);
  QCoro::Task<CrmCompanyDetailEntity> company(qint64 id);
  QCoro::Task<CrmLeadDetailEntity> lead(qint64 id);
  std::shared_ptr<CrmContactsApiService> api_;
};
