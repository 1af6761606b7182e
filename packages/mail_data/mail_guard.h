#pragma once
// The guard every mail operation runs in: what it throws becomes its Failure, and the answers
// that mean this member cannot use mail become a MailAccessFailure. Log lines name the operation
// and the status, never an address, a subject or a body.
#include <QString>
#include <exception>

#include "mail_data/jmap_client.h"
#include "mail_domain/repositories/mail_repository.h"

// The failure for what an operation threw, logged with the operation's name.
Failure mailGuardFailure(const char* operation, const std::exception_ptr& error);

namespace mail_guard {

Failure accessFailure(MailAccessError error);
void logMail(const QString& line);
// What a secondary step's error says in a log line: its kind, never a body.
QString errorKind(const std::exception_ptr& error);

// Every operation's whole body runs in the guard: what it throws becomes its failure.
template <class T>
QCoro::Task<Either<T>> guarded(const char* operation, QCoro::Task<Either<T>> task) {
  try {
    co_return co_await std::move(task);
  } catch (...) {
    co_return left(mailGuardFailure(operation, std::current_exception()));
  }
}

template <class T>
QCoro::Task<Either<T>> guarded(const char* operation, QCoro::Task<T> task) {
  try {
    co_return Either<T>(co_await std::move(task));
  } catch (...) {
    co_return left(mailGuardFailure(operation, std::current_exception()));
  }
}

QCoro::Task<Either<void>> guardedDone(const char* operation, QCoro::Task<void> task);

}  // namespace mail_guard
