/*
 * Turns service answers into domain entities, and whatever is thrown on the way into a failure
 * value. Each repository method awaits the shared API object inside a try block and converts the
 * result; on an exception it logs under its own prefix and returns the left side, so an awaiting
 * caller reads an Either instead of catching. Organisation settings travel as JSON both ways: a
 * tolerant reader turns an answer into the category map, and the save builds the same shape again.
 */
#include "notifications_data/notifications_repository_impl.h"

#include "common/logger.h"

namespace {
// Called from catch blocks, where std::current_exception() is set; the same exception feeds both
// the log line and the returned failure.
Failure logged(const char* prefix, const std::exception_ptr& error) {
  consoleLog(QString::fromLatin1(prefix) + exceptionText(error));
  return failureFromApiCall(error);
}

// A string gives its bare text and anything else its JSON text, so a channel sent as 5 becomes "5"
// instead of making get<std::string>() throw.
QString jsonKeyText(const Json& value) {
  return value.is_string() ? fromStd(value.get<std::string>()) : jsonText(value);
}
}  // namespace

DisabledCategories disabledCategoriesFromJson(const Json& answer) {
  DisabledCategories map;
  if (!answer.is_object()) return map;
  const auto it = answer.find("disabled_categories");
  if (it == answer.end() || !it->is_object()) return map;
  for (const auto& [category, channels] : it->items()) {
    QStringList list;
    // A category whose value is not a list is still set, with no channels: {"tasks": null} reads
    // as "tasks" with an empty list.
    if (channels.is_array())
      for (const auto& c : channels) list << jsonKeyText(c);
    map.set(fromStd(category), list);
  }
  return map;
}

QCoro::Task<Either<NotificationsPageEntity>> NotificationsRepositoryImpl::getNotifications(
    qint64 page, QString ssoId) {
  try {
    const auto dto = co_await api_->getNotifications(ssoId, page);
    co_return dto.toEntity();
  } catch (...) {
    co_return left(logged("getNotifications error ", std::current_exception()));
  }
}

QCoro::Task<Either<QList<NotificationTemplateEntity>>>
NotificationsRepositoryImpl::getNotificationTemplates(std::optional<QString> applicationToken) {
  try {
    // Lives inside the try block, so an error on a later page drops the templates gathered so far
    // and the caller gets just the failure.
    QList<NotificationTemplateEntity> out;
    qint64 page = 1;
    while (true) {
      const auto dto = co_await api_->getTemplates(page, applicationToken);
      for (const auto& r : dto.results) out << r.toEntity();
      if (dto.results.isEmpty()) break;
      // A missing "next" counts as 0. Reading goes on only to a higher page, so page 1 with next 2
      // continues, while page 2 with next 2, 1 or none ends the loop instead of repeating requests
      // forever.
      const qint64 next = dto.next.value_or(0);
      if (next <= page) break;
      page = next;
    }
    co_return out;
  } catch (...) {
    co_return left(logged("getNotificationTemplates error ", std::current_exception()));
  }
}

QCoro::Task<Either<DisabledCategories>> NotificationsRepositoryImpl::getDisabledNotifications(
    std::optional<QString> applicationToken) {
  try {
    const auto answer = co_await api_->getOrganizationSettings(std::move(applicationToken));
    co_return disabledCategoriesFromJson(answer);
  } catch (...) {
    co_return left(logged("getDisabledNotifications error ", std::current_exception()));
  }
}

QCoro::Task<Either<void>> NotificationsRepositoryImpl::saveDisabledNotifications(
    std::optional<QString> applicationToken, DisabledCategories categories) {
  try {
    Json map = Json::object();
    for (const auto& [category, channels] : categories.entries()) {
      // Starts as an explicit array so that a category without channels is written as [] and not
      // as null.
      Json list = Json::array();
      for (const auto& c : channels) list.push_back(toStd(c));
      map[toStd(category)] = list;
    }
    Json body = Json::object();
    body["disabled_categories"] = map;
    co_await api_->updateOrganizationSettings(std::move(applicationToken), std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged("saveDisabledNotifications error ", std::current_exception()));
  }
}

QCoro::Task<Either<void>> NotificationsRepositoryImpl::setFirebaseToken(QString token,
                                                                        QString ssoId) {
  try {
    Json body = Json::object();
    body["token"] = toStd(token);
    body["sso_id"] = toStd(ssoId);
    co_await api_->setFirebaseToken(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged("setFirebaseToken error ", std::current_exception()));
  }
}

QCoro::Task<Either<void>> NotificationsRepositoryImpl::deleteFirebaseToken(QString token) {
  try {
    co_await api_->removeFirebaseToken(token);
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged("deleteFirebaseToken error ", std::current_exception()));
  }
}

QCoro::Task<Either<void>> NotificationsRepositoryImpl::deleteCallPushToken(QString token) {
  try {
    co_await api_->removeCallPushToken(token);
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged("deleteCallPushToken error ", std::current_exception()));
  }
}
