/*
 * Serves paged feeds and templates, organisation settings and device tokens from fields that a
 * test sets and inspects. The constructor registers one handler per endpoint and wraps each in
 * `guard`, which turns outages and forced statuses into answers before the handler runs;
 * `forApplication` adds the token check inside it. Handlers read the fields when a request
 * arrives, so a change made between two requests shows in the second.
 */
#include "support/fake_notifications_service.h"

#include "support/test_certificates.h"

namespace {
// Pages count from 1. With 5 items and size 2, page 2 holds indexes 2 and 3 and names page 3 as
// next; page 3 holds index 4 and ends with null. A missing or unreadable page number parses as 0
// and gives no results.
Json page(const QList<Json>& all, int page, int size) {
  Json results = Json::array();
  for (int i = (page - 1) * size; page >= 1 && i < page * size && i < all.size(); ++i)
    results.push_back(all[i]);
  const bool more = page >= 1 && page * size < all.size();
  return Json{
      {"count", all.size()}, {"next", more ? Json(page + 1) : Json(nullptr)}, {"results", results}};
}
}  // namespace

FakeNotificationsService::FakeNotificationsService()
    : server_(std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration())) {
  // `answer` is copied into the returned handler, which is still called after this constructor has
  // returned.
  auto guard = [this](const std::function<StubResponse(const RecordedRequest&)>& answer) {
    return [this, answer](const RecordedRequest& r) {
      if (down) return StubResponse::closeConnection();
      if (failStatus) return StubResponse::json(Json{{"detail", "failed"}}, *failStatus);
      return answer(r);
    };
  };
  auto forApplication = [this,
                         guard](const std::function<StubResponse(const RecordedRequest&)>& answer) {
    // Wrapped in `guard`, so `down` and `failStatus` win over the 403.
    return guard([this, answer](const RecordedRequest& r) {
      if (applicationToken && r.header("SAAS-APP-TOKEN") != applicationToken->toUtf8())
        return StubResponse::json(Json{{"detail", "unknown application"}}, 403);
      return answer(r);
    });
  };
  auto& s = *server_;
  s.on("GET", "/notification/items/", guard([this](const RecordedRequest& r) {
         const int number = r.queryValue("page").toInt();
         if (failingPage == number) return StubResponse::json(Json{{"detail", "failed"}}, 500);
         return StubResponse::json(page(feed.value(r.queryValue("user")), number, pageSize));
       }));
  s.on("GET", "/template/", forApplication([this](const RecordedRequest& r) {
         return StubResponse::json(page(templates, r.queryValue("page").toInt(), pageSize));
       }));
  s.on("GET", "/users/organization-settings/", forApplication([this](const RecordedRequest&) {
         return StubResponse::json(organizationSettings);
       }));
  s.on("PUT", "/users/organization-settings/", forApplication([this](const RecordedRequest& r) {
         organizationSettings = r.json();
         return StubResponse::json(organizationSettings);
       }));
  s.on("POST", "/users/firebase-token/", guard([this](const RecordedRequest& r) {
         const Json body = r.json();
         deviceTokens.insert(fromStd(body.value("token", std::string())),
                             fromStd(body.value("sso_id", std::string())));
         return StubResponse::json(Json{{"ok", true}}, 201);
       }));
  s.on("DELETE", "/users/firebase-token/", guard([this](const RecordedRequest& r) {
         // Recorded even when the token was never registered.
         deletedDeviceTokens << r.queryValue("token");
         deviceTokens.remove(r.queryValue("token"));
         return StubResponse::bytes({}, "application/json", 204);
       }));
  s.on("DELETE", "/users/call-push-token/", guard([this](const RecordedRequest& r) {
         deletedCallTokens << r.queryValue("token");
         return StubResponse::bytes({}, "application/json", 204);
       }));
}

QString FakeNotificationsService::host() const {
  return QStringLiteral("127.0.0.1:%1").arg(server_->port());
}

Json FakeNotificationsService::disabledCategories() const {
  // Tested step by step because reading an absent key of a const object is undefined.
  if (organizationSettings.is_object() && organizationSettings.contains("disabled_categories") &&
      organizationSettings["disabled_categories"].is_object())
    return organizationSettings["disabled_categories"];
  return Json::object();
}
