#pragma once
// The current organisation, the organisations of an e-mail address, an organisation's sign-in
// methods and the CRM call-recorder integration.
#include "account_domain/entities/organization_entities.h"
#include "common/domain_resources/core/failure.h"

#include <qcoro/qcorotask.h>

class OrganizationsRepository {
public:
  virtual ~OrganizationsRepository() = default;

  // Never a failure; a keychain error reaches the caller as an exception.
  virtual QCoro::Task<CurrentOrganization> getCurrentOrganization() = 0;
  // Without an identifier, the identifier held before stays.
  virtual QCoro::Task<void> setCurrentOrganization(
      QString domainName, std::optional<qint64> organizationId = std::nullopt) = 0;
  // Forgets the signed-out member's organisation identifier (memory, session and keychain); the
  // domain name stays as the next sign-in's suggestion.
  virtual QCoro::Task<void> clearCurrentOrganization() = 0;
  virtual QCoro::Task<Either<QList<OrganizationEntity>>> getAllOrganizations(QString email) = 0;
  virtual QCoro::Task<Either<QList<AuthMethodEntity>>> getAuthMethods(QString domainName) = 0;
  virtual QCoro::Task<Either<CrmIntegrationEntity>> validateCrmIntegration(
      std::optional<QString> applicationToken) = 0;
};
