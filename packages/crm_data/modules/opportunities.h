#pragma once
// Opportunities: the list and the created opportunity read strictly through transfer objects,
// the detail, products and stages through the forgiving parsers; every change is followed by a
// fresh read of the detail.
#include "common/wire_page.h"
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_domain/repositories/crm_repositories.h"

// A person's photo: its "file" is the picture's address.
struct TaskPhotoApiDto {
  std::optional<QString> file;
  TARVO_WIRE_STRICT_VALUE(TaskPhotoApiDto, "photo", (file, "file"))
};

struct CrmOpportunityPipelineApiDto {
  qint64 id = 0;
  TARVO_WIRE_STRICT_VALUE(CrmOpportunityPipelineApiDto, "opportunity pipeline",
                          (id, "id", wire::truncated))
};

struct CrmOpportunityStatusApiDto {
  qint64 id = 0;
  std::optional<CrmOpportunityPipelineApiDto> pipeline;
  TARVO_WIRE_STRICT_VALUE(CrmOpportunityStatusApiDto, "opportunity status",
                          (id, "id", wire::truncated), (pipeline, "pipeline"))
};

struct CrmOpportunityPersonApiDto {
  QString id;
  std::optional<QString> name, firstName, lastName;
  std::optional<TaskPhotoApiDto> photo;
  TARVO_WIRE_STRICT_VALUE(CrmOpportunityPersonApiDto, "opportunity person", (id, "id"),
                          (name, "name"), (firstName, "first_name"), (lastName, "last_name"),
                          (photo, "photo"))
  CrmOpportunityPersonEntity toEntity() const;
};

struct CrmOpportunityApiDto {
  qint64 id = 0;
  std::optional<QString> name, number, value;
  Json currency, contact, company, lead;
  std::optional<CrmOpportunityStatusApiDto> status;
  std::optional<CrmOpportunityPersonApiDto> owner;
  Json probability;  // a number as the JSON held it, or null
  std::optional<QString> state, outcomeKey, stageEnteredAt, statusSince, closeDate, createdAt,
      modifiedAt;
  TARVO_WIRE_STRICT_VALUE(CrmOpportunityApiDto, "opportunity", (id, "id", wire::truncated),
                          (name, "name"), (number, "opportunity_number"), (value, "value"),
                          (currency, "currency", crmAnyValue), (contact, "contact", crmAnyValue),
                          (company, "company", crmAnyValue), (lead, "lead", crmAnyValue),
                          (status, "status"), (owner, "owner"),
                          (probability, "probability", crmNumberValue), (state, "state"),
                          (outcomeKey, "outcome_key"), (stageEnteredAt, "stage_entered_at"),
                          (statusSince, "status_since"), (closeDate, "close_date"),
                          (createdAt, "created_at"), (modifiedAt, "modified_at"))
  CrmOpportunityEntity toEntity() const;
};

struct CrmOpportunitiesPageApiDto : wire::NumberedPage<CrmOpportunityApiDto> {
  TARVO_WIRE_PAGE(CrmOpportunitiesPageApiDto, "opportunities page")
  CrmOpportunitiesPageEntity toEntity() const;
};

class CrmOpportunitiesApiService {
public:
  explicit CrmOpportunitiesApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  QCoro::Task<CrmOpportunitiesPageApiDto> getOpportunities(QueryList query);
  QCoro::Task<CrmOpportunityApiDto> createOpportunity(Json body);
  QCoro::Task<Json> getOpportunity(qint64 id);
  QCoro::Task<Json> move(qint64 id, Json body);
  QCoro::Task<Json> update(qint64 id, Json body);
  QCoro::Task<Json> updateCustomFieldValues(qint64 id, Json body);
  QCoro::Task<Json> getProducts(qint64 opportunityId, qint64 perPage);
  QCoro::Task<Json> getStatuses(qint64 pipelineId);

private:
  CrmCaller caller_;
};

// The list query's keys in their order, absent values and empty sets left out.
QueryList crmOpportunitiesQuery(const CrmOpportunitiesQuery& query);
// The create body's keys in their order.
Json crmNewOpportunityBody(const CrmNewOpportunity& opportunity);
// The one-field body; throws std::invalid_argument for a phone that cannot be sent as the
// integer of its digits (a leading 0 would be lost, more than 15 digits is no phone number).
Json crmOpportunityChangeBody(const CrmOpportunityChange& change);

class CrmOpportunitiesRepositoryImpl : public CrmOpportunitiesRepository {
public:
  explicit CrmOpportunitiesRepositoryImpl(std::shared_ptr<CrmOpportunitiesApiService> api)
      : api_(std::move(api)) {}
  CrmResult<CrmOpportunitiesPageEntity> getOpportunities(CrmOpportunitiesQuery query) override;
  CrmResult<CrmOpportunityDetailEntity> getOpportunity(qint64 id) override;
  CrmResult<QList<CrmStageEntity>> getStatuses(qint64 pipelineId) override;
  CrmResult<QList<CrmOpportunityProductEntity>> getProducts(qint64 opportunityId) override;
  CrmResult<CrmOpportunityEntity> createOpportunity(CrmNewOpportunity opportunity) override;
  CrmResult<CrmOpportunitySaved> moveOpportunity(qint64 id, qint64 stageId,
                                                 std::optional<qint64> reasonId) override;
  CrmResult<CrmOpportunitySaved> updateOpportunity(qint64 id, CrmOpportunityChange change) override;
  CrmResult<CrmOpportunitySaved> updateCustomFields(qint64 id,
                                                    QList<CrmCustomFieldValue> values) override;

private:
  QCoro::Task<CrmOpportunityDetailEntity> readDetail(qint64 id);
  // The detail read again after an accepted change; a failed re-read is no failure of the change.
  QCoro::Task<CrmOpportunitySaved> reread(QString operation, qint64 id);
  std::shared_ptr<CrmOpportunitiesApiService> api_;
};
