/*
 * Translates opportunities between JSON and entities in both directions and runs the calls.
 * Repository methods build a query or body with the helpers here, await the service, then convert
 * or parse the answer; an exception on that path becomes a left value. Moving, updating and
 * changing custom fields do the write in its own try block and call reread() after it, so a failed
 * read is not reported as a failed write. Creating differs: its entity comes straight from the
 * answer to the POST.
 */
#include "crm_data/modules/opportunities.h"

#include "crm_data/models/crm_json.h"
#include "crm_data/modules/opportunity_parsers.h"

TARVO_WIRE_IO(TaskPhotoApiDto)
TARVO_WIRE_IO(CrmOpportunityPipelineApiDto)
TARVO_WIRE_IO(CrmOpportunityStatusApiDto)
TARVO_WIRE_IO(CrmOpportunityPersonApiDto)
TARVO_WIRE_IO(CrmOpportunityApiDto)

namespace {
// Linked contact or company: a non-blank "name", else first and last name, else none.
std::optional<QString> linkedName(const Json& value) {
  // Anything but an object, such as a bare id, has no name to offer.
  if (!value.is_object()) return std::nullopt;
  const Json& name = crmMember(value, "name");
  if (name.is_string())
    if (auto trimmed = crmTrimmed(fromStd(name.get<std::string>()))) return trimmed;
  // A part that is not a string counts as empty, and the final trim removes the spare space: "Ann"
  // with no last name gives "Ann", and two empty parts leave one blank, which yields none.
  auto part = [&](const char* key) {
    const Json& v = crmMember(value, key);
    return v.is_string() ? fromStd(v.get<std::string>()) : QString();
  };
  return crmTrimmed(part("first_name") + ' ' + part("last_name"));
}

// Accepts either plain text or an object. In an object the symbol wins over the code, and an empty
// symbol is passed over: symbol "" with code "EUR" gives "EUR".
std::optional<QString> currencyOf(const Json& value) {
  if (value.is_string()) return crmNonEmpty(fromStd(value.get<std::string>()));
  if (!value.is_object()) return std::nullopt;
  for (const char* key : {"symbol", "code"}) {
    const Json& v = crmMember(value, key);
    if (v.is_string() && !v.get<std::string>().empty()) return fromStd(v.get<std::string>());
  }
  return std::nullopt;
}

// The lead may be a bare number or an object with an id. Other kinds and a null id mean no lead,
// but an id of another type throws, and the exception leaves toEntity().
std::optional<qint64> leadOf(const Json& value) {
  if (value.is_number()) return lenientInteger(value);
  if (!value.is_object()) return std::nullopt;
  const Json& id = crmMember(value, "id");
  if (id.is_null()) return std::nullopt;
  if (!id.is_number())
    throw JsonTypeError("opportunity: field \"lead\" has an id that is not a number");
  return lenientInteger(id);
}

QStringList numbers(const QList<qint64>& ids) {
  QStringList out;
  for (qint64 id : ids) out << QString::number(id);
  return out;
}

Json idList(const QList<qint64>& ids) {
  Json list = Json::array();
  for (qint64 id : ids) list.push_back(id);
  return list;
}

Json customFieldList(const QList<CrmCustomFieldValue>& values) {
  Json list = Json::array();
  for (const auto& value : values) list.push_back(value.toJson());
  return list;
}

// Turns the value held by the variant into the JSON to send. Null is what clears a field, so text
// that is blank after trimming becomes null and not "".
Json changeValue(CrmOpportunityField field, const CrmChangeValue& value) {
  if (const auto* text = std::get_if<QString>(&value)) {
    // A phone is sent as a number and not as text, so it has to be handled before the general text
    // case. When crmPhoneDigits gives no number, null is sent.
    if (field == CrmOpportunityField::phone) {
      const auto number = crmPhoneDigits(*text);
      return number ? Json(*number) : Json();
    }
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? Json() : Json(toStd(trimmed));
  }
  if (const auto* day = std::get_if<QDate>(&value)) return toStd(crmDayText(*day));
  if (const auto* id = std::get_if<qint64>(&value)) return *id;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  // An empty id list is sent as [], not as null.
  if (const auto* ids = std::get_if<QList<qint64>>(&value)) return idList(*ids);
  // Reached when the variant holds none of the types tested above.
  return nullptr;
}
}  // namespace

