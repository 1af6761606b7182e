#pragma once
// The use-case contract: one class per operation, called through one method. The kinds differ
// in whether they take parameters, whether the result is an Either, and whether there is one.
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"

#include <qcoro/qcorotask.h>

#include <memory>

// What a use case that passes to one repository holds: its repository, shared with the other use
// cases of the area. A use case inherits it beside its contract and its constructor:
//
//   class GetCallsUseCase : public UseCase<CallsPageEntity, GetCallsParams>,
//                           RepositoryUseCase<CallRepository> {
//     using RepositoryUseCase::RepositoryUseCase;
//     ...
template <class Repository>
class RepositoryUseCase {
public:
  using RepositoryType = Repository;
  explicit RepositoryUseCase(std::shared_ptr<Repository> repository)
      : repository_(std::move(repository)) {}

protected:
  std::shared_ptr<Repository> repository_;
};

// A use case that forwards its call to one operation of its repository and returns the result
// unchanged. `Base` is its contract in parentheses (it may hold a comma); the arguments after the
// signature are the repository's operation, which takes its arguments by value.
#define TARVO_UNPAREN(...) __VA_ARGS__
#define TARVO_FORWARDING_USECASE(Name, Repository, Base, Signature, ...)  \
  class Name : public TARVO_UNPAREN Base, RepositoryUseCase<Repository> { \
  public:                                                                 \
    using RepositoryUseCase::RepositoryType;                              \
    using RepositoryUseCase::RepositoryUseCase;                           \
    Signature override { return repository_->__VA_ARGS__; }               \
  };

template <class Result, class Params>
class UseCase {
public:
  using ResultType = Result;
  using ParamsType = Params;
  virtual ~UseCase() = default;
  virtual QCoro::Task<Either<Result>> call(Params params) = 0;
};

template <class Result>
class UseCaseNoParams {
public:
  using ResultType = Result;
  virtual ~UseCaseNoParams() = default;
  virtual QCoro::Task<Either<Result>> call() = 0;
};

template <class Params>
class UseCaseNoReturn {
public:
  using ParamsType = Params;
  virtual ~UseCaseNoReturn() = default;
  virtual QCoro::Task<Either<void>> call(Params params) = 0;
};

template <class Result, class Params>
class UseCaseNoEither {
public:
  using ResultType = Result;
  using ParamsType = Params;
  virtual ~UseCaseNoEither() = default;
  virtual QCoro::Task<Result> call(Params params) = 0;
};

template <class Result>
class UseCaseNoEitherNoParams {
public:
  using ResultType = Result;
  virtual ~UseCaseNoEitherNoParams() = default;
  virtual QCoro::Task<Result> call() = 0;
};

template <class Params>
class UseCaseNoEitherNoReturn {
public:
  using ParamsType = Params;
  virtual ~UseCaseNoEitherNoReturn() = default;
  virtual QCoro::Task<void> call(Params params) = 0;
};

class UseCaseNoEitherNoParamsNoReturn {
public:
  virtual ~UseCaseNoEitherNoParamsNoReturn() = default;
  virtual QCoro::Task<void> call() = 0;
};

template <class Result, class Params>
class UseCaseStreamNoEither {
public:
  virtual ~UseCaseStreamNoEither() = default;
  virtual Stream<Result> callStream(Params params) = 0;
};

template <class Result>
class UseCaseStreamNoEitherNoParams {
public:
  virtual ~UseCaseStreamNoEitherNoParams() = default;
  virtual Stream<Result> callStream() = 0;
};

template <class Result, class Params>
class UseCaseStreamNoEitherSink {
public:
  virtual ~UseCaseStreamNoEitherSink() = default;
  virtual Stream<Result> callStream(Params params, std::function<void(const Result&)> sink) = 0;
};
