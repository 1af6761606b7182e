/*
 * Syncs providers, turning the repository's empty success into a std::monostate value.
 */
#include "agents_domain/usecases/agent_use_cases.h"

QCoro::Task<Either<std::monostate>> SyncProvidersUseCase::call() {
  auto result = co_await repository_->syncProviders();
  if (!result) co_return left(result.error());
  co_return std::monostate{};
}
