#include "crm/fields/crm_field_saving.h"

#include "common/json.h"

std::optional<QVariant> CrmFieldSaving::shownValue(const QString& key) const {
  const auto it = shown_.constFind(key);
  if (it == shown_.constEnd()) return std::nullopt;
  return *it;
}

void CrmFieldSaving::mark(const QString& key) {
  ++saving_[key];
  fieldSavingChanged();
}

void CrmFieldSaving::unmark(const QString& key) {
  auto it = saving_.find(key);
  if (it == saving_.end()) return;
  if (--*it <= 0) saving_.erase(it);
  fieldSavingChanged();
}

void CrmFieldSaving::setShown(const QString& key, const QVariant& value) {
  shown_.insert(key, value);
  fieldSavingChanged();
}

void CrmFieldSaving::finish(const QString& key) {
  auto it = saving_.find(key);
  if (it != saving_.end() && --*it > 0) {
    // A later save of the same field is still on its way: its mark and shown value stay.
    fieldSavingChanged();
    return;
  }
  if (it != saving_.end()) saving_.erase(it);
  shown_.remove(key);
  fieldSavingChanged();
}

std::optional<QString> CrmFieldSaving::messageOf(const Json& body) {
  if (body.is_string()) {
    const QString text = fromStd(body.get<std::string>());
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || text.size() >= 200) return std::nullopt;
    return trimmed;
  }
  if (body.is_array()) {
    for (const auto& element : body)
      if (auto text = messageOf(element)) return text;
    return std::nullopt;
  }
  if (body.is_object()) {
    for (const auto& [key, value] : body.items()) {
      auto text = messageOf(value);
      if (!text) continue;
      if (key == "detail" || key == "non_field_errors") return text;
      return fromStd(key) + QStringLiteral(": ") + *text;
    }
  }
  return std::nullopt;
}

QString CrmFieldSaving::messageOf(const Failure& failure, const QString& fallback) {
  if (const auto* server = failure.as<ServerFailure>())
    if (auto text = messageOf(server->errorObject)) return *text;
  return fallback;
}
