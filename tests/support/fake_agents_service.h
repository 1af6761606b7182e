#pragma once
// A fake agents service for tests: the agents REST API over in-memory state, served by a stub
// HTTP server on 127.0.0.1. Tests set the state, point the agents client at baseUrl() and read
// back what arrived (run bodies, cancels). Unscripted paths answer 404.
#include "support/stub_http_server.h"

#include <QMap>
#include <memory>

class CentrifugoTestServer;

class FakeAgentsService {
public:
  // HTTPS with the given server configuration (TestCertificates::serverConfiguration()).
  explicit FakeAgentsService(const QSslConfiguration& tls);

  StubHttpServer& server() { return server_; }
  QUrl baseUrl() const { return server_.baseUrl(); }

  // GET api/agents/ answers this array; GET api/agents/<id>/ the element whose "id" is <id>.
  Json agents = Json::array();
  // GET api/agents/default/: this object, or 404 when null.
  Json defaultAgent = nullptr;
  // GET api/providers/: {"results": providers}; GET api/providers/<key>/models/: models[key].
  Json providers = Json::array();
  QMap<QString, Json> models;
  // GET api/card-pause/?opportunity_id=<n>: cardPauses[n], else 404.
  QMap<qint64, Json> cardPauses;
  // POST api/voice/sessions/: this object with this status.
  Json voiceSession = nullptr;
  int voiceSessionStatus = 200;

  // A status other than 200 (and its body) answered by every route whose path starts with the
  // given prefix, e.g. failWith("api/agents/", 500, {{"detail", "down"}}).
  void failWith(const QString& pathPrefix, int status, Json body = nullptr);

  // Runs: POST api/chat/ and api/chat/resume/ answer runAnswer (default: a fresh run in the given
  // or a new thread); POST api/runs/<id>/cancel/ marks the run cancelled.
  std::optional<Json> runAnswer;
  QList<Json> startBodies;
  QList<Json> resumeBodies;
  QStringList cancelledRuns;

  // While set, the answers of run starts (POST api/chat/) are worked out but held back until
  // `releaseStarts` (a stop that races the start).
  bool holdStarts = false;
  int heldStarts() const { return startGate_ ? startGate_->heldCount() : 0; }
  void releaseStarts();

  // Streamed output of a run, as the service announces it on "chat:" + the conversation: one
  // "agent.delta" with the run, its seq and the events ({"type": "token", "text": ...}, ...).
  void linkRealtime(CentrifugoTestServer* server) { realtime_ = server; }
  void pushDelta(const QString& conversationId, const QString& runId, qint64 seq,
                 const Json& events);

private:
  StubResponse answer(const RecordedRequest& request);
  StubHttpServer server_;
  QMap<QString, std::pair<int, Json>> failures_;
  int nextRun_ = 1;
  std::shared_ptr<StubGate> startGate_;
  CentrifugoTestServer* realtime_ = nullptr;
};
