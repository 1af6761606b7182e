/*
 * Serves a JMAP session document and an API address over TLS, and reads back what clients sent
 * from the HTTP server's own record of requests. An API request takes the oldest scripted answer
 * first; with none queued, each method call in its body is answered by the test's handler or with
 * an error. The routes read the public fields when a request arrives, so a test can change them at
 * any time after construction.
 */
#include "support/jmap_stub_server.h"

#include "support/test_certificates.h"

JmapStubServer::JmapStubServer() : server_(TestCertificates::get().serverConfiguration()) {
  session = Json{{"apiUrl", "/jmap/api/"},
                 {"downloadUrl", "/jmap/download/{accountId}/{blobId}/{name}?accept={type}"},
                 {"primaryAccounts", {{"urn:ietf:params:jmap:mail", "acc"}}}};
  server_.on("GET", "/jmap/session",
             [this](const RecordedRequest&) { return StubResponse::json(session); });
  server_.on("POST", "/jmap/api/", [this](const RecordedRequest& r) {
    // Comes before the body is parsed, so a scripted answer serves any body.
    if (!scripted.isEmpty()) return scripted.takeFirst().withDelay(delay);
    const Json body = r.json();
    Json responses = Json::array();
    for (const auto& c : body.value("methodCalls", Json::array())) {
      const QString name = fromStd(c[0].get<std::string>());
      const auto handler = methods.constFind(name);
      if (handler == methods.cend()) {
        // c[2] is the call's id, given back so the client can match answers: ["Foo/get", {}, "0"]
        // gives ["error", {"type": "unknownMethod"}, "0"].
        responses.push_back(Json::array({"error", {{"type", "unknownMethod"}}, c[2]}));
        continue;
      }
      Json args = (*handler)(c[1]);
      std::string responseName = c[0].get<std::string>();
      if (args.is_object() && args.contains("__name")) {
        responseName = args["__name"].get<std::string>();
        // Only an instruction to this stub, so it is taken out before the client sees the
        // arguments.
        args.erase("__name");
      }
      responses.push_back(Json::array({responseName, args, c[2]}));
    }
    return StubResponse::json(Json{{"methodResponses", responses}, {"sessionState", "s"}})
        .withDelay(delay);
  });
}

QString JmapStubServer::sessionUrl() const {
  return server_.url(QStringLiteral("/jmap/session")).toString();
}

QList<Json> JmapStubServer::apiRequests() const {
  QList<Json> out;
  for (const auto& r : server_.requests())
    if (r.path == QLatin1String("/jmap/api/")) out << r.json();
  return out;
}

QList<Json> JmapStubServer::calls(const QString& method) const {
  QList<Json> out;
  // Reads the recorded requests, so calls that got a scripted answer count too.
  for (const auto& body : apiRequests())
    for (const auto& c : body.value("methodCalls", Json::array()))
      if (fromStd(c[0].get<std::string>()) == method) out << c[1];
  return out;
}

QStringList JmapStubServer::authorizations() const {
  QStringList out;
  for (const auto& r : server_.requests()) out << QString::fromUtf8(r.header("Authorization"));
  return out;
}
