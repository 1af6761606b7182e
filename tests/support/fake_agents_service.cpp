/*
 * Serves the agents REST API from public fields that a test fills in, and records the run bodies
 * and cancels that arrive. One catch-all route hands each request to answer, which checks the
 * scripted failures first, then the GET and POST routes, and ends in 404. Run starts can be parked
 * behind a shared gate until releaseStarts opens it. pushDelta goes out separately through the
 * linked realtime server and does nothing when none is linked.
 */
#include "support/fake_agents_service.h"

#include <QRegularExpression>

#include "support/centrifugo_server.h"

FakeAgentsService::FakeAgentsService(const QSslConfiguration& tls) : server_(tls) {
  server_.on(QString(), QRegularExpression(QStringLiteral(".*")),
             [this](const RecordedRequest& r) { return answer(r); });
}

void FakeAgentsService::releaseStarts() {
  // The member is cleared before the gate opens, so a start held later gets a gate of its own;
  // holdStarts itself stays as it was.
  const std::shared_ptr<StubGate> gate = std::exchange(startGate_, nullptr);
  if (gate) gate->open();
}

void FakeAgentsService::pushDelta(const QString& conversationId, const QString& runId, qint64 seq,
                                  const Json& events) {
  if (!realtime_) return;
  realtime_->publish(QStringLiteral("chat:") + conversationId,
                     Json{{"event", "agent.delta"},
                          {"data",
                           {{"conversation_id", toStd(conversationId)},
                            {"run_id", toStd(runId)},
                            {"seq", seq},
                            {"events", events}}}});
}

void FakeAgentsService::failWith(const QString& pathPrefix, int status, Json body) {
  // Write the prefix without a leading slash, since answer strips it from the path before
  // comparing. A second call for the same prefix replaces the first.
  failures_[pathPrefix] = {status, std::move(body)};
}

StubResponse FakeAgentsService::answer(const RecordedRequest& request) {
  QString path = request.path;
  if (path.startsWith('/')) path.remove(0, 1);
  // QMap walks its keys in sorted order, so with both "api/" and "api/agents/" scripted the
  // shorter one answers. Run bodies and cancels failed here are not recorded.
  for (auto it = failures_.begin(); it != failures_.end(); ++it)
    if (path.startsWith(it.key())) return StubResponse::json(it->second, it->first);

  static const QRegularExpression agentPath(QStringLiteral("^api/agents/([^/]+)/$"));
  static const QRegularExpression modelsPath(QStringLiteral("^api/providers/([^/]+)/models/$"));
  static const QRegularExpression cancelPath(QStringLiteral("^api/runs/([^/]+)/cancel/$"));
  auto notFound = StubResponse::json({{"detail", "Not found."}}, 404);

  if (request.method == QLatin1String("GET")) {
    if (path == QLatin1String("api/agents/")) return StubResponse::json(agents);
    // Tested before agentPath, whose pattern would take "default" for an id.
    if (path == QLatin1String("api/agents/default/"))
      return defaultAgent.is_null() ? notFound : StubResponse::json(defaultAgent);
    if (auto m = agentPath.match(path); m.hasMatch()) {
      for (const auto& agent : agents)
        if (agent.is_object() && agent.value("id", Json()) == Json(toStd(m.captured(1))))
          return StubResponse::json(agent);
      return notFound;
    }
    if (path == QLatin1String("api/providers/"))
      return StubResponse::json({{"results", providers}});
    if (auto m = modelsPath.match(path); m.hasMatch()) {
      const auto it = models.find(QUrl::fromPercentEncoding(m.captured(1).toUtf8()));
      return it == models.end() ? notFound : StubResponse::json({{"results", *it}});
    }
    if (path == QLatin1String("api/card-pause/")) {
      const auto it =
          cardPauses.find(request.queryValue(QStringLiteral("opportunity_id")).toLongLong());
      return it == cardPauses.end() ? notFound : StubResponse::json(*it);
    }
  }
  if (request.method == QLatin1String("POST")) {
    if (path == QLatin1String("api/chat/") || path == QLatin1String("api/chat/resume/")) {
      const Json body = request.json();
      (path == QLatin1String("api/chat/") ? startBodies : resumeBodies).append(body);
      StubResponse out;
      if (runAnswer) {
        out = StubResponse::json(*runAnswer);
      } else {
        // Starts and resumes share this counter: a first run without a thread_id is run-1 in
        // thread-1, a second naming "t9" is run-2 in t9.
        const int n = nextRun_++;
        const std::string thread =
            body.is_object() && body.contains("thread_id") && body["thread_id"].is_string()
                ? body["thread_id"].get<std::string>()
                : "thread-" + std::to_string(n);
        out = StubResponse::json({{"run_id", "run-" + std::to_string(n)}, {"thread_id", thread}});
      }
      // Only the reply is delayed: the body is already recorded and the run number taken.
      if (holdStarts && path == QLatin1String("api/chat/")) {
        if (!startGate_) startGate_ = std::make_shared<StubGate>();
        return out.heldBy(startGate_);
      }
      return out;
    }
    if (auto m = cancelPath.match(path); m.hasMatch()) {
      cancelledRuns << m.captured(1);
      return StubResponse::json({{"status", "cancelled"}});
    }
    if (path == QLatin1String("api/voice/sessions/"))
      return StubResponse::json(voiceSession, voiceSessionStatus);
  }
  return notFound;
}
