/*
 * Turns whatever a mail operation throws into a Failure value and logs it. The guards await the
 * task inside a try block and hand the current exception to `mailGuardFailure`, which rethrows it
 * to sort it by type. HTTP answers with a known access code and the JMAP "noMailbox" error become
 * access failures, and the rest keep their body or text. `errorKind` sorts in the same way but
 * only words a log line.
 */
#include "mail_data/mail_guard.h"

#include "common/logger.h"
#include "mail_data/mail_jmap_json.h"

namespace mail_guard {

namespace {
std::optional<MailAccessError> accessErrorOfCode(const QString& code) {
  if (code == QLatin1String("not_a_member")) return MailAccessError::notAMember;
  if (code == QLatin1String("no_mailbox")) return MailAccessError::noMailbox;
  if (code == QLatin1String("mailbox_suspended")) return MailAccessError::mailboxSuspended;
  if (code == QLatin1String("mail_suspended")) return MailAccessError::mailSuspended;
  return std::nullopt;
}
}  // namespace

// For access errors that come without an HTTP status of their own, such as the JMAP one below;
// they are reported as 403.
Failure accessFailure(MailAccessError error) { return MailAccessFailure(error, 403); }

void logMail(const QString& line) { consoleLog(QStringLiteral("Mail: ") + line); }

QString errorKind(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    // Status 0 means that no response arrived.
    return QStringLiteral("status %1").arg(e.error.response ? e.error.response->statusCode : 0);
  } catch (const JmapException& e) {
    return QStringLiteral("JmapException(%1)").arg(e.type);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("an unknown error");
  }
}

// The void counterpart of `guarded`, needed because `Either<T>(co_await …)` cannot take a void
// result.
QCoro::Task<Either<void>> guardedDone(const char* operation, QCoro::Task<void> task) {
  try {
    co_await std::move(task);
    co_return Either<void>{};
  } catch (...) {
    co_return left(mailGuardFailure(operation, std::current_exception()));
  }
}

}  // namespace mail_guard

// `error` must hold an exception, since rethrowing a null pointer is undefined behaviour.
Failure mailGuardFailure(const char* operation, const std::exception_ptr& error) {
  const QString op = QString::fromLatin1(operation);
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    const int status = e.error.response ? e.error.response->statusCode : 0;
    mail_guard::logMail(QStringLiteral("%1 answered %2").arg(op).arg(status));
    if (e.error.response) {
      const Json& body = e.error.response->data;
      // The code decides whatever the status is, and the real status is passed on. A body that is
      // not an object has no "code" and falls through to ServerFailure.
      if (auto access = mail_guard::accessErrorOfCode(mail_jmap::text(mail_jmap::at(body, "code"))))
        return MailAccessFailure(*access, status);
      return ServerFailure(body, status);
    }
    // With no response there is no body, so the client's own message takes its place.
    return ServerFailure(Json(toStd(e.error.message)), status);
  } catch (const JmapException& e) {
    mail_guard::logMail(QStringLiteral("%1 failed: JmapException(%2)").arg(op, e.type));
    if (e.type == QLatin1String("noMailbox"))
      return mail_guard::accessFailure(MailAccessError::noMailbox);
    return OtherFailure(e.text());
  } catch (...) {
    const QString why = exceptionText(error);
    mail_guard::logMail(QStringLiteral("%1 failed: %2").arg(op, why));
    return OtherFailure(why);
  }
}
