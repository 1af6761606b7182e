#pragma once
// What the business services' fakes share: a TLS server on 127.0.0.1 that records every request
// and hands it to the fake's `handle`, and answers a test scripts for a path ahead of the fake's
// state (an error status, a held answer, a closed connection).
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "support/stub_http_server.h"

class ScriptedService {
public:
  virtual ~ScriptedService() = default;
  ScriptedService(const ScriptedService&) = delete;
  ScriptedService& operator=(const ScriptedService&) = delete;

  // "127.0.0.1:<port>", as deployment settings take a host.
  QString host() const;
  StubHttpServer& server() { return *server_; }
  QList<RecordedRequest> requests() const { return server_->requests(); }
  // The requests to one path (no leading "/", no query), in order.
  QList<RecordedRequest> requestsTo(const QString& path) const;

  // Answers `method` `path` (no leading "/", no query) with `answer` instead of the state, every
  // time until cleared; `times` limits it to that many requests.
  void script(const QString& method, const QString& path, const StubResponse& answer,
              int times = -1);
  // The fake's own answer to `method` `path`, held until `gate` opens; `times` limits it to that
  // many requests. Cleared with the scripts.
  void hold(const QString& method, const QString& path, std::shared_ptr<StubGate> gate,
            int times = -1);
  void clearScripts() {
    scripts_.clear();
    holds_.clear();
  }

protected:
  ScriptedService();
  // The fake's answer from its state; `scripted` first gives the test's answer, if it has one.
  virtual StubResponse handle(const RecordedRequest& request) = 0;
  std::optional<StubResponse> scripted(const RecordedRequest& request);

  std::unique_ptr<StubHttpServer> server_;

private:
  struct Script {
    QString method, path;
    StubResponse answer;
    int times;
  };
  QList<Script> scripts_;
  struct Hold {
    QString method, path;
    std::shared_ptr<StubGate> gate;
    int times;
  };
  QList<Hold> holds_;
  StubResponse held(const RecordedRequest& request, StubResponse answer);
};
