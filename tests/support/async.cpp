#include "support/async.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>

#include "common/logger.h"

namespace {
// A wait's limit is how long a working program may take, not how long it should: a build that runs
// slower by design (the sanitised one) stretches every limit by TARVO_TEST_PATIENCE, a whole
// number.
int patient(int timeoutMs) {
  static const int factor = std::max(1, qEnvironmentVariableIntValue("TARVO_TEST_PATIENCE"));
  return timeoutMs * factor;
}
}  // namespace

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  return QTest::qWaitFor(predicate, patient(timeoutMs));
}

void settleQueuedCalls() {
  // Each pass delivers what the one before it queued; no chain here is nearly this deep.
  for (int pass = 0; pass < 16; ++pass) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

namespace async_detail {

void spin(const std::shared_ptr<RunState>& state, int timeoutMs) {
  if (state->done) return;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(patient(timeoutMs));
  state->loop = &loop;
  loop.exec();
  state->loop = nullptr;
  if (!state->done)
    throw TaskTimeout("runTask: the coroutine did not finish within " + std::to_string(timeoutMs) +
                      " ms");
}

void finish(const std::shared_ptr<RunState>& state) {
  state->done = true;
  if (state->loop) static_cast<QEventLoop*>(state->loop)->quit();
}

}  // namespace async_detail

namespace {
LogCapture* innermostCapture = nullptr;

void installSink(const std::shared_ptr<QStringList>& lines) {
  setConsoleLogSink([lines](const QString& line) { lines->append(line); });
}
}  // namespace

LogCapture::LogCapture() : lines_(std::make_shared<QStringList>()), outer_(innermostCapture) {
  innermostCapture = this;
  installSink(lines_);
}

LogCapture::~LogCapture() {
  innermostCapture = outer_;
  if (outer_)
    installSink(outer_->lines_);
  else
    setConsoleLogSink(nullptr);
}

QStringList LogCapture::lines() const { return *lines_; }

bool LogCapture::contains(const QString& text) const { return count(text) > 0; }

int LogCapture::count(const QString& text) const {
  int n = 0;
  for (const QString& line : *lines_)
    if (line.contains(text)) ++n;
  return n;
}

QString LogCapture::text() const { return lines_->join(QLatin1Char('\n')); }

void LogCapture::clear() { lines_->clear(); }
