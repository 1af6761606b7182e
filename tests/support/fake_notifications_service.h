#pragma once
// A fake notifications service on 127.0.0.1 over TLS, answering from in-memory state: the feed
// per member ("user"), paged by "next"; the template catalogue, paged by "next"; the organisation
// settings (read and replaced); the registered device tokens.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/json.h"
#include "support/stub_http_server.h"

class FakeNotificationsService {
public:
  FakeNotificationsService();

  QString host() const;
  StubHttpServer& server() { return *server_; }

  // Feed items per single-sign-on identifier, served `pageSize` per page with "next" naming the
  // following page (null on the last) and "count" the total.
  QMap<QString, QList<Json>> feed;
  // Template catalogue, `pageSize` per page.
  QList<Json> templates;
  int pageSize = 2;
  // The organisation settings answer (replaced by a PUT's body).
  Json organizationSettings = Json::object();
  // When set, the catalogue and the organisation settings belong to this application: a request
  // whose "SAAS-APP-TOKEN" header names another one, or none, is answered 403.
  std::optional<QString> applicationToken;
  // Registered device tokens: token -> sso_id.
  QMap<QString, QString> deviceTokens;
  QStringList deletedDeviceTokens, deletedCallTokens;
  bool down = false;
  std::optional<int> failStatus;  // answered by every endpoint instead of success, when set
  // The feed's page answered 500 while set; the other pages are served as usual.
  std::optional<int> failingPage;

  QList<RecordedRequest> requests() const { return server_->requests(); }
  // The stored "disabled_categories" object; an empty object when the settings hold none.
  Json disabledCategories() const;

private:
  std::unique_ptr<StubHttpServer> server_;
};
