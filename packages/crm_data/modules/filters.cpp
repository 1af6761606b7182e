#include "crm_data/modules/filters.h"

#include "common/logger.h"
#include "crm_data/models/crm_json.h"
#include "crm_data/modules/crm_pages.h"

#include <algorithm>

TARVO_WIRE_IO(CrmFilterOptionApiDto)
TARVO_WIRE_IO(CrmSourceAssetApiDto)

std::optional<CrmFilterOptionEntity> CrmFilterOptionApiDto::toEntity() const {
  const auto id = lenientCrmInt(key);
  if (!id) return std::nullopt;
  const auto name = crmTrimmed(label);
  return CrmFilterOptionEntity{*id, name.value_or('#' + QString::number(*id))};
}

QList<CrmFilterOptionEntity> CrmFilterOptionsPageApiDto::toEntity() const {
  return crmEntities(results);
}

std::optional<CrmSourceAssetEntity> CrmSourceAssetApiDto::toEntity() const {
  if (id.is_null()) return std::nullopt;
  const QString idText = textForm(id);
  if (idText.isEmpty()) return std::nullopt;
  QString label = name.value_or(QString()).trimmed();
  if (label.isEmpty()) label = handle.value_or(QString()).trimmed();
  if (label.isEmpty()) label = idText;
  Json kind = platform;
  if (platform.is_object()) {
    kind = crmMember(platform, "value");
    if (kind.is_null()) kind = crmMember(platform, "key");
  }
  return CrmSourceAssetEntity{idText, label, kind.is_null() ? QString() : textForm(kind)};
}

QList<CrmSourceAssetEntity> CrmSourceAssetsPageApiDto::toEntity() const {
  return crmEntities(results);
}

namespace {
struct OptionEndpoint {
  CrmFilterOptionKind kind;
  const char* path;
  const char* extraKey;
  const char* extraValue;
};
constexpr OptionEndpoint kOptionEndpoints[] = {
    {CrmFilterOptionKind::sources, "sources/list", nullptr, nullptr},
    {CrmFilterOptionKind::tags, "tags/list", nullptr, nullptr},
    {CrmFilterOptionKind::products, "products/list", "is_active", "true"},
    {CrmFilterOptionKind::users, "users/list", "archived", "false"},
    {CrmFilterOptionKind::lostReasons, "reasons/list", "closes_opportunity_as", "LOST"},
    {CrmFilterOptionKind::industries, "industries/list", nullptr, nullptr},
    {CrmFilterOptionKind::companySizes, "company-sizes/list", nullptr, nullptr},
};
}  // namespace

QCoro::Task<CrmFilterOptionsPageApiDto> CrmFilterOptionsApiService::getOptions(
    CrmFilterOptionKind kind) {
  const auto endpoint = std::find_if(std::begin(kOptionEndpoints), std::end(kOptionEndpoints),
                                     [kind](const OptionEndpoint& e) { return e.kind == kind; });
  if (endpoint == std::end(kOptionEndpoints))
    throw std::invalid_argument("no list endpoint for this kind");
  QueryList query{{QStringLiteral("per_page"), QStringLiteral("200")}};
  if (endpoint->extraKey)
    query.append({QLatin1String(endpoint->extraKey), QLatin1String(endpoint->extraValue)});
  const Json answer =
      co_await caller_.typed("GET", QLatin1String(endpoint->path), std::move(query));
  co_return CrmFilterOptionsPageApiDto::fromJson(answer);
}

QCoro::Task<Json> CrmFilterOptionsApiService::getCountries(qint64 page) {
  QueryList query{{QStringLiteral("page"), QString::number(page)},
                  {QStringLiteral("per_page"), QStringLiteral("200")}};
  co_return co_await caller_.untyped("GET", QStringLiteral("countries"), std::move(query));
}

QCoro::Task<CrmSourceAssetsPageApiDto> CrmFilterOptionsApiService::getSourceAssets(qint64 perPage) {
  QueryList query{{QStringLiteral("per_page"), QString::number(perPage)}};
  const Json answer =
      co_await caller_.typed("GET", QStringLiteral("integrations/source-assets"), std::move(query));
  co_return CrmSourceAssetsPageApiDto::fromJson(answer);
}

QCoro::Task<QList<CrmFilterOptionEntity>> CrmFilterOptionsRepositoryImpl::countries() {
  auto api = api_;
  // Named, not temporaries inside co_await (g++ 12 may destroy those twice).
  QString operation = QStringLiteral("getOptions");
  std::function<QCoro::Task<Json>(qint64)> fetch = [api](qint64 page) {
    return api->getCountries(page);
  };
  const QList<Json> items =
      co_await crmEveryPage(std::move(operation), kMaxCountryPages, std::move(fetch));
  QList<CrmFilterOptionEntity> out;
  for (const auto& item : items) {
    if (!item.is_object()) continue;
    const auto id = lenientCrmInt(crmMember(item, "id"));
    const Json& name = crmMember(item, "name");
    const QString text = name.is_null() ? QString() : textForm(name).trimmed();
    if (id && !text.isEmpty()) out << CrmFilterOptionEntity{*id, text};
  }
  // By UTF-16 code units: capitals before small letters, accented letters after both.
  co_return crmStableSorted(out,
                            [](const CrmFilterOptionEntity& a, const CrmFilterOptionEntity& b) {
                              return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
                            });
}

CrmResult<QList<CrmFilterOptionEntity>> CrmFilterOptionsRepositoryImpl::getOptions(
    CrmFilterOptionKind kind) {
  try {
    if (kind == CrmFilterOptionKind::countries) co_return co_await countries();
    const auto page = co_await api_->getOptions(kind);
    co_return page.toEntity();
  } catch (...) {
    co_return left(
        crmFailure(QStringLiteral("getOptions ") + enumText(kind), std::current_exception()));
  }
}

CrmResult<QList<CrmSourceAssetEntity>> CrmFilterOptionsRepositoryImpl::getSourceAssets() {
  try {
    const auto page = co_await api_->getSourceAssets(200);
    co_return page.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getSourceAssets"), std::current_exception()));
  }
}
