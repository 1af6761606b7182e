/*
 * Turns decoded CRM JSON into opportunity, product and stage entities, and reads phone numbers in
 * two forms. detail() is the widest path: it needs an integer "id", then fills the entity field by
 * field, handing people, links and custom fields to person(), link() and customFields(), which in
 * turn takes its shown text from valueText(). A part that cannot be read is left empty, given a
 * default or dropped from its list, so one bad element does not cost the rest. Stages go through
 * statuses(), which has text and integer readers of its own. No state is kept between calls.
 */
#include "crm_data/modules/opportunity_parsers.h"

#include "crm_data/models/crm_json.h"

#include <algorithm>
#include <stdexcept>

namespace {
using M = const Json&;

std::optional<QString> optText(M value) { return lenientCrmText(value); }
std::optional<qint64> optInteger(M value) { return lenientCrmInt(value); }
// A null becomes an empty text first, so crmDate is handed a text in both cases.
std::optional<QDateTime> optDate(M value) {
  return crmDate(value.is_null() ? QString() : textForm(value));
}
// Merges "absent" with "empty", for entity fields that are a plain QString and cannot hold "none".
QString textOrEmpty(M value) { return optText(value).value_or(QString()); }

// "name", else "first_name" and "last_name" joined and trimmed.
QString displayPersonName(M object) {
  if (auto name = optText(crmMember(object, "name"))) return *name;
  // With just one of the two names present the joining space ends up at an edge, and trimmed()
  // removes it. With neither, the result is empty, which person() checks for.
  return (textOrEmpty(crmMember(object, "first_name")) + ' ' +
          textOrEmpty(crmMember(object, "last_name")))
      .trimmed();
}
}  // namespace

// Keeps a leading 0 and has no length limit, unlike crmPhoneDigits: "0712 345" becomes "+0712345".
// Use it for showing a number, not for sending one.
std::optional<QString> crmPhoneText(const Json& value) {
  const auto raw = optText(value);
  if (!raw) return std::nullopt;
  QString digits;
  // isDigit() also accepts decimal digits of other scripts, so the test below 128 narrows the
  // match to ASCII 0 to 9.
  for (const QChar c : *raw)
    if (c.isDigit() && c.unicode() < 128) digits += c;
  if (digits.isEmpty()) return std::nullopt;
  return '+' + digits;
}

// Separators and a plus sign are skipped before the checks, so "+40 712 345 678" gives
// 40712345678. Callers must be ready for both outcomes: an empty result for a text without digits,
// an exception for digits that cannot be sent.
std::optional<qint64> crmPhoneDigits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit() && c.unicode() < 128) digits += c;
  if (digits.isEmpty()) return std::nullopt;
  if (digits.startsWith('0'))
    throw std::invalid_argument("the phone number starts with 0, which a number cannot carry");
  // Fifteen digits stay far below the qint64 maximum of 19 digits, so the conversion after this
  // check cannot overflow.
  if (digits.size() > 15) throw std::invalid_argument("the phone number has more than 15 digits");
  return digits.toLongLong();
}

// Accepts an enum as an object or as a bare value: {"value": "WON"}, {"key": "WON"} and "WON" all
// read as "WON". "key" is consulted when "value" is null, not when it is present but unreadable.
std::optional<QString> CrmOpportunityDetailParser::enumValue(const Json& value) {
  if (value.is_object()) {
    const Json& v = crmMember(value, "value");
    return optText(v.is_null() ? crmMember(value, "key") : v);
  }
  return optText(value);
}

// The id is kept as text and may be any non-null JSON value, while link() insists on an integer.
std::optional<CrmOpportunityPersonRef> CrmOpportunityDetailParser::person(const Json& value) {
  if (!value.is_object() || crmMember(value, "id").is_null()) return std::nullopt;
  CrmOpportunityPersonRef p;
  p.id = textForm(crmMember(value, "id"));
  p.name = displayPersonName(value);
  // Gives the person something to show: id 17 without any name is displayed as "#17".
  if (p.name.isEmpty()) p.name = '#' + p.id;
  const Json& photo = crmMember(value, "photo");
  // The photo comes either as an object holding "file" or directly as a text.
  p.photoUrl = photo.is_object() ? optText(crmMember(photo, "file")) : optText(photo);
  return p;
}

// Without a readable integer id there is nothing to link to, so the whole reference is dropped; a
// missing name alone is replaced by "#" and the id.
std::optional<CrmOpportunityLinkRef> CrmOpportunityDetailParser::link(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto id = optInteger(crmMember(value, "id"));
  if (!id) return std::nullopt;
  return CrmOpportunityLinkRef{
      *id, optText(crmMember(value, "name")).value_or('#' + QString::number(*id))};
}

