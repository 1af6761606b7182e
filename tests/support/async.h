#pragma once
// Driving the event loop from a test: everything in this program runs on the one thread's event
// loop, so a test that waits for network traffic, a timer or a coroutine has to spin it.
#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "support/printers.h"

// Spins the event loop until `predicate` holds or `timeoutMs` passes; true when it held. The
// predicate is checked first, so a condition that already holds spins nothing. The limit here and
// in runTask is multiplied by TARVO_TEST_PATIENCE when it is set (scripts/test-sanitized sets it).
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// Delivers the calls queued on this thread, and the calls those queue in turn, however slowly the
// machine runs; waits for no timer and no socket. For checking what a chain of queued calls did,
// or that it did nothing.
void settleQueuedCalls();

// Thrown by runTask when the coroutine has not finished in time. GoogleTest reports an exception
// escaping a test body as that test's failure, with this message.
class TaskTimeout : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace async_detail {
struct RunState {
  bool done = false;
  std::exception_ptr error;
  void* loop = nullptr;  // the QEventLoop waiting for this run, while one is
};
// Spins an event loop until state->done, or throws TaskTimeout after timeoutMs.
void spin(const std::shared_ptr<RunState>& state, int timeoutMs);
void finish(const std::shared_ptr<RunState>& state);

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<RunState> state,
                        std::shared_ptr<std::optional<T>> result) {
  try {
    result->emplace(co_await std::move(task));
  } catch (...) {
    state->error = std::current_exception();
  }
  finish(state);
}

inline QCoro::Task<void> driveVoid(QCoro::Task<void> task, std::shared_ptr<RunState> state) {
  try {
    co_await std::move(task);
  } catch (...) {
    state->error = std::current_exception();
  }
  finish(state);
}
}  // namespace async_detail

// Runs a coroutine to completion on the event loop and gives its value; an exception the
// coroutine throws comes out here. Throws TaskTimeout (failing the test with a clear message)
// when it has not finished within `timeoutMs`; the coroutine is then left suspended.
template <typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 5000) {
  auto state = std::make_shared<async_detail::RunState>();
  if constexpr (std::is_void_v<T>) {
    QCoro::Task<void> driver = async_detail::driveVoid(std::move(task), state);
    async_detail::spin(state, timeoutMs);
    if (state->error) std::rethrow_exception(state->error);
  } else {
    auto result = std::make_shared<std::optional<T>>();
    QCoro::Task<void> driver = async_detail::drive<T>(std::move(task), state, result);
    async_detail::spin(state, timeoutMs);
    if (state->error) std::rethrow_exception(state->error);
    return std::move(**result);
  }
}

// Captures what consoleLog writes while it lives; on destruction the sink goes back to the one an
// enclosing LogCapture installed, or to standard output when there is none.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line written so far (consoleLog's pieces: no line longer than 800 characters).
  QStringList lines() const;
  // Whether any line contains `text`.
  bool contains(const QString& text) const;
  // How many lines contain `text`.
  int count(const QString& text) const;
  // All lines joined with newlines, handy in failure messages.
  QString text() const;
  void clear();

private:
  std::shared_ptr<QStringList> lines_;
  LogCapture* outer_;
};
