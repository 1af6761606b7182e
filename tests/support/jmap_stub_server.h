#pragma once
// A scripted JMAP server over TLS on 127.0.0.1 (trusted through the test CA) for what a real one
// does not readily give: method answers a test chooses, error answers, slow or refused requests.
// The session document names relative addresses, as Cyrus does.
#include "support/stub_http_server.h"

#include <QMap>
#include <functional>

class JmapStubServer {
public:
  JmapStubServer();

  StubHttpServer& server() { return server_; }
  // https://127.0.0.1:<port>/jmap/session
  QString sessionUrl() const;

  // The session document served; its "primaryAccounts" names the account "acc" for mail.
  Json session;
  // Answers by method name: the response's arguments. A handler that answers an object with
  // "__name" makes that the response's name (e.g. "error"). Methods without a handler answer
  // ["error", {"type": "unknownMethod"}].
  QMap<QString, std::function<Json(const Json& arguments)>> methods;
  // Whole answers of the API address, used one per request (oldest first) before the handlers.
  QList<StubResponse> scripted;
  // How long each API answer waits.
  std::chrono::milliseconds delay{0};

  // The bodies POSTed to the API address, in order of arrival.
  QList<Json> apiRequests() const;
  // The arguments of every call of a method, over all requests, in order.
  QList<Json> calls(const QString& method) const;
  // The Authorization headers of every request to any address, in order.
  QStringList authorizations() const;

private:
  StubHttpServer server_;
};
