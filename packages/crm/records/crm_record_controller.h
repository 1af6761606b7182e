#pragma once
// One company, contact or lead shown on its page: the record (the last one read stays shown), its
// custom-field definitions (a contact's and a company's by entity type, a lead's by its pipeline,
// the answer for a pipeline the lead has left dropped), the option lists kept once read, saving
// one field or custom field at a time (each answered by the record read again), and its tasks and
// meetings, each loaded the first time they are asked for.
#include "crm/fields/crm_detail_controller.h"
#include "crm/opportunity/crm_opportunity_controller.h"
#include "crm_domain/entities/custom_field_entities.h"
#include "crm_domain/entities/record_entities.h"

enum class CrmRecordKind { contact, company, lead };

class CrmRecordController : public CrmDetailController {
  Q_OBJECT
public:
  CrmRecordController(CrmRecordKind kind, qint64 id, QObject* parent = nullptr);

  CrmRecordKind kind() const { return kind_; }
  qint64 id() const { return id_; }
  bool hasRecord() const { return contact_ || company_ || lead_; }
  const std::optional<CrmContactDetailEntity>& contact() const { return contact_; }
  const std::optional<CrmCompanyDetailEntity>& company() const { return company_; }
  const std::optional<CrmLeadDetailEntity>& lead() const { return lead_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool permissionsRead() const { return permissionsRead_; }
  const QList<CrmCustomFieldEntity>& fields() const { return fields_; }
  const CrmOpportunitySection<crm::TaskEntity>& tasks() const { return tasks_; }
  const CrmOpportunitySection<CrmMeetingEntity>& meetings() const { return meetings_; }

  // True when the record was read.
  QCoro::Task<bool> load();
  QCoro::Task<void> loadFields();
  QCoro::Task<void> loadTasks();
  QCoro::Task<void> loadMeetings();
  // Loads the tasks (or meetings) the first time they are asked for.
  void openTasks();
  void openMeetings();
  // Empty when the list could not be read (then not kept, so the next call asks again).
  QCoro::Task<QList<CrmFilterOptionEntity>> options(CrmFilterOptionKind kind);
  // A lead type's statuses (kept per type).
  QCoro::Task<QList<CrmFilterOptionEntity>> leadStatuses(qint64 leadTypeId);

  // One field saved under `key`; the error text, none on success.
  QCoro::Task<std::optional<QString>> updateContact(QString key, CrmContactChange change,
                                                    std::optional<QVariant> shown);
  QCoro::Task<std::optional<QString>> updateCompany(QString key, CrmCompanyChange change,
                                                    std::optional<QVariant> shown);
  QCoro::Task<std::optional<QString>> updateLead(QString key, CrmLeadChange change,
                                                 std::optional<QVariant> shown);
  // The field every record kind has under its own name (who is responsible, the tags), saved on
  // whichever record is open: the contact, else the company, else the lead.
  struct AnyRecordField {
    CrmContactField contact;
    CrmCompanyField company;
    CrmLeadField lead;
  };
  QCoro::Task<std::optional<QString>> updateAnyRecord(QString key, AnyRecordField field,
                                                      CrmRecordValue value, QVariant shown);
  QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId, QList<Json> values,
                                                        std::optional<QVariant> shown);

protected:
  void onInit() override;

private:
  void put(const CrmContactDetailEntity& d) { contact_ = d; }
  void put(const CrmCompanyDetailEntity& d) { company_ = d; }
  void put(const CrmLeadDetailEntity& d) { lead_ = d; }

  CrmRecordKind kind_;
  qint64 id_;
  std::optional<CrmContactDetailEntity> contact_;
  std::optional<CrmCompanyDetailEntity> company_;
  std::optional<CrmLeadDetailEntity> lead_;
  bool loading_ = false;
  bool failed_ = false;
  bool permissionsRead_ = false;
  QList<CrmCustomFieldEntity> fields_;
  std::optional<qint64> fieldsPipeline_;
  CrmOpportunitySection<crm::TaskEntity> tasks_;
  CrmOpportunitySection<CrmMeetingEntity> meetings_;
  QMap<CrmFilterOptionKind, QList<CrmFilterOptionEntity>> options_;
  QMap<qint64, QList<CrmFilterOptionEntity>> leadStatuses_;
};
