#pragma once
// What a use case or repository answered, for a test that expects one outcome: the value, with a
// test failure (and an exception that ends the test) when it failed, or the failure, with an
// exception when it succeeded. Each waits as runTask does, up to `timeoutMs`.
#include "common/domain_resources/core/failure.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

#include "support/async.h"

template <class T>
T valueOf(QCoro::Task<Either<T>> task, int timeoutMs = 20000) {
  auto result = runTask(std::move(task), timeoutMs);
  if (!result) {
    ADD_FAILURE() << "failed: " << result.error().toString().toStdString();
    throw std::runtime_error("operation failed");
  }
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

template <class T>
Failure failureOf(QCoro::Task<Either<T>> task, int timeoutMs = 20000) {
  auto result = runTask(std::move(task), timeoutMs);
  if (result) throw std::runtime_error("expected a failure");
  return result.error();
}