// Joins the readable elements with ", ". For each element "display_value" wins over "label", and
// "label" over the raw "value", so [{"display_value": "A"}, {"label": "B", "value": 2}] gives "A,
// B". The result is none, not an empty text, when no element yields anything; customFields()
// relies on that to leave out unfilled fields.
std::optional<QString> CrmOpportunityDetailParser::valueText(const Json& item) {
  const Json& values = crmMember(item, "values");
  if (!values.is_array() || values.empty()) return std::nullopt;
  const bool boolean = textOrEmpty(crmMember(item, "field_type")) == QLatin1String("boolean");
  QStringList texts;
  for (const auto& element : values) {
    if (!element.is_object()) continue;
    if (auto shown = optText(crmMember(element, "display_value"))) {
      texts << *shown;
      continue;
    }
    if (auto label = optText(crmMember(element, "label"))) {
      texts << *label;
      continue;
    }
    const Json& value = crmMember(element, "value");
    // Null is skipped ahead of the type branches; otherwise an unset boolean would be shown as
    // "No".
    if (value.is_null()) continue;
    // JSON true and the text "true" in any letter case give "Yes"; every other non-null value
    // gives "No".
    if (boolean) {
      const bool yes = value == Json(true) ||
                       textForm(value).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
      texts << (yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    } else if (crmMember(element, "file").is_object()) {
      texts << optText(crmMember(crmMember(element, "file"), "name"))
                   .value_or(QStringLiteral("File"));
    } else if (auto plain = optText(value)) {
      texts << *plain;
    }
  }
  if (texts.isEmpty()) return std::nullopt;
  return texts.join(QStringLiteral(", "));
}

// Flattens the groups into one list: grouped fields come first, in the order of the answer, each
// carrying its group's name, then the ungrouped ones with no name.
QList<CrmCustomFieldDisplay> CrmOpportunityDetailParser::customFields(const Json& value) {
  QList<CrmCustomFieldDisplay> out;
  if (!value.is_object()) return out;
  auto add = [&out](const Json& item, const std::optional<QString>& groupName) {
    if (!item.is_object()) return;
    const auto fieldId = optInteger(crmMember(item, "field_id"));
    const auto shown = valueText(item);
    // A field needs both an integer id and something to show.
    if (!fieldId || !shown) return;
    CrmCustomFieldDisplay d;
    d.fieldId = *fieldId;
    QList<std::pair<QString, QString>> labels;
    static const char* const kLanguages[] = {"en", "ro", "ru", "it"};
    // Labels are collected in this fixed language order, and a language without a label is simply
    // absent from the list. An item with "field_key_en" and "field_key_it" gets two pairs, "en"
    // then "it".
    for (const char* language : kLanguages) {
      const QByteArray key = QByteArrayLiteral("field_key_") + language;
      if (auto label = optText(crmMember(item, key.constData())))
        labels.append({QLatin1String(language), *label});
    }
    d.labels = labels;
    d.fieldType = optText(crmMember(item, "field_type")).value_or(QStringLiteral("text"));
    d.groupName = groupName;
    d.valueText = *shown;
    // The raw value objects travel along with the joined text, because the text alone does not
    // keep their separate parts.
    QList<Json> values;
    for (const auto& element : crmMember(item, "values"))
      if (element.is_object()) values << element;
    d.values = values;
    out << d;
  };
  const Json& groups = crmMember(value, "groups");
  if (groups.is_array())
    for (const auto& group : groups) {
      if (!group.is_object()) continue;
      const Json& items = crmMember(group, "items");
      if (!items.is_array()) continue;
      const auto name = optText(crmMember(group, "name"));
      for (const auto& item : items) add(item, name);
    }
  const Json& ungrouped = crmMember(value, "ungrouped");
  if (ungrouped.is_array())
    for (const auto& item : ungrouped) add(item, std::nullopt);
  return out;
}

// The id is the one required part; everything after that check can be missing without losing the
// opportunity.
std::optional<CrmOpportunityDetailEntity> CrmOpportunityDetailParser::detail(const Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  const auto id = optInteger(crmMember(answer, "id"));
  if (!id) return std::nullopt;
  CrmOpportunityDetailEntity d;
  d.id = *id;
  d.number = optText(crmMember(answer, "opportunity_number"));
  // Falls back from the name to the opportunity number and then to the id, so id 42 with neither
  // is named "#42".
  d.name =
      optText(crmMember(answer, "name")).value_or(d.number.value_or('#' + QString::number(*id)));
  d.value = optText(crmMember(answer, "value"));
  const Json& currency = crmMember(answer, "currency");
  if (currency.is_object()) {
    d.currency = optText(crmMember(currency, "symbol"));
    if (!d.currency) d.currency = optText(crmMember(currency, "name"));
  }
  const Json& status = crmMember(answer, "status");
  if (status.is_object()) {
    // The stage needs an id of its own, but the pipeline below is read even when the stage was
    // dropped.
    if (const auto stageId = optInteger(crmMember(status, "id")))
      d.stage = CrmOpportunityStageRef{
          *stageId, textOrEmpty(crmMember(status, "name")), optText(crmMember(status, "color")),
          enumValue(crmMember(status, "kind")).value_or(QStringLiteral("OPEN"))};
    const Json& pipeline = crmMember(status, "pipeline");
    if (pipeline.is_object()) {
      d.pipelineId = optInteger(crmMember(pipeline, "id"));
      d.pipelineName = optText(crmMember(pipeline, "name"));
    }
  }
  d.owner = person(crmMember(answer, "owner"));
  const Json& source = crmMember(answer, "source");
  // The source is either an object with id and name or a bare id; in the second case the name
  // stays unset.
  if (source.is_object()) {
    d.sourceId = optInteger(crmMember(source, "id"));
    d.sourceName = optText(crmMember(source, "name"));
  } else {
    d.sourceId = optInteger(source);
  }
  d.notes = optText(crmMember(answer, "notes"));
  d.phone = crmPhoneText(crmMember(answer, "phone_number"));
  d.reason = link(crmMember(answer, "reason"));
  d.closeComment = optText(crmMember(answer, "close_comment"));
  d.closeDate = optDate(crmMember(answer, "close_date"));
  // Compares with JSON true itself, so a missing value, the number 1 or the text "true" all count
  // as false.
  d.isTender = crmMember(answer, "is_tender") == Json(true);
  QList<CrmOpportunityTagRef> tags;
  const Json& rawTags = crmMember(answer, "tags");
  if (rawTags.is_array())
    for (const auto& tag : rawTags) {
      if (!tag.is_object()) continue;
      const auto tagId = optInteger(crmMember(tag, "id"));
      if (!tagId) continue;
      tags << CrmOpportunityTagRef{*tagId, textOrEmpty(crmMember(tag, "name")),
                                   optText(crmMember(tag, "color"))};
    }
  d.tags = tags;
  const Json& contact = crmMember(answer, "contact");
  if (contact.is_object())
    if (const auto contactId = optInteger(crmMember(contact, "id"))) {
      CrmOpportunityContactRef c;
      c.contactId = *contactId;
      c.name = displayPersonName(contact);
      const Json& phones = crmMember(contact, "phone_numbers");
      // Just the first phone is taken, from an object ("number", else "phone") or a bare text. It
      // goes through optText and not crmPhoneText, so it is not reduced to "+" and digits as the
      // opportunity's own phone is.
      if (phones.is_array() && !phones.empty()) {
        const Json& first = phones[0];
        if (first.is_object()) {
          const Json& number = crmMember(first, "number");
          c.phone = optText(number.is_null() ? crmMember(first, "phone") : number);
        } else {
          c.phone = optText(first);
        }
      }
      c.email = optText(crmMember(contact, "email"));
      d.contact = c;
    }
  d.company = link(crmMember(answer, "company"));
  d.createdAt = optDate(crmMember(answer, "created_at"));
  const Json& since = crmMember(answer, "status_since");
  // "stage_entered_at" stands in when "status_since" is null; a present but unreadable
  // "status_since" leaves the date to crmDate and does not fall back.
  d.statusSince = optDate(since.is_null() ? crmMember(answer, "stage_entered_at") : since);
  const Json& probability = crmMember(answer, "probability");
  // Set from a JSON number only, so that "unknown" stays distinct from 0. A text such as "50"
  // leaves it unset.
  if (probability.is_number()) d.probability = probability.get<double>();
  d.customFields = customFields(crmMember(answer, "custom_field_values"));
  return d;
}

QList<CrmOpportunityProductEntity> CrmOpportunityDetailParser::products(const Json& answer) {
  QList<CrmOpportunityProductEntity> out;
  // Accepts a page object with "results" as well as a bare array.
  const Json& list = answer.is_object() ? crmMember(answer, "results") : answer;
  if (!list.is_array()) return out;
  for (const auto& element : list) {
    if (!element.is_object()) continue;
    const auto id = optInteger(crmMember(element, "id"));
    if (!id) continue;
    CrmOpportunityProductEntity p;
    p.id = *id;
    const Json& product = crmMember(element, "product");
    p.name = optText(crmMember(product, "name")).value_or(QStringLiteral("Product"));
    // A line without a readable quantity counts as one piece, and one without a readable price
    // costs 0.
    p.quantity = lenientCrmReal(crmMember(element, "quantity")).value_or(1);
    const Json& unit = crmMember(element, "unit_price");
    p.unitPrice =
        lenientCrmReal(unit.is_null() ? crmMember(element, "custom_price") : unit).value_or(0);
    const Json& currency = crmMember(element, "currency");
    if (currency.is_object()) {
      p.currency = optText(crmMember(currency, "symbol"));
      if (!p.currency) p.currency = optText(crmMember(currency, "name"));
    }
    out << p;
  }
  return out;
}

namespace {
// A text attribute: taken only when it is JSON text, not empty after trimming.
std::optional<QString> stageText(M value) {
  if (!value.is_string()) return std::nullopt;
  return crmTrimmed(fromStd(value.get<std::string>()));
}
// Integers go straight to lenientInteger; anything else must parse as a whole number once trimmed.
// " 12 " gives 12, while "12.5" and null give none.
std::optional<qint64> strictThenText(M value) {
  if (value.is_number_integer() || value.is_number_unsigned()) return lenientInteger(value);
  bool ok = false;
  const qint64 n = (value.is_null() ? QString() : textForm(value)).trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}
}  // namespace

QList<CrmStageEntity> CrmOpportunityStatusParser::statuses(const Json& answer, qint64 pipelineId) {
  QList<CrmStageEntity> out;
  // A pointer, since a reference could not be moved on to "results" and then to "data".
  const Json* list = &answer;
  if (answer.is_object()) {
    list = &crmMember(answer, "results");
    if (list->is_null()) list = &crmMember(answer, "data");
  }
  if (!list->is_array()) return out;
  for (const auto& element : *list) {
    if (!element.is_object()) continue;
    const auto id = strictThenText(crmMember(element, "id"));
    if (!id) continue;
    const Json& rawPipeline = crmMember(element, "pipeline");
    const Json& pipelineValue =
        rawPipeline.is_object() ? crmMember(rawPipeline, "id") : rawPipeline;
    // Only a stage that names a different pipeline is skipped. For pipelineId 7, a "pipeline" of
    // {"id": 7} or "7" is kept, 8 is left out, and a missing or unreadable one is kept.
    if (const auto named = strictThenText(pipelineValue); named && *named != pipelineId) continue;
    CrmStageEntity s;
    s.id = *id;
    s.code = stageText(crmMember(element, "code"))
                 .value_or(stageText(crmMember(element, "key")).value_or(QString()));
    // Tries "name", "label", the code and last "#" with the id, so the name is not left empty.
    // stageText takes JSON text only, so a numeric "name" moves on to the next choice.
    s.name = stageText(crmMember(element, "name"))
                 .value_or(stageText(crmMember(element, "label"))
                               .value_or(s.code.isEmpty() ? '#' + QString::number(*id) : s.code));
    s.color = stageText(crmMember(element, "color"));
    const QString kind = stageText(crmMember(element, "kind")).value_or(QString()).toUpper();
    // The kind was upper-cased, so "won" matches too. A missing or unknown kind counts as open.
    s.kind = kind == QLatin1String("WON")         ? CrmStageKind::won
             : kind == QLatin1String("LOST")      ? CrmStageKind::lost
             : kind == QLatin1String("CONVERTED") ? CrmStageKind::converted
                                                  : CrmStageKind::open;
    s.probability = lenientCrmReal(crmMember(element, "probability")).value_or(0);
    auto order = lenientCrmReal(crmMember(element, "order"));
    // "position" is tried whenever "order" gives no number, not just when it is null. With
    // neither, the order is 0, which puts the stage ahead of those with a positive order.
    if (!order) order = lenientCrmReal(crmMember(element, "position"));
    s.order = order.value_or(0);
    s.isDefault = crmMember(element, "is_default") == Json(true);
    out << s;
  }
  return crmStableSorted(
      out, [](const CrmStageEntity& a, const CrmStageEntity& b) { return a.order < b.order; });
}
