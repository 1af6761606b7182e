/*
 * Fetches a page of the activity feed and converts it to entities. The service builds the query,
 * sends it through CrmCaller::typed and reads the answer into transfer objects; the repository
 * converts these and turns an exception into a left value. Entries whose toEntity gives none drop
 * out, so a page can hold fewer entries than were sent, or none at all, and still have a next
 * page.
 */
#include "crm_data/modules/activity.h"

#include "crm_data/models/crm_json.h"

TARVO_WIRE_IO(CrmActivityPersonApiDto)
TARVO_WIRE_IO(CrmActivityRecordApiDto)
TARVO_WIRE_IO(CrmActivityApiDto)

CrmActivityPersonEntity CrmActivityPersonApiDto::toEntity() const {
  CrmActivityPersonEntity e;
  // The identifier becomes text whatever its JSON type: 7 gives "7", null an empty text.
  e.id = id.is_null() ? QString() : textForm(id);
  e.name = name.value_or(QString());
  // The photo is either a text or an object with the text under "file"; any other shape leaves
  // photoUrl unset.
  if (photo.is_string())
    e.photoUrl = crmNonEmpty(fromStd(photo.get<std::string>()));
  else if (photo.is_object() && !crmMember(photo, "file").is_null())
    e.photoUrl = crmNonEmpty(textForm(crmMember(photo, "file")));
  return e;
}

CrmActivityRecordEntity CrmActivityRecordApiDto::toEntity() const {
  return CrmActivityRecordEntity{kind.value_or(QString()), id, name.value_or(QString())};
}

std::optional<CrmActivityEntity> CrmActivityApiDto::toEntity() const {
  const auto created = crmDate(createdAt);
  if (!created) return std::nullopt;
  // Only an explicit true hides an entry, a missing flag does not. For a deletion the presence of
  // the text is enough; it is not read as a date.
  if (isHidden == true || deletedAt) return std::nullopt;
  CrmActivityEntity e;
  e.id = id;
  e.category = category.value_or(QString());
  e.type = type.value_or(QString());
  e.action = action.value_or(QString());
  e.channel = channel.value_or(QString());
  e.description = description.value_or(QString());
  QList<std::pair<QString, QString>> texts;
  const std::pair<const char*, const std::optional<QString>*> languages[] = {
      {"en", &descriptionEn},
      {"ro", &descriptionRo},
      {"ru", &descriptionRu},
      {"it", &descriptionIt}};
  for (const auto& [language, text] : languages)
    if (*text && !(*text)->isEmpty()) texts.append({QLatin1String(language), **text});
  e.descriptions = texts;
  e.comment = crmNonEmpty(comment);
  e.isSystem = isSystem.value_or(false);
  e.createdAt = *created;
  if (createdBy) e.createdBy = createdBy->toEntity();
  if (record) e.record = record->toEntity();
  return e;
}

CrmActivityPageEntity CrmActivityPageApiDto::toEntity() const {
  return CrmActivityPageEntity{next, crmEntities(results)};
}

QCoro::Task<CrmActivityPageApiDto> CrmActivityApiService::getFeed(QStringList categories,
                                                                  std::optional<qint64> page) {
  QueryBuilder query;
  // One value joined by commas: the categories "a" and "b" are sent as "a,b".
  query.add(QStringLiteral("category"), std::optional<QString>(categories.join(',')));
  query.add(QStringLiteral("page"), page);
  QString path = QStringLiteral("logs/inbox/feed");
  QueryList items = query.build();
  const Json answer = co_await caller_.typed("GET", std::move(path), std::move(items));
  co_return CrmActivityPageApiDto::fromJson(answer);
}

CrmResult<CrmActivityPageEntity> CrmActivityRepositoryImpl::getFeed(QStringList categories,
                                                                    std::optional<qint64> page) {
  try {
    const auto dto = co_await api_->getFeed(std::move(categories), page);
    // The conversion stays inside the try, so an exception from it also becomes a left value.
    co_return dto.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getFeed"), std::current_exception()));
  }
}
