/*
 * Reads a candidate's JSON leniently into an `HrmCandidateEntity`: a missing or wrongly shaped
 * field becomes an empty value or 0 and does not cost the whole candidate.
 * `CandidateMapper::fromJson` looks up each key with `hrmKey`, whose shared null stands for
 * anything absent, and passes the result to the scalar readers or the nested builders. List
 * entries that cannot be read are dropped one by one, so a bad entry leaves the others in place.
 */
#include "hrm_data/candidate_mapper.h"

#include "hrm_data/hrm_data_module.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace hrm {

namespace {
// Returns a reference into `object`, or to a static null if the key is missing or `object` is not
// a JSON object, so lookups can be chained without checks. `object` must outlive the result, so
// don't keep one taken from a temporary.
const Json& hrmKey(const Json& object, const char* key) {
  static const Json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

std::optional<Json> hrmMap(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  return value;
}

// The trim takes off the joining space when a part is missing: "Ann" with no last name gives
// "Ann", and neither part gives an empty string.
QString hrmJoinedName(const Json& object) {
  const QString first = CandidateMapper::string(hrmKey(object, "first_name")).value_or(QString());
  const QString last = CandidateMapper::string(hrmKey(object, "last_name")).value_or(QString());
  return (first + QLatin1Char(' ') + last).trimmed();
}

// An explicit `name` wins over the first and last names; a person with none of them is dropped
// even if there is an id.
std::optional<HrmPersonEntity> hrmPerson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  QString name = CandidateMapper::string(hrmKey(value, "name")).value_or(QString());
  if (name.isEmpty()) name = hrmJoinedName(value);
  if (name.isEmpty()) return std::nullopt;
  const Json& id = hrmKey(value, "id");
  return HrmPersonEntity{.id = id.is_null() ? QString() : textForm(id),
                         .name = name,
                         .photoUrl = CandidateMapper::photo(hrmKey(value, "photo"))};
}

std::optional<HrmLabelEntity> hrmLabel(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto name = CandidateMapper::string(hrmKey(value, "name"));
  if (!name) return std::nullopt;
  return HrmLabelEntity{.id = CandidateMapper::integer(hrmKey(value, "id")).value_or(0),
                        .name = *name,
                        .color = CandidateMapper::string(hrmKey(value, "color"))};
}

std::optional<HrmDocumentEntity> hrmDocument(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto name = CandidateMapper::string(hrmKey(value, "name"));
  if (!name) return std::nullopt;
  // `signed_url` is preferred and `file` is the fallback; with neither, the document is kept
  // without a url.
  auto url = CandidateMapper::string(hrmKey(value, "signed_url"));
  if (!url) url = CandidateMapper::string(hrmKey(value, "file"));
  return HrmDocumentEntity{.id = CandidateMapper::integer(hrmKey(value, "id")).value_or(0),
                           .name = *name,
                           .url = url,
                           .createdAt = CandidateMapper::date(hrmKey(value, "created_at"))};
}

template <class T, class Read>
QList<T> hrmListOf(const Json& value, Read read) {
  QList<T> out;
  if (!value.is_array()) return out;
  for (const auto& item : value)
    if (auto read_ = read(item)) out << *read_;
  return out;
}

HrmApplicationEntity hrmApplication(const Json& object) {
  QList<Json> stages;
  const Json& flow = hrmKey(object, "hiring_flow");
  const Json& list = hrmKey(flow, "stages");
  if (flow.is_object() && list.is_array())
    for (const auto& item : list)
      if (item.is_object()) stages << item;
  const auto order = [](const Json& stage) {
    return CandidateMapper::integer(hrmKey(stage, "order")).value_or(0);
  };
  // A stage without a readable `order` counts as 0, and ties keep the order they came in: orders
  // 2, none, 1 come out as none, 1, 2.
  std::stable_sort(stages.begin(), stages.end(),
                   [&](const Json& a, const Json& b) { return order(a) < order(b); });

  HrmApplicationEntity application;
  for (const auto& stage : stages)
    if (auto label = hrmLabel(hrmKey(stage, "application_stage"))) application.stages << *label;

  // The id of the nested `application_stage` comes first, because `stages` above holds those ids
  // and the current stage can then be found among them; the flow stage's own id is used only if
  // that one cannot be read.
  const Json& current = hrmKey(object, "hiring_flow_stage");
  if (current.is_object()) {
    const Json& stage = hrmKey(current, "application_stage");
    if (stage.is_object())
      application.currentStageId = CandidateMapper::integer(hrmKey(stage, "id"));
    if (!application.currentStageId)
      application.currentStageId = CandidateMapper::integer(hrmKey(current, "id"));
  }
  application.id = CandidateMapper::integer(hrmKey(object, "id")).value_or(0);
  const Json& job = hrmKey(object, "job");
  application.jobTitle = job.is_object()
                             ? CandidateMapper::string(hrmKey(job, "title")).value_or(QString())
                             : QString();
  application.status = CandidateMapper::string(hrmKey(object, "status")).value_or(QString());
  application.createdAt = CandidateMapper::date(hrmKey(object, "created_at"));
  return application;
}
}  // namespace

