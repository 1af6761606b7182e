/*
 * Turns each office operation into one HTTP call: a helper builds the path, ServiceCaller sends
 * the request, and the DTO's fromJson decodes the answer where one is expected. Parameters are
 * taken by value, so a caller's strings need not outlive a suspended task.
 */
#include "office_data/office_api_service.h"

#include "common/url_path.h"

namespace {
// With the empty default tail this names the office itself: "7" gives api/offices/7/, and with
// "presence/" it gives api/offices/7/presence/.
QString officePath(const QString& officeId, const char* tail = "") {
  return QStringLiteral("api/offices/") + pathSegment(officeId) + '/' + QLatin1String(tail);
}
QString roomPath(const QString& roomId, const char* tail) {
  return QStringLiteral("api/rooms/") + pathSegment(roomId) + '/' + QLatin1String(tail);
}
// Builds on roomPath, so both ids are encoded: room 4, knock 9 and "admit/" give
// api/rooms/4/knocks/9/admit/.
QString knockPath(const QString& roomId, const QString& knockId, const char* tail = "") {
  return roomPath(roomId, "knocks/") + pathSegment(knockId) + '/' + QLatin1String(tail);
}
}  // namespace

QCoro::Task<OfficeMeApiDto> OfficeApiService::getMe() {
  co_return OfficeMeApiDto::fromJson(co_await caller_.call("GET", QStringLiteral("api/me/")));
}

QCoro::Task<OfficeListApiDto> OfficeApiService::getOffices() {
  co_return OfficeListApiDto::fromJson(
      co_await caller_.call("GET", QStringLiteral("api/offices/")));
}

QCoro::Task<OfficeDetailApiDto> OfficeApiService::getOffice(QString officeId) {
  // The local lives in the coroutine frame, so the path stays valid until the call finishes.
  const QString path = officePath(officeId);
  co_return OfficeDetailApiDto::fromJson(co_await caller_.call("GET", path));
}

QCoro::Task<OfficePresenceApiDto> OfficeApiService::getPresence(QString officeId) {
  const QString path = officePath(officeId, "presence/");
  co_return OfficePresenceApiDto::fromJson(co_await caller_.call("GET", path));
}

QCoro::Task<OfficeKnockListApiDto> OfficeApiService::getKnocks(QString officeId) {
  const QString path = officePath(officeId, "knocks/");
  co_return OfficeKnockListApiDto::fromJson(co_await caller_.call("GET", path));
}

QCoro::Task<Json> OfficeApiService::joinRoom(QString roomId, Json body) {
  const QString path = roomPath(roomId, "join/");
  co_return co_await caller_.call("POST", path, {}, std::move(body));
}

QCoro::Task<OfficeKnockApiDto> OfficeApiService::knock(QString roomId, Json body) {
  const QString path = roomPath(roomId, "knocks/");
  co_return OfficeKnockApiDto::fromJson(co_await caller_.call("POST", path, {}, std::move(body)));
}

// The path without a tail names the knock itself, which DELETE withdraws; admitting and declining
// POST to a sub-path, without a body.
QCoro::Task<void> OfficeApiService::cancelKnock(QString roomId, QString knockId) {
  const QString path = knockPath(roomId, knockId);
  co_await caller_.call("DELETE", path);
}

QCoro::Task<void> OfficeApiService::admitKnock(QString roomId, QString knockId) {
  const QString path = knockPath(roomId, knockId, "admit/");
  co_await caller_.call("POST", path);
}

QCoro::Task<void> OfficeApiService::declineKnock(QString roomId, QString knockId) {
  const QString path = knockPath(roomId, knockId, "decline/");
  co_await caller_.call("POST", path);
}
