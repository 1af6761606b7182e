/*
 * Turns custom fields and their stored JSON into row maps, and runs the sheets that edit them. For
 * display, customRow reads the stored value, lets a pending value held by CrmFieldSaving override
 * it, and fills the map by field kind. For editing, a coroutine awaits a sheet, builds the value
 * list and the text to show meanwhile, calls the given save callback and passes its answer to
 * report. The page pointer is checked after each sheet or load, since the page can go away while
 * the coroutine is suspended. Nothing is kept here between calls.
 */
#include "crm/fields/crm_field_editor.h"

#include "calendar_kit/date_sheet.h"
#include "calendar_kit/time_sheet.h"
#include "crm/crm_format.h"
#include "crm/crm_qml.h"
#include "desktop/app_router.h"
#include "localization/localization_loader.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QTimeZone>

namespace {

// Gives the moment in local time, or nothing for a value that isn't a string or doesn't parse. A
// text without an offset is read as local time, while one ending in "Z" is converted: 12:30Z
// becomes 14:30 at UTC+2.
std::optional<QDateTime> fieldStoredMoment(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  QDateTime at = QDateTime::fromString(fromStd(value.get<std::string>()), Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at.toLocalTime();
}

QString fieldValueText(const Json& value) {
  if (value.is_string()) return fromStd(value.get<std::string>());
  // Integers are tested before is_number, which holds for them too, so that a large id or amount
  // keeps all its digits instead of passing through double.
  if (value.is_number_integer()) return QString::number(value.get<qint64>());
  if (value.is_number()) return QString::number(value.get<double>());
  if (value.is_boolean())
    return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  // Null, objects and arrays give a null QString, which pickedCodes tells apart with isNull so
  // that a missing value matches no option.
  return {};
}

// Accepts the text form as well as a JSON boolean because boolValues sends "true" and "false" as
// strings. Anything else, null and numbers included, counts as off.
bool fieldIsTrue(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return value.is_string() &&
         fromStd(value.get<std::string>()).compare("true", Qt::CaseInsensitive) == 0;
}

QString fieldKeyboardOf(const QString& kind) {
  if (kind == QLatin1String("number") || kind == QLatin1String("money"))
    return QStringLiteral("number");
  if (kind == QLatin1String("email") || kind == QLatin1String("phone") ||
      kind == QLatin1String("url"))
    return kind;
  return QStringLiteral("text");
}
}  // namespace

// Built from the date's own numbers, so no time zone can shift the day: 5 March 2024 gives
// "2024-03-05".
QString CrmFieldEditor::isoDay(const QDate& date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QChar('0'))
      .arg(date.month(), 2, 10, QChar('0'))
      .arg(date.day(), 2, 10, QChar('0'));
}

QString CrmFieldEditor::day(const QDateTime& local) { return local.toString(kDayPattern); }
QString CrmFieldEditor::dayTime(const QDateTime& local) { return local.toString(kDayTimePattern); }

