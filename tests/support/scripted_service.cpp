/*
 * A catch-all route passes each request it gets to the fake's `handle` and the answer on to
 * `held`, which may tie it to a gate. Scripts work only through a `handle` that asks `scripted`.
 * Both lists are searched from the front, and a used-up entry stays in its list but is skipped.
 */
#include "support/scripted_service.h"

#include "support/test_certificates.h"

#include <QRegularExpression>

ScriptedService::ScriptedService()
    : server_(std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration())) {
  // Requests arrive from the event loop, once the fake is whole.
  server_->on(QString(), QRegularExpression(QStringLiteral(".*")),
              [this](const RecordedRequest& r) { return held(r, handle(r)); });
}

QString ScriptedService::host() const {
  return QStringLiteral("127.0.0.1:%1").arg(server_->port());
}

QList<RecordedRequest> ScriptedService::requestsTo(const QString& path) const {
  QList<RecordedRequest> out;
  for (const auto& r : server_->requests())
    if (r.path == '/' + path) out << r;
  return out;
}

void ScriptedService::script(const QString& method, const QString& path, const StubResponse& answer,
                             int times) {
  // The newest script wins: one with `times` 1 put over an unlimited one answers once, then the
  // older answers again.
  scripts_.prepend(Script{method, path, answer, times});
}

void ScriptedService::hold(const QString& method, const QString& path,
                           std::shared_ptr<StubGate> gate, int times) {
  holds_.prepend(Hold{method, path, std::move(gate), times});
}

StubResponse ScriptedService::held(const RecordedRequest& r, StubResponse answer) {
  for (auto& h : holds_) {
    if (h.method != r.method || '/' + h.path != r.path || h.times == 0) continue;
    // A negative count never runs down, so -1 holds until cleared.
    if (h.times > 0) --h.times;
    return answer.heldBy(h.gate);
  }
  return answer;
}

std::optional<StubResponse> ScriptedService::scripted(const RecordedRequest& r) {
  for (auto& s : scripts_) {
    if (s.method != r.method || '/' + s.path != r.path || s.times == 0) continue;
    if (s.times > 0) --s.times;
    return s.answer;
  }
  return std::nullopt;
}
