/*
 * Wraps the organisation operations, one object each, over a shared repository type. All but one
 * forward their parameters and return the repository's task unchanged. EnsureOrganizationUseCase
 * is the one with logic: it also needs the member repository, and it may change the current
 * organisation while looking for a domain.
 */
#pragma once
// One use case per organisation operation.
#include "account_domain/repositories/current_user_repository.h"
#include "account_domain/repositories/organizations_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

struct SetOrganizationParams {
  QString domainName;
  // Leaving this unset keeps the identifier held before; it can't be used to clear it.
  std::optional<qint64> organizationId;
};
struct GetOrganizationsParams {
  QString email;
};
struct GetAuthMethodsParams {
  QString domainName;
};
struct ValidateCrmIntegrationParams {
  // Passed on unset when there is no token, so the repository decides what that means.
  std::optional<QString> applicationToken;
};

using OrganizationsUseCaseBase = RepositoryUseCase<OrganizationsRepository>;

class GetCurrentOrganizationUseCase : public UseCaseNoEitherNoParams<CurrentOrganization>,
                                      OrganizationsUseCaseBase {
public:
  using OrganizationsUseCaseBase::OrganizationsUseCaseBase;
  // There is no Either here, so a keychain error comes out as an exception when the task is
  // awaited.
  QCoro::Task<CurrentOrganization> call() override { return repository_->getCurrentOrganization(); }
};

class SetOrganizationUseCase : public UseCaseNoEitherNoReturn<SetOrganizationParams>,
                               OrganizationsUseCaseBase {
public:
  using OrganizationsUseCaseBase::OrganizationsUseCaseBase;
  QCoro::Task<void> call(SetOrganizationParams p) override {
    // A caller that switches to another organisation should pass its identifier too: with 42 held,
    // setting only a new domain keeps 42.
    return repository_->setCurrentOrganization(p.domainName, p.organizationId);
  }
};

// The current organisation's domain name; when none is kept, the domain of the first stored
// application becomes current; without that either, "Organization domain not available".
class EnsureOrganizationUseCase : public UseCaseNoParams<QString> {
public:
  // Takes two repositories, so it doesn't use the common base. Both are used without a check and
  // must not be null.
  EnsureOrganizationUseCase(std::shared_ptr<OrganizationsRepository> organizations,
                            std::shared_ptr<CurrentUserRepository> currentUser)
      : organizations_(std::move(organizations)), currentUser_(std::move(currentUser)) {}
  // Safe to repeat: once a domain has been made current, the next call finds it there and writes
  // nothing. Only the missing domain becomes a failure value; an exception from either repository
  // passes through.
  QCoro::Task<Either<QString>> call() override;

private:
  std::shared_ptr<OrganizationsRepository> organizations_;
  std::shared_ptr<CurrentUserRepository> currentUser_;
};

class GetOrganizationsUseCase : public UseCase<QList<OrganizationEntity>, GetOrganizationsParams>,
                                OrganizationsUseCaseBase {
public:
  using OrganizationsUseCaseBase::OrganizationsUseCaseBase;
  QCoro::Task<Either<QList<OrganizationEntity>>> call(GetOrganizationsParams p) override {
    // The search is by e-mail address and doesn't touch the current organisation.
    return repository_->getAllOrganizations(p.email);
  }
};

class GetAuthMethodsUseCase : public UseCase<QList<AuthMethodEntity>, GetAuthMethodsParams>,
                              OrganizationsUseCaseBase {
public:
  using OrganizationsUseCaseBase::OrganizationsUseCaseBase;
  QCoro::Task<Either<QList<AuthMethodEntity>>> call(GetAuthMethodsParams p) override {
    // Asks about the named organisation, which needn't be the current one.
    return repository_->getAuthMethods(p.domainName);
  }
};

class ValidateCrmIntegrationUseCase
    : public UseCase<CrmIntegrationEntity, ValidateCrmIntegrationParams>,
      OrganizationsUseCaseBase {
public:
  using OrganizationsUseCaseBase::OrganizationsUseCaseBase;
  QCoro::Task<Either<CrmIntegrationEntity>> call(ValidateCrmIntegrationParams p) override {
    // The answer is an entity, so a success still has to be read for its content.
    return repository_->validateCrmIntegration(p.applicationToken);
  }
};
