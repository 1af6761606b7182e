#pragma once
// A task that nobody awaits still has to say when it failed: detachLogged lets it run on by itself
// and writes a log line naming `what` when it throws or answers an error (an Either's failure, or
// an expected's text). Tasks start at once, so the line comes whenever the task ends.
#include "common/domain_resources/api_call.h"
#include "common/logger.h"

#include <type_traits>

namespace detached_detail {
template <class T>
struct IsExpected : std::false_type {};
template <class T, class E>
struct IsExpected<std::expected<T, E>> : std::true_type {};

// A service's answer can echo what the member sent: the failure goes to the log as every log
// line writes one, its kind and status without its body.
inline QString errorText(const Failure& failure) { return failureLogText(failure); }
inline QString errorText(const QString& text) { return text; }

void logFailure(const char* what, const QString& why);

template <class T>
QCoro::Task<void> runLogged(QCoro::Task<T> task, const char* what) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      auto result = co_await std::move(task);
      if constexpr (IsExpected<T>::value)
        if (!result) logFailure(what, errorText(result.error()));
    }
  } catch (...) {
    logFailure(what, exceptionText(std::current_exception()));
  }
}
}  // namespace detached_detail

// `what` must outlive the task: pass a string literal.
template <class T>
QCoro::Task<void> awaitLogged(QCoro::Task<T> task, const char* what) {
  // The awaited form, for a step whose failure must not stop the ones after it.
  return detached_detail::runLogged(std::move(task), what);
}

// `what` must outlive the task: pass a string literal.
template <class T>
void detachLogged(QCoro::Task<T> task, const char* what) {
  // The wrapper is dropped here and finishes on its own; it catches everything the task throws.
  detached_detail::runLogged(std::move(task), what);
}
