/*
 * Tries the current organisation first and the stored applications second, and saves only what the
 * second source gave.
 */
#include "account_domain/usecases/organizations_usecases.h"

QCoro::Task<Either<QString>> EnsureOrganizationUseCase::call() {
  const auto current = co_await organizations_->getCurrentOrganization();
  if (current.domainName) co_return *current.domainName;
  const auto cached = co_await currentUser_->getCachedOrganizationDomain();
  if (!cached) co_return left(OtherFailure(QStringLiteral("Organization domain not available")));
  // No identifier is passed, so the one held before stays.
  co_await organizations_->setCurrentOrganization(*cached);
  co_return *cached;
}
