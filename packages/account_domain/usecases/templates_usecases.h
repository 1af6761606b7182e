#pragma once
#include "account_domain/repositories/templates_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

class GetSupportedTemplatesUseCase : public UseCaseNoParams<QList<TemplateEntity>>,
                                     RepositoryUseCase<TemplatesRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<TemplateEntity>>> call() override {
    return repository_->getSupportedTemplates();
  }
};
