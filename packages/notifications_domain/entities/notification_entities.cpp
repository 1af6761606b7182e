/*
 * Keeps the disabled channels as a list searched from the front, so a category has at most one
 * entry and holds its place when its channels change.
 */
#include "notifications_domain/entities/notification_entities.h"

void DisabledCategories::set(const QString& category, QStringList channels) {
  for (auto& entry : entries_) {
    if (entry.first == category) {
      entry.second = std::move(channels);
      return;
    }
  }
  entries_.append({category, std::move(channels)});
}

std::optional<QStringList> DisabledCategories::get(const QString& category) const {
  for (const auto& entry : entries_)
    if (entry.first == category) return entry.second;
  return std::nullopt;
}

bool DisabledCategories::isDisabled(const QString& category) const {
  const auto channels = get(category);
  // A missing entry and an empty list both give false, so set(category, {}) switches a category on
  // again while its entry stays.
  return channels && !channels->isEmpty();
}

QString DisabledCategories::toString() const {
  QStringList parts;
  for (const auto& [category, channels] : entries_)
    parts << category + QStringLiteral(": [") + channels.join(QStringLiteral(", ")) + ']';
  return '{' + parts.join(QStringLiteral(", ")) + '}';
}
