#pragma once
// Filter options (short (id, name) lists, one request each; countries page by page) and the
// connected channel accounts ("source assets").
#include "common/wire_page.h"
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_domain/repositories/crm_repositories.h"

struct CrmFilterOptionApiDto {
  Json key;
  std::optional<QString> label;
  TARVO_WIRE_STRICT_VALUE(CrmFilterOptionApiDto, "filter option", (key, "key", crmAnyValue),
                          (label, "label"))
  std::optional<CrmFilterOptionEntity> toEntity() const;
};

struct CrmFilterOptionsPageApiDto : wire::NextPage<CrmFilterOptionApiDto> {
  TARVO_WIRE_PAGE(CrmFilterOptionsPageApiDto, "filter options page")
  QList<CrmFilterOptionEntity> toEntity() const;
};

struct CrmSourceAssetApiDto {
  Json id;
  std::optional<QString> name;
  std::optional<QString> handle;
  Json platform;
  TARVO_WIRE_STRICT_VALUE(CrmSourceAssetApiDto, "source asset", (id, "id", crmAnyValue),
                          (name, "name"), (handle, "handle"), (platform, "platform", crmAnyValue))
  std::optional<CrmSourceAssetEntity> toEntity() const;
};

struct CrmSourceAssetsPageApiDto : wire::ResultList<CrmSourceAssetApiDto> {
  TARVO_WIRE_PAGE(CrmSourceAssetsPageApiDto, "source assets page")
  QList<CrmSourceAssetEntity> toEntity() const;
};

class CrmFilterOptionsApiService {
public:
  explicit CrmFilterOptionsApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  // The "/list" endpoint of every kind but the countries.
  QCoro::Task<CrmFilterOptionsPageApiDto> getOptions(CrmFilterOptionKind kind);
  QCoro::Task<Json> getCountries(qint64 page);
  QCoro::Task<CrmSourceAssetsPageApiDto> getSourceAssets(qint64 perPage);

private:
  CrmCaller caller_;
};

class CrmFilterOptionsRepositoryImpl : public CrmFilterOptionsRepository {
public:
  static constexpr int kMaxCountryPages = 5;
  explicit CrmFilterOptionsRepositoryImpl(std::shared_ptr<CrmFilterOptionsApiService> api)
      : api_(std::move(api)) {}
  CrmResult<QList<CrmFilterOptionEntity>> getOptions(CrmFilterOptionKind kind) override;
  CrmResult<QList<CrmSourceAssetEntity>> getSourceAssets() override;

private:
  QCoro::Task<QList<CrmFilterOptionEntity>> countries();
  std::shared_ptr<CrmFilterOptionsApiService> api_;
};
