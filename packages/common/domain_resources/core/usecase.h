#pragma once
// The use-case contract: one class per operation, called through one method. The kinds differ
// in whether they take parameters, whether the result is an Either, and whether there is one.
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"

#include <qcoro/qcorotask.h>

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