// The conversion to UTC comes before formatting because the "Z" is only literal text in the
// pattern. At UTC+2, 14:30 on 5 March 2024 gives "2024-03-05T12:30:00.000Z".
QString CrmFieldEditor::utcIso(const QDateTime& local) {
  return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

std::optional<QString> CrmFieldEditor::shownText(const CrmFieldSaving& saving, const QString& key,
                                                 const std::optional<QString>& stored) {
  if (const auto pending = saving.shownValue(key);
      pending && pending->typeId() == QMetaType::QString) {
    const QString text = pending->toString();
    // A blank pending text means the field is being cleared, so the result is empty rather than
    // the stored text, which would bring the old value back while the save runs.
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
  }
  return stored;
}

bool CrmFieldEditor::shownBool(const CrmFieldSaving& saving, const QString& key, bool stored) {
  if (const auto pending = saving.shownValue(key); pending && pending->typeId() == QMetaType::Bool)
    return pending->toBool();
  return stored;
}

QVariantMap CrmFieldEditor::row(const QString& kind, const QString& key, const QString& icon,
                                const QString& label, const QVariant& value, bool busy) {
  return {{"kind", kind},     {"key", key},         {"icon", icon},
          {"label", label},   {"value", value},     {"busy", busy},
          {"chevron", false}, {"multiline", false}, {"keyboard", QStringLiteral("text")}};
}

QString CrmFieldEditor::iconOf(const QString& kind) {
  // Built once, on the first call; a kind not listed here falls back to "title".
  static const QMap<QString, QString> icons{
      {"formula", "category"},   {"boolean", "squareCheckedIcon"},
      {"date", "calendar"},      {"datetime", "calendarEdit"},
      {"select", "chevronDown"}, {"multiselect", "checklist"},
      {"user", "person"},        {"relation", "link"},
      {"file", "paperclip"},     {"long_text", "documentText"},
      {"number", "tagPrice"},    {"money", "payments"},
      {"email", "mailIcon"},     {"phone", "phoneLine"},
      {"url", "globeIcon"}};
  return icons.value(kind, QStringLiteral("title"));
}

// An entry counts as soon as it has the "value" key, even if that value is null. With no such
// entry the result is a null Json, which customRow takes as the sign to use the display text.
Json CrmFieldEditor::storedValue(const std::optional<CrmCustomFieldDisplay>& display) {
  if (!display) return Json();
  for (const Json& raw : display->values)
    if (raw.is_object() && raw.contains("value")) return raw["value"];
  return Json();
}

QStringList CrmFieldEditor::pickedCodes(const CrmCustomFieldEntity& field,
                                        const std::optional<CrmCustomFieldDisplay>& display) {
  QStringList codes;
  if (!display) return codes;
  for (const Json& raw : display->values) {
    if (!raw.is_object()) continue;
    // A non-empty code is taken as it stands, without checking it against the field's options.
    if (raw.contains("code") && raw["code"].is_string() &&
        !raw["code"].get<std::string>().empty()) {
      codes << fromStd(raw["code"].get<std::string>());
      continue;
    }
    // Without a code, the option is found by value or by label, and the label falls back to the
    // value when the entry has none. With an option of code "a" and label "Red", an entry
    // {"value": "Red"} yields "a". The first matching option wins, and an entry matching none is
    // left out.
    const QString value = raw.contains("value") ? fieldValueText(raw["value"]) : QString();
    const QString label = raw.contains("label") ? fieldValueText(raw["label"]) : value;
    for (const auto& option : field.options)
      if ((!value.isNull() && option.value == value) ||
          (!label.isNull() && option.label == label)) {
        codes << option.code;
        break;
      }
  }
  return codes;
}

QString CrmFieldEditor::labelsOf(const CrmCustomFieldEntity& field, const QStringList& codes) {
  QStringList labels;
  for (const auto& option : field.options)
    if (codes.contains(option.code)) labels << option.label;
  return labels.join(QStringLiteral(", "));
}

QVariantMap CrmFieldEditor::customRow(const CrmCustomFieldEntity& field,
                                      const std::optional<CrmCustomFieldDisplay>& display,
                                      const CrmFieldSaving& saving, const QString& language) {
  const QString key = CrmFieldSaving::customKey(field.id);
  const QString kind = field.fieldType;
  const QString label = field.labelIn(language);
  const bool busy = saving.isSaving(key);
  const QString displayText = display ? display->valueText : QString();
  const Json stored = storedValue(display);
  // Starts as a plain "value" row; the branches below change only what their kind needs.
  auto out = row(QStringLiteral("value"), key, iconOf(kind), label, QVariant(), busy);
  if (kind == QLatin1String("formula")) {
    out["kind"] = QStringLiteral("readonly");
    out["busy"] = false;
    out["value"] = displayText.trimmed().isEmpty() ? QStringLiteral("-") : displayText;
  } else if (kind == QLatin1String("boolean")) {
    out["kind"] = QStringLiteral("switch");
    out["value"] = shownBool(saving, key, fieldIsTrue(stored));
  } else if (kind == QLatin1String("date") || kind == QLatin1String("datetime")) {
    std::optional<QString> text;
    if (const auto at = fieldStoredMoment(stored))
      text = kind == QLatin1String("date") ? day(*at) : dayTime(*at);
    // The pending text was made with the same day and dayTime formats, so the row reads the same
    // before and after the save lands.
    out["value"] = shownText(saving, key, text).value_or(QString());
  } else if (kind == QLatin1String("select") || kind == QLatin1String("multiselect")) {
    const std::optional<QString> text =
        displayText.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(displayText);
    out["value"] = shownText(saving, key, text).value_or(QString());
    out["chevron"] = true;
  } else if (kind == QLatin1String("user") || kind == QLatin1String("relation") ||
             kind == QLatin1String("file")) {
    // editCustomField offers no sheet for these kinds, so the row shows the display text and is
    // never busy.
    out["value"] = displayText;
    out["busy"] = false;
  } else {
    out["kind"] = QStringLiteral("inline");
    // Prefers the raw stored value, since this text is what the user goes on to edit; the display
    // text stands in only when nothing is stored.
    const QString storedText = stored.is_null() ? displayText : fieldValueText(stored);
    const auto pending = saving.shownValue(key);
    out["value"] =
        pending && pending->typeId() == QMetaType::QString ? pending->toString() : storedText;
    out["multiline"] = kind == QLatin1String("long_text");
    out["keyboard"] = fieldKeyboardOf(kind);
  }
  return out;
}

QVariantMap CrmFieldEditor::readOnlyRow(const CrmCustomFieldDisplay& display,
                                        const QString& language) {
  // The "stored:" prefix sets these keys apart by field id: field 7 becomes "stored:7".
  auto out =
      row(QStringLiteral("readonly"), QStringLiteral("stored:") + QString::number(display.fieldId),
          iconOf(display.fieldType), display.labelIn(language),
          display.valueText.trimmed().isEmpty() ? QString() : display.valueText, false);
  return out;
}

// Expects text already trimmed, because spaces alone would be sent as a value. Empty text gives an
// empty list, the same form a cleared date takes.
QList<Json> CrmFieldEditor::textValues(const QString& trimmed) {
  if (trimmed.isEmpty()) return {};
  return {Json{{"value", toStd(trimmed)}}};
}

QList<Json> CrmFieldEditor::boolValues(bool on) { return {Json{{"value", on ? "true" : "false"}}}; }

QList<Json> CrmFieldEditor::codeValues(const QStringList& codes) {
  QList<Json> out;
  for (const auto& code : codes) out << Json{{"code", toStd(code)}};
  return out;
}

// The field, its display and the callback come by value: the coroutine's frame must own them, as
// the caller's objects may be gone by the time a sheet closes.
QCoro::Task<void> CrmFieldEditor::editCustomField(CrmCustomFieldEntity field,
                                                  std::optional<CrmCustomFieldDisplay> display,
                                                  Save save, QPointer<QObject> page) {
  const QString kind = field.fieldType;
  const QString label = field.labelIn(LocalizationLoader::instance().currentLanguage());
  QList<Json> values;
  QVariant shown;
  if (kind == QLatin1String("user") || kind == QLatin1String("relation") ||
      kind == QLatin1String("file")) {
    AppRouter::showSnackBar(QStringLiteral("coming_soon"));
    co_return;
  }
  if (kind == QLatin1String("date") || kind == QLatin1String("datetime")) {
    const auto at = fieldStoredMoment(storedValue(display));
    std::optional<QDate> start;
    if (at) start = at->date();
    const std::optional<DateRange> picked = co_await DateSheet::pickDay(start, label);
    // No result ends the edit without a save, whereas a result without a start day goes on to save
    // an empty list.
    if (!picked || !page) co_return;
    if (!picked->from) {
      shown = QString();  // cleared: an empty list, and "…" while it saves
    } else if (kind == QLatin1String("date")) {
      const QDate chosen = *picked->from;
      values << Json{{"value", toStd(isoDay(chosen))}};
      shown = day(QDateTime(chosen, QTime(0, 0)));
    } else {
      // Starts from the stored time, or the current time if none is stored.
      const QTime initial =
          at ? QTime(at->time().hour(), at->time().minute()) : QTime::currentTime();
      const std::optional<QTime> time = co_await TimeSheet::pick(initial, label);
      if (!time || !page) co_return;
      // Only hours and minutes are taken, so the saved moment has zero seconds. The time is local
      // until utcIso converts it.
      const QDateTime local(*picked->from, QTime(time->hour(), time->minute()));
      values << Json{{"value", toStd(utcIso(local))}};
      shown = dayTime(local);
    }
  } else if (kind == QLatin1String("select") || kind == QLatin1String("multiselect")) {
    const QStringList current = pickedCodes(field, display);
    QVariantList options;
    for (const auto& option : field.options)
      options << QVariantMap{{"id", option.code}, {"label", option.label}};
    const bool single = kind == QLatin1String("select");
    const auto chosen = co_await crmPickOptions(options, current, label, single);
    if (!chosen || !page) co_return;
    // Compared as sets, so order and repeats don't matter: going from "a, b" to "b, a" saves
    // nothing.
    if (QSet<QString>(chosen->begin(), chosen->end()) ==
        QSet<QString>(current.begin(), current.end()))
      co_return;
    values = codeValues(*chosen);
    shown = labelsOf(field, *chosen);
  } else {
    co_return;
  }
  auto saving = save(values, shown);
  co_await report(std::move(saving), page);
}

QCoro::Task<void> CrmFieldEditor::pickOption(CrmFieldSaving* saving, QString key, Loader loader,
                                             Pick pick, std::optional<qint64> currentId,
                                             QString label, QPointer<QObject> page) {
  saving->mark(key);
  // The loader holds the controller (and so `saving`) for as long as this runs.
  const QList<CrmFilterOptionEntity> options = co_await loader();
  // Unmarked before the page check and the early returns, so the key can't stay busy when the load
  // brings nothing or the page has gone.
  saving->unmark(key);
  if (!page) co_return;
  if (options.isEmpty()) {
    AppRouter::showSnackBar(QStringLiteral("Couldn't load the ") + label + QStringLiteral(" list"),
                            true);
    co_return;
  }
  QVariantList items;
  for (const auto& option : options)
    items << QVariantMap{{"id", QString::number(option.id)}, {"label", option.name}};
  QStringList picked;
  if (currentId) picked << QString::number(*currentId);
  const auto chosen = co_await crmPickOptions(items, picked, label, true);
  if (!chosen || chosen->isEmpty() || !page) co_return;
  bool ok = false;
  // Ids travel through the sheet as strings, 42 as "42", and are parsed back here. A failed parse
  // or the id already set ends without a save.
  const qint64 id = chosen->first().toLongLong(&ok);
  if (!ok || (currentId && *currentId == id)) co_return;
  QString name;
  for (const auto& option : options)
    if (option.id == id) name = option.name;
  auto answer = pick(id, name);
  co_await report(std::move(answer), page);
}

QCoro::Task<bool> CrmFieldEditor::report(QCoro::Task<std::optional<QString>> message,
                                         QPointer<QObject> page) {
  // The save is awaited even if the page has gone; only the message depends on the page. No text
  // means success, and the result says so either way.
  const std::optional<QString> text = co_await std::move(message);
  if (text && page) AppRouter::showSnackBar(*text, true);
  co_return !text.has_value();
}

QList<CrmOpportunityTagRef> CrmFieldEditor::mergedTags(const QList<CrmOpportunityTagRef>& current,
                                                       const QList<CrmFilterOptionEntity>& options,
                                                       const QStringList& chosen) {
  QList<CrmOpportunityTagRef> next;
  QSet<qint64> had;
  for (const auto& t : current) {
    // Every current tag is noted, kept or not, so the second loop adds only new ones. With current
    // 1 and 2, options 1, 2, 3 and chosen 2 and 3, the result is 2 with its colour, then 3
    // without.
    had.insert(t.id);
    if (chosen.contains(QString::number(t.id))) next << t;
  }
  for (const auto& o : options)
    if (chosen.contains(QString::number(o.id)) && !had.contains(o.id))
      next << CrmOpportunityTagRef{o.id, o.name, std::nullopt};
  return next;
}

QCoro::Task<void> CrmFieldEditor::pickTags(QList<CrmOpportunityTagRef> current, Loader loader,
                                           TagsSave save, QPointer<QObject> page) {
  const QList<CrmFilterOptionEntity> options = co_await loader();
  if (!page) co_return;
  if (options.isEmpty()) {
    AppRouter::showSnackBar(QStringLiteral("Couldn't load the tags"), true);
    co_return;
  }
  QStringList picked;
  for (const auto& t : current) picked << QString::number(t.id);
  QVariantList items;
  for (const auto& o : options)
    items << QVariantMap{{"id", QString::number(o.id)}, {"label", o.name}};
  const QString title = QStringLiteral("Tags");
  const auto chosen = co_await crmPickOptions(items, picked, title);
  if (!page || !chosen) co_return;
  // An unchanged choice, in whatever order, ends here without a save.
  if (QSet<QString>(chosen->begin(), chosen->end()) == QSet<QString>(picked.begin(), picked.end()))
    co_return;
  const QList<CrmOpportunityTagRef> next = mergedTags(current, options, *chosen);
  co_await report(save(next), page);
}

QVariantMap CrmFieldEditor::tagChip(const CrmOpportunityTagRef& tag) {
  if (const auto color = crmHexColor(tag.color)) {
    // A copy, so that lowering the alpha leaves the foreground at its own opacity.
    QColor pale = *color;
    pale.setAlphaF(0.14f);
    return {{"label", tag.name}, {"background", pale}, {"foreground", *color}};
  }
  return {{"label", tag.name},
          {"background", MiniAppTints::violet.background},
          {"foreground", MiniAppTints::violet.foreground}};
}