CrmOpportunityPersonEntity CrmOpportunityPersonApiDto::toEntity() const {
  CrmOpportunityPersonEntity e;
  e.id = id;
  const auto trimmedName = crmTrimmed(name);
  // A blank name counts as missing. First and last name are then joined and trimmed, so a lone
  // last name has no leading space; with no names at all the result is empty.
  e.name = trimmedName
               ? *trimmedName
               : (firstName.value_or(QString()) + ' ' + lastName.value_or(QString())).trimmed();
  if (photo) e.photoUrl = photo->file;
  return e;
}

CrmOpportunityEntity CrmOpportunityApiDto::toEntity() const {
  CrmOpportunityEntity e;
  e.id = id;
  // The number stands in when the name is absent. A name that is present but empty is kept as it
  // is.
  e.name = name.value_or(number.value_or(QString()));
  e.number = number;
  e.value = value;
  e.currency = currencyOf(currency);
  e.contactName = linkedName(contact);
  e.companyName = linkedName(company);
  e.leadId = leadOf(lead);
  // Stage and pipeline ids stay unset when the answer has no status; a status without a pipeline
  // sets the stage alone.
  if (status) {
    e.stageId = status->id;
    if (status->pipeline) e.pipelineId = status->pipeline->id;
  }
  if (owner) e.owner = owner->toEntity();
  // A null probability becomes 0, so the entity does not distinguish unknown from zero.
  e.probability = probability.is_number() ? probability.get<double>() : 0;
  e.state = state;
  e.outcomeKey = outcomeKey;
  // The choice depends on presence, not on readability: statusSince is used when stageEnteredAt is
  // absent, not when its text fails to parse.
  e.stageEnteredAt = crmDate(stageEnteredAt ? stageEnteredAt : statusSince);
  e.closeDate = crmDate(closeDate);
  e.createdAt = crmDate(createdAt);
  e.modifiedAt = crmDate(modifiedAt);
  return e;
}

CrmOpportunitiesPageEntity CrmOpportunitiesPageApiDto::toEntity() const {
  // Converted before the count is set, because the list's size replaces a missing count: with no
  // count and 20 entities, the count is 20.
  const QList<CrmOpportunityEntity> opportunities = crmEntities(results);
  return CrmOpportunitiesPageEntity{count.value_or(opportunities.size()), next, previous,
                                    opportunities};
}

QueryList crmOpportunitiesQuery(const CrmOpportunitiesQuery& q) {
  const auto& filters = q.filters;
  QueryBuilder b;
  b.add(QStringLiteral("pipeline"), std::optional<qint64>(q.pipelineId));
  b.add(QStringLiteral("search"), q.search);
  b.add(QStringLiteral("ordering"), q.ordering);
  // Id sets are turned into text first; source assets are already text and go in directly.
  b.addAll(QStringLiteral("status"), numbers(filters.stageIds));
  b.addAll(QStringLiteral("source"), numbers(filters.sourceIds));
  b.addAll(QStringLiteral("source_asset"), filters.sourceAssetIds);
  b.addAll(QStringLiteral("owner"), numbers(filters.responsibleIds));
  b.addAll(QStringLiteral("lost_reason"), numbers(filters.lostReasonIds));
  b.addAll(QStringLiteral("tags"), numbers(filters.tagIds));
  b.addAll(QStringLiteral("products"), numbers(filters.productIds));
  // These checks guard the dereference: the bounds must be turned into text before they reach the
  // builder. Each bound is independent, so a range may be open at either end.
  if (filters.createdFrom)
    b.add(QStringLiteral("created_at_gte"), crmDayText(*filters.createdFrom));
  if (filters.createdTo) b.add(QStringLiteral("created_at_lte"), crmDayText(*filters.createdTo));
  if (filters.valueMin) b.add(QStringLiteral("value_over"), crmRealText(*filters.valueMin));
  if (filters.valueMax) b.add(QStringLiteral("value_under"), crmRealText(*filters.valueMax));
  b.add(QStringLiteral("page"), q.page);
  b.add(QStringLiteral("per_page"), std::optional<qint64>(q.perPage));
  return b.build();
}