std::optional<QString> CandidateMapper::string(const Json& value) {
  if (value.is_null()) return std::nullopt;
  const QString text = textForm(value).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Takes numbers, and strings of digits with an optional sign: " 42 " gives 42, while "4.5" and an
// empty string give nothing.
std::optional<qint64> CandidateMapper::integer(const Json& value) {
  if (value.is_number()) return lenientInteger(value);
  if (!value.is_string()) return std::nullopt;
  static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
  const QString text = fromStd(value.get<std::string>()).trimmed();
  if (!whole.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  // The pattern sets no limit on length, so a value past 64 bits, such as "9223372036854775808",
  // gets this far and is turned down through `ok`.
  const qint64 parsed = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return parsed;
}

std::optional<QDateTime> CandidateMapper::date(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return hrmDateFrom(fromStd(value.get<std::string>()));
}

std::optional<QString> CandidateMapper::photo(const Json& value) {
  if (value.is_string()) {
    const QString text = fromStd(value.get<std::string>());
    // The trim only tests for blankness; a string that passes goes out as it came.
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
  }
  if (value.is_object()) {
    if (auto file = string(hrmKey(value, "file"))) return file;
    return string(hrmKey(value, "url"));
  }
  return std::nullopt;
}

// If `json` is not an object, every lookup gives null and the result is a candidate with id 0, an
// empty name and empty lists.
HrmCandidateEntity CandidateMapper::fromJson(const Json& json) {
  HrmCandidateEntity c;
  c.id = integer(hrmKey(json, "id")).value_or(0);
  c.fullName = hrmJoinedName(json);
  c.registrationNumber = string(hrmKey(json, "registration_number"));
  c.email = string(hrmKey(json, "email"));
  c.phoneNumber = string(hrmKey(json, "phone_number"));
  c.linkedinUrl = string(hrmKey(json, "linkedin_url"));
  c.gender = string(hrmKey(json, "gender"));
  c.position = string(hrmKey(json, "position"));
  c.photoUrl = photo(hrmKey(json, "photo"));
  c.createdAt = date(hrmKey(json, "created_at"));
  if (const auto source = hrmMap(hrmKey(json, "source")))
    c.sourceName = string(hrmKey(*source, "name"));
  c.owner = hrmPerson(hrmKey(json, "owner"));
  c.hiringManager = hrmPerson(hrmKey(json, "hiring_manager"));
  c.tags = hrmListOf<HrmLabelEntity>(hrmKey(json, "tags"), hrmLabel);
  c.documents = hrmListOf<HrmDocumentEntity>(hrmKey(json, "documents"), hrmDocument);
  if (const auto application = hrmMap(hrmKey(json, "latest_job_application")))
    c.application = hrmApplication(*application);
  return c;
}

}  // namespace hrm
