#pragma once
#include "account_domain/repositories/templates_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

class GetSupportedTemplatesUseCase : public UseCaseNoParams<QList<TemplateEntity>> {
public:
  explicit GetSupportedTemplatesUseCase(std::shared_ptr<TemplatesRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<Either<QList<TemplateEntity>>> call() override {
    return repository_->getSupportedTemplates();
  }

private:
  std::shared_ptr<TemplatesRepository> repository_;
};