// Optional parts are left out of the body instead of being sent as null. Notes are trimmed first,
// so notes made of spaces are omitted as well.
Json crmNewOpportunityBody(const CrmNewOpportunity& o) {
  Json body = Json::object();
  body["pipeline"] = o.pipelineId;
  if (o.statusId) body["status"] = *o.statusId;
  if (o.sourceId) body["source"] = *o.sourceId;
  if (const QString notes = o.notes.trimmed(); !notes.isEmpty()) body["notes"] = toStd(notes);
  if (o.closeDate) body["close_date"] = toStd(crmDayText(*o.closeDate));
  // Sent even when false, unlike the optional keys around it.
  body["is_tender"] = o.isTender;
  if (!o.tagIds.isEmpty()) body["tags"] = idList(o.tagIds);
  if (!o.customFieldValues.isEmpty())
    body["custom_field_values"] = customFieldList(o.customFieldValues);
  return body;
}

// The key is present even when the value is null, since that is how a field is cleared. An
// exception from changeValue passes to the caller before a request exists.
Json crmOpportunityChangeBody(const CrmOpportunityChange& change) {
  Json body = Json::object();
  body[toStd(crmOpportunityFieldKey(change.field))] = changeValue(change.field, change.value);
  return body;
}

QCoro::Task<CrmOpportunitiesPageApiDto> CrmOpportunitiesApiService::getOpportunities(
    QueryList query) {
  const Json answer =
      co_await caller_.typed("GET", QStringLiteral("opportunities"), std::move(query));
  co_return CrmOpportunitiesPageApiDto::fromJson(answer);
}

QCoro::Task<CrmOpportunityApiDto> CrmOpportunitiesApiService::createOpportunity(Json body) {
  const Json answer =
      co_await caller_.typed("POST", QStringLiteral("opportunities"), {}, std::move(body));
  co_return CrmOpportunityApiDto::fromJson(answer);
}

// Returns the JSON unparsed; the repository chooses the parser. The same holds for the service
// methods below.
QCoro::Task<Json> CrmOpportunitiesApiService::getOpportunity(qint64 id) {
  co_return co_await caller_.untyped("GET", QStringLiteral("opportunities/%1").arg(id));
}

QCoro::Task<Json> CrmOpportunitiesApiService::move(qint64 id, Json body) {
  co_return co_await caller_.untyped("POST", QStringLiteral("opportunities/%1/move").arg(id), {},
                                     std::move(body));
}

QCoro::Task<Json> CrmOpportunitiesApiService::update(qint64 id, Json body) {
  co_return co_await caller_.untyped("PATCH", QStringLiteral("opportunities/%1").arg(id), {},
                                     std::move(body));
}

QCoro::Task<Json> CrmOpportunitiesApiService::updateCustomFieldValues(qint64 id, Json body) {
  co_return co_await caller_.untyped(
      "PATCH", QStringLiteral("opportunities/%1/custom-field-values").arg(id), {}, std::move(body));
}

QCoro::Task<Json> CrmOpportunitiesApiService::getProducts(qint64 opportunityId, qint64 perPage) {
  QueryList query{{QStringLiteral("opportunity"), QString::number(opportunityId)},
                  {QStringLiteral("per_page"), QString::number(perPage)}};
  co_return co_await caller_.untyped("GET", QStringLiteral("opportunities/products"),
                                     std::move(query));
}

QCoro::Task<Json> CrmOpportunitiesApiService::getStatuses(qint64 pipelineId) {
  QueryList query{{QStringLiteral("pipeline"), QString::number(pipelineId)}};
  co_return co_await caller_.untyped("GET", QStringLiteral("opportunities-statuses/list"),
                                     std::move(query));
}

CrmResult<CrmOpportunitiesPageEntity> CrmOpportunitiesRepositoryImpl::getOpportunities(
    CrmOpportunitiesQuery query) {
  try {
    const auto page = co_await api_->getOpportunities(crmOpportunitiesQuery(query));
    co_return page.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getOpportunities"), std::current_exception(),
                              CrmLogForm::withBody));
  }
}

QCoro::Task<CrmOpportunityDetailEntity> CrmOpportunitiesRepositoryImpl::readDetail(qint64 id) {
  const Json answer = co_await api_->getOpportunity(id);
  // The parser reports a non-opportunity by returning none. Throwing here gives both callers one
  // way to fail: getOpportunity() makes it a left value, reread() a note beside a saved change.
  auto detail = CrmOpportunityDetailParser::detail(answer);
  if (!detail) throw std::runtime_error("Not an opportunity");
  co_return std::move(*detail);
}

