#include "crm_data/modules/custom_fields.h"

#include "crm_data/models/crm_json.h"
#include "crm_data/modules/crm_pages.h"

#include <algorithm>

namespace {
const char* const kLanguages[] = {"en", "ro", "ru", "it"};
// A field defined for the pipeline wins over the same field at domain or global level.
const char* const kLevels[] = {"pipeline", "domain", "global"};

double realOrZero(const Json& value) { return lenientCrmReal(value).value_or(0); }

QString textOf(const Json& value) { return value.is_null() ? QString() : textForm(value); }

// Adds each field under its id unless the id is there already: the first one wins.
void addFirst(QList<CrmCustomFieldEntity>& fields, const QList<Json>& items) {
  for (const auto& item : items) {
    auto field = readCrmCustomField(item);
    if (!field) continue;
    const bool known =
        std::any_of(fields.begin(), fields.end(),
                    [&](const CrmCustomFieldEntity& f) { return f.id == field->id; });
    if (!known) fields << *field;
  }
}
}  // namespace

std::optional<CrmCustomFieldEntity> readCrmCustomField(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto id = lenientCrmInt(crmMember(item, "id"));
  if (!id) return std::nullopt;
  if (crmMember(item, "is_active") == Json(false)) return std::nullopt;
  if (!crmMember(item, "deleted_at").is_null()) return std::nullopt;

  CrmCustomFieldEntity f;
  f.id = *id;
  std::optional<QString> type;
  const Json& rawType = crmMember(item, "type");
  if (rawType.is_string()) {
    type = fromStd(rawType.get<std::string>());
  } else if (rawType.is_object()) {
    static const char* const kTypeKeys[] = {"value", "key", "code"};
    for (const char* key : kTypeKeys)
      if (!crmMember(rawType, key).is_null()) {
        type = textForm(crmMember(rawType, key));
        break;
      }
  }
  const Json& code = crmMember(item, "code");
  f.code = code.is_null() ? QString::number(*id) : textForm(code);
  QList<std::pair<QString, QString>> labels;
  for (const char* language : kLanguages) {
    const QString key = QStringLiteral("key_") + QLatin1String(language);
    const QString label = textOf(crmMember(item, key.toLatin1().constData())).trimmed();
    if (!label.isEmpty()) labels.append({QLatin1String(language), label});
  }
  f.labels = labels;
  const Json& group = crmMember(item, "group");
  if (group.is_object())
    if (const auto groupId = lenientCrmInt(crmMember(group, "id")))
      f.group = CrmCustomFieldGroupEntity{*groupId, textOf(crmMember(group, "name")),
                                          realOrZero(crmMember(group, "order"))};
  f.order = realOrZero(crmMember(item, "order"));
  f.isRequired = crmMember(item, "is_required") == Json(true);
  QList<CrmCustomFieldOptionEntity> options;
  const Json& rawOptions = crmMember(item, "options");
  if (rawOptions.is_array())
    for (const auto& option : rawOptions) {
      if (!option.is_object() || crmMember(option, "is_archived") == Json(true)) continue;
      const Json& value = crmMember(option, "value");
      const Json& label = crmMember(option, "label");
      options << CrmCustomFieldOptionEntity{textOf(crmMember(option, "code")),
                                            textOf(value.is_null() ? label : value),
                                            textOf(label.is_null() ? value : label)};
    }
  f.options = options;
  f.defaultValue = crmMember(item, "default_value");
  if (crmMember(item, "formula").is_object())
    f.fieldType = QStringLiteral("formula");
  else
    f.fieldType = type.value_or(QStringLiteral("text"));
  return f;
}

QList<CrmCustomFieldEntity> sortCrmCustomFields(const QList<CrmCustomFieldEntity>& fields) {
  return crmStableSorted(fields, [](const CrmCustomFieldEntity& a, const CrmCustomFieldEntity& b) {
    const double ga = a.group ? a.group->order : -1;
    const double gb = b.group ? b.group->order : -1;
    if (ga != gb) return ga < gb;
    return a.order < b.order;
  });
}

QCoro::Task<Json> CrmCustomFieldsApiService::getFields(QString entityType, qint64 page) {
  QueryList query{{QStringLiteral("entity_type"), entityType},
                  {QStringLiteral("is_active"), QStringLiteral("true")},
                  {QStringLiteral("is_deleted"), QStringLiteral("false")},
                  {QStringLiteral("page"), QString::number(page)},
                  {QStringLiteral("per_page"), QStringLiteral("200")}};
  co_return co_await caller_.untyped("GET", QStringLiteral("custom-fields/"), std::move(query));
}

QCoro::Task<Json> CrmCustomFieldsApiService::getByPipeline(qint64 pipelineId) {
  QueryList query{{QStringLiteral("pipeline"), QString::number(pipelineId)},
                  {QStringLiteral("entity_type"), QStringLiteral("opportunity")}};
  co_return co_await caller_.untyped("GET", QStringLiteral("custom-fields/by-pipeline/"),
                                     std::move(query));
}

CrmResult<QList<CrmCustomFieldEntity>> CrmCustomFieldsRepositoryImpl::getEntityFields(
    QString entityType) {
  try {
    auto api = api_;
    QString operation = QStringLiteral("getEntityFields");
    std::function<QCoro::Task<Json>(qint64)> fetch = [api, entityType](qint64 page) {
      return api->getFields(entityType, page);
    };
    const QList<Json> items =
        co_await crmEveryPage(std::move(operation), kMaxPages, std::move(fetch));
    QList<CrmCustomFieldEntity> fields;
    addFirst(fields, items);
    co_return sortCrmCustomFields(fields);
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getEntityFields"), std::current_exception(),
                              CrmLogForm::withBody));
  }
}

CrmResult<QList<CrmCustomFieldEntity>> CrmCustomFieldsRepositoryImpl::getPipelineFields(
    qint64 pipelineId) {
  try {
    const Json answer = co_await api_->getByPipeline(pipelineId);
    QList<CrmCustomFieldEntity> fields;
    const Json& levels = crmMember(answer, "fields");
    if (levels.is_object())
      for (const char* level : kLevels) {
        const Json& list = crmMember(levels, level);
        if (list.is_array()) addFirst(fields, QList<Json>(list.begin(), list.end()));
      }
    co_return sortCrmCustomFields(fields);
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getPipelineFields"), std::current_exception(),
                              CrmLogForm::withBody));
  }
}
