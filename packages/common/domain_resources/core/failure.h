#pragma once
// Every operation of the data and domain layers reports failure as a value. `Failure` is that
// value: it holds one of the failure kinds below and can be copied freely.
#include "common/json.h"

#include <QString>
#include <expected>
#include <memory>
#include <typeinfo>

// Base of every kind of failure.
class FailureBase {
public:
  virtual ~FailureBase() = default;
  virtual QString toString() const = 0;
  virtual bool equals(const FailureBase& other) const = 0;
};

// The service answered with an error, or no answer came (statusCode -1, errorObject null).
class ServerFailure : public FailureBase {
public:
  ServerFailure(Json errorObject, int statusCode)
      : errorObject(std::move(errorObject)), statusCode(statusCode) {}
  Json errorObject;  // the decoded body: object, array, text, or null when there was none
  int statusCode;
  QString toString() const override;
  bool equals(const FailureBase& other) const override;
};

// Any other error; `error` is the text form of what was thrown.
class OtherFailure : public FailureBase {
public:
  explicit OtherFailure(QString error) : error(std::move(error)) {}
  QString error;
  QString toString() const override { return QStringLiteral("OtherFailure(") + error + ')'; }
  bool equals(const FailureBase& other) const override;
};

// The service answered without an error, but not with what was asked for (a list where an object
// belongs, a run without its identifiers). The answer stays with the failure for a caller that
// reads it; the failure's text names only its shape (its JSON kind and its size), since an answer
// holds member data and a failure's text may reach a log line.
class UnexpectedAnswerFailure : public OtherFailure {
public:
  // `expected` says what the answer should have been ("a candidate object").
  UnexpectedAnswerFailure(const QString& expected, Json answer);
  Json answer;
  QString toString() const override {
    return QStringLiteral("UnexpectedAnswerFailure(") + error + ')';
  }
  bool equals(const FailureBase& other) const override;
};

// An asset file of the application could not be read.
class ResourcesFailure : public FailureBase {
public:
  QString toString() const override { return QStringLiteral("ResourcesFailure()"); }
  bool equals(const FailureBase& other) const override {
    return typeid(other) == typeid(ResourcesFailure);
  }
};

class Failure {
public:
  template <class F>
  requires std::derived_from<F, FailureBase> Failure(F failure)
      : impl_(std::make_shared<const F>(std::move(failure))) {}

  // The failure as kind F (or a kind derived from F), or null.
  template <class F>
  const F* as() const {
    return dynamic_cast<const F*>(impl_.get());
  }
  template <class F>
  bool is() const {
    return as<F>() != nullptr;
  }
  // Exactly kind F, not a kind derived from it.
  template <class F>
  bool isExactly() const {
    return typeid(*impl_) == typeid(F);
  }

  QString toString() const { return impl_->toString(); }
  friend bool operator==(const Failure& a, const Failure& b) { return a.impl_->equals(*b.impl_); }

private:
  std::shared_ptr<const FailureBase> impl_;
};

// Either a failure (left) or a value (right).
template <class T>
using Either = std::expected<T, Failure>;

inline std::unexpected<Failure> left(Failure failure) {
  return std::unexpected(std::move(failure));
}

// The failure as a log line may carry it: what the service wrote (a body holds names, numbers,
// addresses) stays out, so a server failure gives its status alone.
QString failureLogText(const Failure& failure);

// The failure for an exception caught at a layer boundary.
Failure failureFromException(std::exception_ptr error);
