#pragma once
// A step that must answer in time: `boundedBy` awaits a task for at most `limit`. Past it the
// answer is none, and the task runs on by itself to its end (its late answer is dropped); the
// caller then tears down what the task works on, which ends it. What the task throws is thrown
// to the awaiter when it ends in time.
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <QObject>

namespace bounded_detail {
class Ended : public QObject {
  Q_OBJECT
signals:
  void ended();
};

template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

template <class T>
QCoro::Task<void> runTo(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome,
                        std::shared_ptr<Ended> end) {
  try {
    outcome->value.emplace(co_await std::move(task));
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
  emit end->ended();
}
}  // namespace bounded_detail

template <class T>
QCoro::Task<std::optional<T>> boundedBy(QCoro::Task<T> task, std::chrono::milliseconds limit) {
  auto outcome = std::make_shared<bounded_detail::Outcome<T>>();
  auto end = std::make_shared<bounded_detail::Ended>();
  // Dropped at once: it finishes on its own and keeps what it reports to alive.
  bounded_detail::runTo(std::move(task), outcome, end);
  if (!outcome->done) co_await qCoro(end.get(), &bounded_detail::Ended::ended, limit);
  if (!outcome->done) co_return std::nullopt;
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return std::move(outcome->value);
}
