/*
 * Compares failures by exact kind and content, and makes their text for callers and for logs.
 */
#include "common/domain_resources/core/failure.h"

QString ServerFailure::toString() const {
  return QStringLiteral("ServerFailure{errorObject: ") + jsonText(errorObject) +
         QStringLiteral(", statusCode: ") + QString::number(statusCode) + '}';
}

bool ServerFailure::equals(const FailureBase& other) const {
  // Comparing exact types first makes the cast below valid and gives the same result whichever
  // side is asked.
  if (typeid(other) != typeid(*this)) return false;
  const auto& o = static_cast<const ServerFailure&>(other);
  return statusCode == o.statusCode && errorObject == o.errorObject;
}

QString failureLogText(const Failure& failure) {
  // Other kinds are logged with their full text, so that text must not hold member data.
  if (const auto* server = failure.as<ServerFailure>())
    return QStringLiteral("ServerFailure{statusCode: ") + QString::number(server->statusCode) + '}';
  return failure.toString();
}

bool OtherFailure::equals(const FailureBase& other) const {
  return typeid(other) == typeid(*this) && static_cast<const OtherFailure&>(other).error == error;
}

// The base text is built while the parameter `answer` is still whole, and only then does the
// member take it. An answer of [] counts as 2 bytes, its size when written out again.
UnexpectedAnswerFailure::UnexpectedAnswerFailure(const QString& expected, Json answer)
    : OtherFailure(QStringLiteral("expected %1, the answer was %2 of %3 bytes")
                       .arg(expected, jsonTypeName(answer))
                       .arg(answer.dump().size())),
      answer(std::move(answer)) {}

bool UnexpectedAnswerFailure::equals(const FailureBase& other) const {
  return typeid(other) == typeid(*this) &&
         static_cast<const UnexpectedAnswerFailure&>(other).answer == answer &&
         static_cast<const UnexpectedAnswerFailure&>(other).error == error;
}

Failure failureFromException(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    // Only the text survives here, so a status must be taken from the exception earlier, as
    // failureFromApiCall does.
    return OtherFailure(QString::fromUtf8(e.what()));
  } catch (const QString& text) {
    return OtherFailure(text);
  } catch (...) {
    return OtherFailure(QStringLiteral("unknown error"));
  }
}
