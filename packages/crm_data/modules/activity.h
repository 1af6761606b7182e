#pragma once
// The activity feed: GET "logs/inbox/feed", one page, read strictly.
#include "crm_data/crm_data_module.h"
#include "crm_domain/repositories/crm_repositories.h"

struct CrmActivityPersonApiDto {
  Json id;
  std::optional<QString> name;
  Json photo;
  TARVO_STRICT_VALUE(CrmActivityPersonApiDto, id, name, photo)
  static CrmActivityPersonApiDto fromJson(const Json& json);
  CrmActivityPersonEntity toEntity() const;
};

struct CrmActivityRecordApiDto {
  std::optional<QString> kind;
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_STRICT_VALUE(CrmActivityRecordApiDto, kind, id, name)
  static CrmActivityRecordApiDto fromJson(const Json& json);
  CrmActivityRecordEntity toEntity() const;
};

struct CrmActivityApiDto {
  qint64 id = 0;
  std::optional<QString> category, type, action, channel, description, descriptionEn, descriptionRo,
      descriptionRu, descriptionIt, comment;
  std::optional<bool> isSystem, isHidden;
  std::optional<QString> deletedAt, createdAt;
  std::optional<CrmActivityPersonApiDto> createdBy;
  std::optional<CrmActivityRecordApiDto> record;
  TARVO_STRICT_VALUE(CrmActivityApiDto, id, category, type, action, channel, description,
                     descriptionEn, descriptionRo, descriptionRu, descriptionIt, comment, isSystem,
                     isHidden, deletedAt, createdAt, createdBy, record)
  static CrmActivityApiDto fromJson(const Json& json);
  // None for an entry that is hidden, deleted or without a readable creation time.
  std::optional<CrmActivityEntity> toEntity() const;
};

struct CrmActivityPageApiDto {
  std::optional<qint64> next;
  std::optional<ReadOnlyList<CrmActivityApiDto>> results;
  TARVO_STRICT_VALUE(CrmActivityPageApiDto, next, results)
  static CrmActivityPageApiDto fromJson(const Json& json);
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
