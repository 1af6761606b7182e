/*
 * Turns the service's answers into the entities the application uses, with a default for an
 * optional field that is missing, so that most readers need not deal with absent values.
 */
#include "notifications_data/notifications_dtos.h"

TARVO_WIRE_IO(NotificationApiDto)
TARVO_WIRE_IO(NotificationsPageApiDto)
TARVO_WIRE_IO(NotificationTemplateApiDto)
TARVO_WIRE_IO(NotificationTemplatesPageApiDto)

std::optional<QDateTime> parseServiceDate(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  // Tries the form with milliseconds first, then the plain one. Text that neither can read gives
  // no date instead of an invalid one.
  QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(*text, Qt::ISODate);
  if (!parsed.isValid()) return std::nullopt;
  return parsed.toLocalTime();
}

NotificationEntity NotificationApiDto::toEntity() const {
  NotificationEntity e;
  e.id = id;
  e.sentAt = parseServiceDate(distributionDate);
  // The creation date steps in when the distribution date is missing or unreadable.
  if (!e.sentAt) e.sentAt = parseServiceDate(createdAt);
  e.isRead = isRead.value_or(false);
  e.isSeen = isSeen.value_or(false);
  e.category = messageCategory.value_or(QString());
  e.subject = messageSubject.value_or(QString()).trimmed();
  e.body = messageBody.value_or(QString());
  const QString redirect = redirectUrl.value_or(QString()).trimmed();
  // An address of nothing but spaces is empty after trimming and stays unset.
  if (!redirect.isEmpty()) e.redirectUrl = redirect;
  return e;
}

NotificationsPageEntity NotificationsPageApiDto::toEntity() const {
  NotificationsPageEntity page;
  // Without a total from the service, the size of this page is used.
  page.count = count.value_or(results.size());
  page.nextPage = next;
  for (const auto& r : results) page.items << r.toEntity();
  return page;
}

NotificationTemplateEntity NotificationTemplateApiDto::toEntity() const {
  // A template that does not say whether it is enabled counts as enabled.
  return NotificationTemplateEntity{id,
                                    name.value_or(QString()),
                                    description.value_or(QString()),
                                    category.value_or(QString()),
                                    enabled.value_or(true),
                                    channelsAvailable.value_or(QStringList())};
}