// The result carries either the fresh detail or the failure's text, never both. The failure is
// logged under the operation's name with a suffix that marks the change itself as accepted.
QCoro::Task<CrmOpportunitySaved> CrmOpportunitiesRepositoryImpl::reread(QString operation,
                                                                        qint64 id) {
  try {
    auto detail = co_await readDetail(id);
    co_return CrmOpportunitySaved{std::move(detail), std::nullopt};
  } catch (...) {
    const Failure failure = crmFailure(operation + QStringLiteral(" (saved, not re-read)"),
                                       std::current_exception(), CrmLogForm::withBody);
    co_return CrmOpportunitySaved{std::nullopt, failure.toString()};
  }
}

CrmResult<CrmOpportunityDetailEntity> CrmOpportunitiesRepositoryImpl::getOpportunity(qint64 id) {
  try {
    co_return co_await readDetail(id);
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getOpportunity"), std::current_exception(),
                              CrmLogForm::withBody));
  }
}

CrmResult<QList<CrmStageEntity>> CrmOpportunitiesRepositoryImpl::getStatuses(qint64 pipelineId) {
  try {
    const Json answer = co_await api_->getStatuses(pipelineId);
    // The pipeline id is needed twice: it filters the request and is also handed to the parser.
    co_return CrmOpportunityStatusParser::statuses(answer, pipelineId);
  } catch (...) {
    co_return left(
        crmFailure(QStringLiteral("getStatuses"), std::current_exception(), CrmLogForm::withBody));
  }
}

CrmResult<QList<CrmOpportunityProductEntity>> CrmOpportunitiesRepositoryImpl::getProducts(
    qint64 opportunityId) {
  try {
    // One page of at most 100 products is requested, with no further pages.
    const Json answer = co_await api_->getProducts(opportunityId, 100);
    co_return CrmOpportunityDetailParser::products(answer);
  } catch (...) {
    co_return left(
        crmFailure(QStringLiteral("getProducts"), std::current_exception(), CrmLogForm::withBody));
  }
}

CrmResult<CrmOpportunityEntity> CrmOpportunitiesRepositoryImpl::createOpportunity(
    CrmNewOpportunity opportunity) {
  try {
    const auto dto = co_await api_->createOpportunity(crmNewOpportunityBody(opportunity));
    co_return dto.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("createOpportunity"), std::current_exception(),
                              CrmLogForm::withBody));
  }
}

CrmResult<CrmOpportunitySaved> CrmOpportunitiesRepositoryImpl::moveOpportunity(
    qint64 id, qint64 stageId, std::optional<qint64> reasonId) {
  try {
    // The nested braces make an object with one key. Stage 5 with reason 7 gives
    // {"status":5,"reason":7}; without a reason that key is absent.
    Json body{{"status", stageId}};
    if (reasonId) body["reason"] = *reasonId;
    // The answer is ignored, as the detail returned to the caller comes from the re-read.
    co_await api_->move(id, std::move(body));
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("moveOpportunity"), std::current_exception(),
                              CrmLogForm::withBody));
  }
  // Placed after the try block because the move has been accepted by now; reaching this line means
  // the write did not throw.
  co_return co_await reread(QStringLiteral("moveOpportunity"), id);
}

CrmResult<CrmOpportunitySaved> CrmOpportunitiesRepositoryImpl::updateOpportunity(
    qint64 id, CrmOpportunityChange change) {
  try {
    // Built inside the try block so that a phone that cannot be sent comes back as a left value,
    // with no request made.
    Json body = crmOpportunityChangeBody(change);
    co_await api_->update(id, std::move(body));
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("updateOpportunity"), std::current_exception(),
                              CrmLogForm::withBody));
  }
  co_return co_await reread(QStringLiteral("updateOpportunity"), id);
}

CrmResult<CrmOpportunitySaved> CrmOpportunitiesRepositoryImpl::updateCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
  try {
    // The list is sent even when empty, whereas the create body omits an empty one.
    Json body{{"custom_field_values", customFieldList(values)}};
    co_await api_->updateCustomFieldValues(id, std::move(body));
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("updateCustomFields"), std::current_exception(),
                              CrmLogForm::withBody));
  }
  // As with the other changes, the caller gets a saved result even if this read fails, so it must
  // be ready for a missing detail.
  co_return co_await reread(QStringLiteral("updateCustomFields"), id);
}
