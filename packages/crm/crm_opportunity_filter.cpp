/*
 * Tests opportunities against a pipeline filter and converts the filter to the service's query
 * form and to and from saved-view JSON. Edits go through copyWith, which changes a fresh copy, so
 * holders of the old filter see no difference. toView and fromView must use the same JSON keys and
 * text forms. Reading is lenient: ids that do not parse are dropped and unreadable bounds stay
 * unset, so a damaged view still gives a filter.
 */
#include "crm/crm_opportunity_filter.h"

#include "crm/crm_format.h"

#include <cmath>

namespace {
// Each lookup scans the result so far, so the cost grows with the square of the list's length.
template <class T>
QList<T> unique(const QList<T>& items) {
  QList<T> out;
  for (const auto& item : items)
    if (!out.contains(item)) out << item;
  return out;
}

// Ids are written as JSON strings; idsOf parses them back from text.
Json viewIdTexts(const QList<qint64>& ids) {
  Json list = Json::array();
  for (qint64 id : ids) list.push_back(toStd(QString::number(id)));
  return list;
}

// Takes the date as the value holds it, without a time zone change. The padding gives four-digit
// years the ten characters that dateOf expects of a plain day: 5 March 2024 is "2024-03-05".
QString dayText(const QDateTime& date) {
  const QDate d = date.date();
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// The values of a key as texts: a list gives its present elements, any other value one text.
QStringList valuesOf(const Json& view, const char* key) {
  if (!view.is_object() || !view.contains(key)) return {};
  const Json& value = view[key];
  if (value.is_null()) return {};
  QStringList out;
  if (value.is_array()) {
    for (const auto& element : value)
      if (!element.is_null()) out << textForm(element);
  } else {
    out << textForm(value);
  }
  return out;
}

// The texts "12", " 12" and "x" give the single id 12.
QList<qint64> idsOf(const Json& view, const char* key) {
  QList<qint64> out;
  for (const QString& text : valuesOf(view, key)) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (ok && !out.contains(id)) out << id;
  }
  return out;
}

// Only the first value counts. A plain day becomes local midnight; a full timestamp is converted
// to local time.
std::optional<QDateTime> dateOf(const Json& view, const char* key) {
  const QStringList values = valuesOf(view, key);
  if (values.isEmpty()) return std::nullopt;
  const QString text = values.first().trimmed();
  const QDate day = QDate::fromString(text, Qt::ISODate);
  // The ISO date parser can accept text that goes on after the day, so the length test keeps
  // "2024-03-05T14:30" from losing its time.
  if (day.isValid() && text.size() == 10) return QDateTime(day, QTime(0, 0));
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  if (!at.isValid()) return std::nullopt;
  return at.toLocalTime();
}

std::optional<double> realOf(const Json& view, const char* key) {
  const QStringList values = valuesOf(view, key);
  if (values.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = values.first().trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}
}  // namespace

QList<qint64> crmUniqueIds(const QList<qint64>& ids) { return unique(ids); }

CrmFilterRef CrmOpportunityFilter::empty() {
  // Filters are compared by object, so handing out one instance makes empty filters equal. A
  // filter emptied through copyWith is still another object; use isEmpty() to test the content.
  static const CrmFilterRef shared = std::make_shared<const CrmOpportunityFilter>();
  return shared;
}

CrmOpportunityFilters CrmOpportunityFilter::toApi() const {
  CrmOpportunityFilters f;
  f.stageIds = stageIds;
  f.sourceIds = sourceIds;
  f.sourceAssetIds = sourceAssetIds;
  f.responsibleIds = responsibleIds;
  f.lostReasonIds = lostReasonIds;
  f.tagIds = tagIds;
  f.productIds = productIds;
  // Only the day goes out; a bound's time of day is dropped.
  if (createdFrom) f.createdFrom = createdFrom->date();
  if (createdTo) f.createdTo = createdTo->date();
  f.valueMin = valueMin;
  f.valueMax = valueMax;
  return f;
}

// Tests stage, responsible, creation time and value only. Sources, source assets, lost reasons,
// tags and products take no part, so true says nothing about them.
bool CrmOpportunityFilter::matches(const CrmOpportunityEntity& o) const {
  if (!stageIds.isEmpty() && (!o.stageId || !stageIds.contains(*o.stageId))) return false;
  if (!responsibleIds.isEmpty()) {
    bool ok = false;
    // Owner ids are texts on the entity but numbers in the filter. A missing owner gives an empty
    // text, which fails to parse and so fails the filter.
    const qint64 owner = (o.owner ? o.owner->id : QString()).toLongLong(&ok);
    if (!ok || !responsibleIds.contains(owner)) return false;
  }
  if (createdFrom && (!o.createdAt || *o.createdAt < *createdFrom)) return false;
  if (createdTo) {
    // The last day is included whole: a bound on 5 March ends at midnight starting 6 March, so 5
    // March 23:59 passes and 6 March 00:00 does not.
    const QDateTime end(createdTo->date().addDays(1), QTime(0, 0));
    if (!o.createdAt || !(*o.createdAt < end)) return false;
  }
  bool ok = false;
  double value = o.value ? o.value->trimmed().toDouble(&ok) : 0;
  // A missing or unreadable value counts as 0 here, so it fails a minimum of 1 but passes a
  // maximum of 100. The value sort treats it as absent instead.
  if (!ok) value = 0;
  if (!std::isnan(value)) {
    if (valueMin && value < *valueMin) return false;
    if (valueMax && value > *valueMax) return false;
  }
  return true;
}

// Two chosen stages and both creation bounds count as 2, since a set or a range is one group
// however much it holds.
int CrmOpportunityFilter::count() const {
  return int(!stageIds.isEmpty()) + int(!sourceIds.isEmpty()) + int(!sourceAssetIds.isEmpty()) +
         int(!responsibleIds.isEmpty()) + int(!lostReasonIds.isEmpty()) + int(!tagIds.isEmpty()) +
         int(!productIds.isEmpty()) + int(createdFrom || createdTo) + int(valueMin || valueMax);
}

CrmFilterRef CrmOpportunityFilter::copyWith(const Changes& c) const {
  auto next = std::make_shared<CrmOpportunityFilter>(*this);
  // A given but empty list clears the set; a list left out keeps the old one.
  if (c.stageIds) next->stageIds = unique(*c.stageIds);
  if (c.sourceIds) next->sourceIds = unique(*c.sourceIds);
  if (c.sourceAssetIds) next->sourceAssetIds = unique(*c.sourceAssetIds);
  if (c.responsibleIds) next->responsibleIds = unique(*c.responsibleIds);
  if (c.lostReasonIds) next->lostReasonIds = unique(*c.lostReasonIds);
  if (c.tagIds) next->tagIds = unique(*c.tagIds);
  if (c.productIds) next->productIds = unique(*c.productIds);
  // The test is on the function itself, since calling an empty std::function throws. A producer
  // that returns no value removes the bound.
  if (c.createdFrom) next->createdFrom = c.createdFrom();
  if (c.createdTo) next->createdTo = c.createdTo();
  if (c.valueMin) next->valueMin = c.valueMin();
  if (c.valueMax) next->valueMax = c.valueMax();
  return next;
}

Json CrmOpportunityFilter::toView(qint64 pipelineId) const {
  Json view = Json::object();
  // The pipeline is always written; the other keys appear only when set, and fromView reads a
  // missing key as unset.
  view["pipeline"] = Json::array({toStd(QString::number(pipelineId))});
  if (!stageIds.isEmpty()) view["status"] = viewIdTexts(stageIds);
  if (!sourceIds.isEmpty()) view["source"] = viewIdTexts(sourceIds);
  if (!sourceAssetIds.isEmpty()) {
    Json list = Json::array();
    for (const auto& id : sourceAssetIds) list.push_back(toStd(id));
    view["source_asset"] = list;
  }
  if (!responsibleIds.isEmpty()) view["owner"] = viewIdTexts(responsibleIds);
  if (!lostReasonIds.isEmpty()) view["lost_reason"] = viewIdTexts(lostReasonIds);
  if (!tagIds.isEmpty()) view["tags"] = viewIdTexts(tagIds);
  if (!productIds.isEmpty()) view["products"] = viewIdTexts(productIds);
  if (createdFrom) view["created_at_gte"] = toStd(dayText(*createdFrom));
  if (createdTo) view["created_at_lte"] = toStd(dayText(*createdTo));
  // The short form reads back as the same double, so saving and reopening a view does not shift
  // the bounds.
  if (valueMin) view["value_over"] = toStd(crmShortNumber(*valueMin));
  if (valueMax) view["value_under"] = toStd(crmShortNumber(*valueMax));
  return view;
}

CrmOpportunityFilter::FromView CrmOpportunityFilter::fromView(const Json& view) {
  auto f = std::make_shared<CrmOpportunityFilter>();
  const QList<qint64> pipelines = idsOf(view, "pipeline");
  f->stageIds = idsOf(view, "status");
  f->sourceIds = idsOf(view, "source");
  f->sourceAssetIds = unique(valuesOf(view, "source_asset"));
  f->responsibleIds = idsOf(view, "owner");
  f->lostReasonIds = idsOf(view, "lost_reason");
  f->tagIds = idsOf(view, "tags");
  f->productIds = idsOf(view, "products");
  f->createdFrom = dateOf(view, "created_at_gte");
  f->createdTo = dateOf(view, "created_at_lte");
  f->valueMin = realOf(view, "value_over");
  f->valueMax = realOf(view, "value_under");
  FromView out{f, std::nullopt};
  // Repeated ids are already merged, so "7" twice still names pipeline 7, while "7" and "8" give
  // none.
  if (pipelines.size() == 1) out.pipelineId = pipelines.first();
  return out;
}
