/*
 * Declares the transfer objects of a feed page and the two layers that use them: a service that
 * returns these objects or throws, and a repository that returns entities or a Failure. Conversion
 * runs from the page downwards, with toEntity of each level calling that of the level below. The
 * tables inside the structs tie members to JSON keys, so a new field needs a member, a table entry
 * and a line in toEntity before it reaches the entity.
 */
#pragma once
// The activity feed: GET "logs/inbox/feed", one page, read strictly.
#include "common/wire_page.h"
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_domain/repositories/crm_repositories.h"

// id and photo stay raw JSON so that a value of any type passes the strict reading; toEntity then
// sorts out the shapes.
struct CrmActivityPersonApiDto {
  Json id;
  std::optional<QString> name;
  Json photo;
  TARVO_WIRE_STRICT_VALUE(CrmActivityPersonApiDto, "activity person", (id, "id", crmAnyValue),
                          (name, "name"), (photo, "photo", crmAnyValue))
  CrmActivityPersonEntity toEntity() const;
};

struct CrmActivityRecordApiDto {
  std::optional<QString> kind;
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_WIRE_STRICT_VALUE(CrmActivityRecordApiDto, "activity record", (kind, "kind"),
                          (id, "id", wire::truncated), (name, "name"))
  CrmActivityRecordEntity toEntity() const;
};

// Dates are held as text here. A creation time that cannot be parsed therefore costs one entry in
// toEntity, not the whole page. Optional members keep a missing value apart from an empty one
// until the conversion picks the default.
struct CrmActivityApiDto {
  qint64 id = 0;
  std::optional<QString> category, type, action, channel, description, descriptionEn, descriptionRo,
      descriptionRu, descriptionIt, comment;
  std::optional<bool> isSystem, isHidden;
  std::optional<QString> deletedAt, createdAt;
  std::optional<CrmActivityPersonApiDto> createdBy;
  std::optional<CrmActivityRecordApiDto> record;
  TARVO_WIRE_STRICT_VALUE(CrmActivityApiDto, "activity", (id, "id", wire::truncated),
                          (category, "category"), (type, "type"), (action, "action"),
                          (channel, "channel"), (description, "description"),
                          (descriptionEn, "description_en"), (descriptionRo, "description_ro"),
                          (descriptionRu, "description_ru"), (descriptionIt, "description_it"),
                          (comment, "comment"), (isSystem, "is_system"), (isHidden, "is_hidden"),
                          (deletedAt, "deleted_at"), (createdAt, "created_at"),
                          (createdBy, "created_by"), (record, "record"))
  // None for an entry that is hidden, deleted or without a readable creation time.
  std::optional<CrmActivityEntity> toEntity() const;
};

// toEntity hands next on unchanged and converts the results in their order.
struct CrmActivityPageApiDto : wire::NextPage<CrmActivityApiDto> {
  TARVO_WIRE_PAGE(CrmActivityPageApiDto, "activity page")
  CrmActivityPageEntity toEntity() const;
};

class CrmActivityApiService {
public:
  explicit CrmActivityApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<CrmActivityPageApiDto> getFeed(QStringList categories, std::optional<qint64> page);

private:
  CrmCaller caller_;
};

class CrmActivityRepositoryImpl : public CrmActivityRepository {
public:
  explicit CrmActivityRepositoryImpl(std::shared_ptr<CrmActivityApiService> api)
      : api_(std::move(api)) {}
  CrmResult<CrmActivityPageEntity> getFeed(QStringList categories,
                                           std::optional<qint64> page) override;

private:
  std::shared_ptr<CrmActivityApiService> api_;
};
